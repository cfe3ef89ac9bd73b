// capctrl.cpp - the plate model's storage: its sizes, obtaining and releasing it.
#include "capplate/capctrl.hpp"

#include "capplate/frontsol.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>

namespace klova {

namespace {

std::atomic<bool> g_fail{false};

using I64 = std::int64_t;

// A dimension of a plate array: a control value or a product of them; a
// negative value counts as 0.
I64 dim(I64 v) {
  return std::max<I64>(v, 0);
}

// Walks every array of the store in its fixed order, handing each view and
// its dimensions to `f` (real arrays first, then integer arrays).
template <class F>
void each_array(PLATESTORE_t& S, const CAPCTRL_t& c, F&& f) {
  // A node count outside 0..9 is refused by CHECK1 before any array is used;
  // clamped, it cannot ask for storage beyond any bound.
  const I64 nnode = std::clamp(c.NNODE, 0, 9);
  const I64 nevab = 6 * nnode;
  const I64 ndofn = c.NDOFN, ndime = c.NDIME, npoin = c.NPOIN, nelem = c.NELEM;
  // Reals.
  f(S.XYNOD, std::array<I64, 2>{ndime, npoin});
  f(S.PROPM, std::array<I64, 2>{c.NPROP, c.NMATS});
  f(S.FIXVAL, std::array<I64, 2>{ndofn, c.NVFIX});
  f(S.NODLOD, std::array<I64, 2>{ndofn, c.NNLOD});
  f(S.NODSTF, std::array<I64, 2>{ndofn, c.NNSTI});
  f(S.DISLOD, std::array<I64, 2>{ndofn, c.NDLOD});
  f(S.DISSTF, std::array<I64, 2>{ndofn, c.NDSTI});
  f(S.CONLOD, std::array<I64, 2>{ndofn, c.NCLOD});
  f(S.CLODXY, std::array<I64, 2>{ndime, c.NCLOD});
  f(S.CONSTF, std::array<I64, 2>{ndofn, c.NCSTI});
  f(S.CSTFXY, std::array<I64, 2>{ndime, c.NCSTI});
  f(S.CTSTXY, std::array<I64, 2>{ndime, c.NCTSTI});
  f(S.CTSTX, std::array<I64, 1>{c.NCTSTI});
  f(S.EDGLOD, std::array<I64, 2>{3, c.NELOD});
  f(S.EDGSTF, std::array<I64, 2>{3, c.NESTI});
  f(S.ASDIS, std::array<I64, 2>{ndofn, npoin});
  f(S.TSDIS, std::array<I64, 2>{ndofn, npoin});
  f(S.DSDIS, std::array<I64, 2>{ndofn, npoin});
  f(S.ELVEC, std::array<I64, 2>{nevab, nelem});
  f(S.GLVEC, std::array<I64, 2>{ndofn, npoin});
  f(S.ELSTF, std::array<I64, 3>{nevab, nevab, nelem});
  f(S.NODSTR, std::array<I64, 2>{c.NSTRE, npoin});
  f(S.NODCNT, std::array<I64, 1>{npoin});
  // Integers.
  f(S.FIXNOD, std::array<I64, 1>{c.NVFIX});
  f(S.FIXCOD, std::array<I64, 2>{ndofn, c.NVFIX});
  f(S.NLNOD, std::array<I64, 1>{c.NNLOD});
  f(S.NSNOD, std::array<I64, 1>{c.NNSTI});
  f(S.DLELM, std::array<I64, 1>{c.NDLOD});
  f(S.DSELM, std::array<I64, 1>{c.NDSTI});
  f(S.CLELM, std::array<I64, 1>{c.NCLOD});
  f(S.CSELM, std::array<I64, 1>{c.NCSTI});
  f(S.CTELM, std::array<I64, 1>{c.NCTSTI});
  f(S.ELCOD, std::array<I64, 2>{3, c.NELOD});
  f(S.ESCOD, std::array<I64, 2>{3, c.NESTI});
  f(S.ELNOD, std::array<I64, 2>{nnode, nelem});
  f(S.ELMAT, std::array<I64, 1>{nelem});
  f(S.NODLAB, std::array<I64, 1>{npoin});
  f(S.ELMLAB, std::array<I64, 1>{nelem});
}

template <std::size_t R>
I64 count(const std::array<I64, R>& d) {
  I64 n = 1;
  for (I64 v : d) n *= dim(v);
  return n;
}

}  // namespace

PlateStorageSize plate_storage_size(const CAPCTRL_t& c) {
  PlateStorageSize s;
  PLATESTORE_t probe;  // only its view types are used
  each_array(probe, c, [&](auto& view, const auto& d) {
    using T = std::remove_pointer_t<decltype(view.data())>;
    (std::is_same_v<T, double> ? s.reals : s.ints) += count(d);
  });
  return s;
}

std::string obtain_plate_storage() {
  auto& c = CAPCTRL;
  // CHECK1 refuses node counts outside 3..9; the clamp keeps the products
  // in range until it has.
  const int nnode = std::clamp(c.NNODE, 0, 9);
  c.NEVAB = 6 * nnode;
  c.NEVABM = 2 * nnode;
  c.NEVABP = 3 * nnode;
  release_plate_storage();
  const PlateStorageSize need = plate_storage_size(c);
  auto& S = PLATESTORE;
  try {
    if (g_fail.exchange(false)) throw std::bad_alloc();
    S.reals.assign(static_cast<std::size_t>(need.reals), 0.0);
    S.ints.assign(static_cast<std::size_t>(need.ints), 0);
  } catch (const std::exception&) {
    release_plate_storage();
    return "the plate model storage of " + std::to_string(need.bytes()) + " bytes (" +
           std::to_string(need.reals) + " reals, " + std::to_string(need.ints) +
           " integers) cannot be obtained";
  }
  double* r = S.reals.data();
  int* i = S.ints.data();
  each_array(S, c, [&](auto& view, const auto& d) {
    using V = std::remove_reference_t<decltype(view)>;
    using T = std::remove_pointer_t<decltype(view.data())>;
    constexpr std::size_t R = std::tuple_size_v<std::remove_cvref_t<decltype(d)>>;
    std::array<Dim, R> dims{};
    for (std::size_t k = 0; k < R; ++k) dims[k] = Dim{1, static_cast<long>(dim(d[k]))};
    if constexpr (std::is_same_v<T, double>) {
      view = V(r, dims);
      r += count(d);
    } else {
      view = V(i, dims);
      i += count(d);
    }
  });
  return {};
}

void release_plate_storage() noexcept {
  auto& S = PLATESTORE;
  S = PLATESTORE_t{};  // empty views, and the backing stores handed back
  free_front_memory();  // and the frontal solver's equation store
}

namespace testhooks {
void fail_plate_storage(bool on) noexcept {
  g_fail.store(on);
}
}  // namespace testhooks

}  // namespace klova
