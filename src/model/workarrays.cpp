// workarrays.cpp - ALLOCWRK / FREEWRK: map and unmap the 115 work arrays.
//
// Each array is its own anonymous private mapping. The system hands out such
// pages zeroed and commits them only when first written, so:
//   - every run starts from zeroed work arrays without clearing 483 MB;
//   - a run commits only the rows it touches (each pile's values are
//     contiguous), so a one-pile model stays small.
// Transparent huge pages are declined for the same reason: one touched pile
// row would otherwise commit 2 MB of every large array.
#include "model/workarrays.hpp"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

#include "model/allochook.hpp"

namespace klova {

namespace {

// Statuses of an allocation or release.
constexpr int kOk = 0;
constexpr int kNoMemory = 41;         // the memory cannot be obtained
constexpr int kStillAllocated = 151;  // the array is still allocated
constexpr int kNotAllocated = 153;    // release of an array not allocated

// Armed failure of the test hook: ordinal of the allocation to fail, 0 none.
std::atomic<int> g_fail_at{0};

// Bounds 1..n of each dimension.
template <class... N>
std::array<Dim, sizeof...(N)> ext(N... n) {
  return {Dim{1, static_cast<long>(n)}...};
}

using namespace wrkext;
constexpr int PE = PILE_ENTRIES;

// Each visitor calls f(array, bounds) for the arrays of one block in
// allocation order and stops at the first call that returns false; it
// returns false when stopped.
template <class F>
bool visit_wrkarr(F&& f) {
  WRKARR_t& W = WRKARR;
  return f(W.PTOPENV1, ext(PE, PTOP_QTY)) &&
         f(W.PTOPENV2, ext(PE, PTOP_QTY)) &&
         f(W.PTOPENV3, ext(PE, PTOP_QTY)) &&
         f(W.PTOPENV4, ext(PE, PTOP_QTY)) &&
         f(W.PTOPRES1, ext(PE, PTOP_QTY)) &&
         f(W.PTOPRES2, ext(PE, PTOP_QTY)) &&
         f(W.PTOPEQST, ext(PE, 4)) &&
         f(W.NODEMAX, ext(PE, NODES, NODE_QTY)) &&
         f(W.NODEMIN, ext(PE, NODES, NODE_QTY)) &&
         f(W.NODERES, ext(PE, NODES, NODE_QTY)) &&
         f(W.NODEEQST, ext(PE, NODES, 3)) &&
         f(W.NODEIWRK, ext(PE, NODES, 2)) &&
         f(W.NODEIMAX, ext(PE, NODES, 2)) &&
         f(W.NODEIMIN, ext(PE, NODES, 2)) &&
         f(W.NODESPRK, ext(PE, NODES)) &&
         f(W.TOPEQK1, ext(PE)) &&
         f(W.TOPEQK2, ext(PE)) &&
         f(W.TOPEQK3, ext(PE)) &&
         f(W.DLSETS, ext(SETS, PROF_POINTS, 2)) &&
         f(W.DLSETNPT, ext(SETS)) &&
         f(W.SMSETS, ext(SETS, PROF_POINTS, 2)) &&
         f(W.SMSETNPT, ext(SETS)) &&
         f(W.SMTABDEP, ext(PE, SMTAB_POINTS)) &&
         f(W.SMTABY, ext(PE, SMTAB_POINTS)) &&
         f(W.SMTABZ, ext(PE, SMTAB_POINTS));
}

template <class F>
bool visit_pilearr(F&& f) {
  PILEARR_t& P = PILEARR;
  return f(P.PMULT, ext(PE)) &&
         f(P.YMULT, ext(PE)) &&
         f(P.PMULTZ, ext(PE)) &&
         f(P.YMULTZ, ext(PE)) &&
         f(P.PMULTIN, ext(PE)) &&
         f(P.YMULTIN, ext(PE)) &&
         f(P.NPILEROW, ext(PE)) &&
         f(P.XHEAD, ext(PE)) &&
         f(P.YHEAD, ext(PE)) &&
         f(P.ZHEAD, ext(PE)) &&
         f(P.ANGZERO, ext(PE)) &&
         f(P.BETA, ext(PE)) &&
         f(P.ALPHA, ext(PE)) &&
         f(P.SPRINGZ, ext(PE)) &&
         f(P.SPRINGY, ext(PE)) &&
         f(P.AXLFACT, ext(PE)) &&
         f(P.GROUNDREL, ext(PE)) &&
         f(P.XHEADP, ext(PE)) &&
         f(P.YHEADP, ext(PE)) &&
         f(P.BATANG, ext(PE)) &&
         f(P.THETA, ext(PE)) &&
         f(P.AXHEADLD, ext(PE)) &&
         f(P.SPACING, ext(PE)) &&
         f(P.ANGTRIG1, ext(PE)) &&
         f(P.ANGTRIG2, ext(PE)) &&
         f(P.ANGTRIG3, ext(PE)) &&
         f(P.ANGTRIG4, ext(PE)) &&
         f(P.ANGTRIG5, ext(PE)) &&
         f(P.ANGTRIG6, ext(PE)) &&
         f(P.HEADFORCE, ext(PE, HEAD_DOF, 1)) &&
         f(P.HEADSTIFF, ext(PE, HEAD_DOF, HEAD_DOF)) &&
         f(P.ORIGSTIFF, ext(PE, HEAD_DOF, HEAD_DOF)) &&
         f(P.DLDEPTH, ext(PILES, PROF_POINTS)) &&
         f(P.DLOADY, ext(PILES, PROF_POINTS)) &&
         f(P.DLOADZ, ext(PILES, PROF_POINTS)) &&
         f(P.SMDEPTH, ext(PILES, PROF_POINTS)) &&
         f(P.SMOVEY, ext(PILES, PROF_POINTS)) &&
         f(P.SMOVEZ, ext(PILES, PROF_POINTS)) &&
         f(P.DLOADY0, ext(PILES, PROF_POINTS)) &&
         f(P.DLOADZ0, ext(PILES, PROF_POINTS)) &&
         f(P.SMOVEY0, ext(PILES, PROF_POINTS)) &&
         f(P.SMOVEZ0, ext(PILES, PROF_POINTS)) &&
         f(P.HINGEZ, ext(PILES, NODES)) &&
         f(P.HINGEY, ext(PILES, NODES)) &&
         f(P.XNODE, ext(PE, NODES)) &&
         f(P.XNODE2, ext(PE, NODES)) &&
         f(P.IPILEPROP, ext(PE)) &&
         f(P.ILSUSER, ext(PE)) &&
         f(P.IPYSET, ext(PE)) &&
         f(P.ITRUSER, ext(PE)) &&
         f(P.IRFLSET, ext(PE)) &&
         f(P.IGRPCOL8, ext(PE)) &&
         f(P.ILSGEN, ext(PE)) &&
         f(P.ITRGEN, ext(PE)) &&
         f(P.AXGENWRK, ext(PE)) &&
         f(P.TQGENWRK, ext(PE)) &&
         f(P.ICONNZ, ext(PE)) &&
         f(P.ICONNY, ext(PE)) &&
         f(P.NDLPTS, ext(PE)) &&
         f(P.NSMPTS, ext(PE)) &&
         f(P.NHINGEZ, ext(PE)) &&
         f(P.NHINGEY, ext(PE)) &&
         f(P.GRPIN2R, ext(PE, 9)) &&
         f(P.GRPIN3R, ext(PE, 14)) &&
         f(P.GRPIN2I, ext(PE, 7)) &&
         f(P.GRPIN3I, ext(PE, 10)) &&
         f(P.AXGENLIST, ext(PE)) &&
         f(P.TQGENLIST, ext(PE));
}

template <class F>
bool visit_curvarr(F&& f) {
  CURVARR_t& C = CURVARR;
  AXGENCURV_t& A = C.AXGENCURV;
  TQGENCURV_t& T = C.TQGENCURV;
  return f(C.EQTOPLAY, ext(PE, LAYERS)) &&
         f(C.PUSUMLAY, ext(PE, LAYERS)) &&
         f(C.GLDEPTH, ext(PE)) &&
         f(C.CAPPUPILE, ext(PE)) &&
         f(C.LAYFLAG1, ext(PE, LAYERS)) &&
         f(C.LAYFLAG2, ext(PE, LAYERS)) &&
         f(A.AXGENWK1, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK2, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK3, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK4, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK5, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK6, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK7, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENWK8, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENLOAD, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENDISP, ext(PE, CURVE_POINTS)) &&
         f(A.AXGENNPT, ext(PE)) &&
         f(A.AXGENIWK, ext(PE)) &&
         f(T.TQGENTORQ, ext(PE, CURVE_POINTS)) &&
         f(T.TQGENROT, ext(PE, CURVE_POINTS)) &&
         f(T.TQGENNPT, ext(PE)) &&
         f(T.TQGENIWK, ext(PE));
}

// All 115 arrays in allocation order.
template <class F>
bool visit_all(F&& f) {
  return visit_wrkarr(f) && visit_pilearr(f) && visit_curvarr(f);
}

// Map one array zeroed. ordinal: its place in allocation order (1-based),
// for the test hook. Returns 0, 41 or 151.
template <class T, int R>
int map_array(WrkArr<T, R>& a, const std::type_identity_t<std::array<Dim, R>>& bounds, int ordinal,
              int fail_at) {
  if (a.allocated()) return kStillAllocated;
  if (ordinal == fail_at) return kNoMemory;
  std::size_t bytes = sizeof(T);
  for (const Dim& d : bounds) bytes *= static_cast<std::size_t>(d.n());
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return kNoMemory;
  // Small pages keep a small run small; failure only loses that preference.
  (void)::madvise(p, bytes, MADV_NOHUGEPAGE);
  a = WrkArr<T, R>(static_cast<T*>(p), bounds);
  return kOk;
}

// Unmap one array. Returns 0, or 153 when it is not allocated.
template <class T, int R>
int unmap_array(WrkArr<T, R>& a) {
  if (!a.allocated()) return kNotAllocated;
  // The range is exactly one earlier mapping, so munmap cannot fail.
  (void)::munmap(a.data(), a.size() * sizeof(T));
  a.reset();
  return kOk;
}

}  // namespace

namespace testhooks {
void fail_alloc_at(int k) { g_fail_at.store(k > 0 ? k : 0); }
}  // namespace testhooks

// Map the three blocks in order, each array zeroed. The first non-zero status
// ends the step; the arrays this call mapped before it are unmapped again, so
// the process is left as before the call and a later run can allocate.
void ALLOCWRK(int& code) {
  const int fail_at = g_fail_at.exchange(0);
  int ordinal = 0;
  code = kOk;
  visit_all([&](auto& a, const auto& bounds) {
    ++ordinal;
    code = map_array(a, bounds, ordinal, fail_at);
    return code == kOk;
  });
  if (code == kOk) {
    node_envelope_set.store(false, std::memory_order_relaxed);
    return;
  }

  // Arrays 1..ordinal-1 were mapped by this call (a still-allocated one would
  // have stopped the loop earlier): release exactly those.
  int to_release = ordinal - 1;
  visit_all([&](auto& a, const auto&) {
    if (to_release == 0) return false;
    --to_release;
    (void)unmap_array(a);
    return true;
  });
}

// Unmap CURVARR, then PILEARR, then WRKARR. The first non-zero status ends the
// step.
void FREEWRK(int& code) {
  code = kOk;
  auto release = [&](auto& a, const auto&) {
    code = unmap_array(a);
    return code == kOk;
  };
  (void)(visit_curvarr(release) && visit_pilearr(release) && visit_wrkarr(release));
}

}  // namespace klova
