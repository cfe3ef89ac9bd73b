// The work arrays: layout and sizes against the table of the 115 arrays,
// allocation statuses, the failure path, zeroed pages, and memory that is
// committed only when touched.
#include "model/workarrays.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/allochook.hpp"

namespace klova {
namespace {

constexpr int R8 = 8;
constexpr int I4 = 4;

// The 115 arrays in allocation order with element size and extents, written
// from the table of the work arrays (not from the header's comments):
// f(name, element bytes, extents, array).
template <class F>
void each_array(F&& f) {
  // WRKARR
  f("PTOPENV1", R8, {2501, 13}, WRKARR.PTOPENV1);
  f("PTOPENV2", R8, {2501, 13}, WRKARR.PTOPENV2);
  f("PTOPENV3", R8, {2501, 13}, WRKARR.PTOPENV3);
  f("PTOPENV4", R8, {2501, 13}, WRKARR.PTOPENV4);
  f("PTOPRES1", R8, {2501, 13}, WRKARR.PTOPRES1);
  f("PTOPRES2", R8, {2501, 13}, WRKARR.PTOPRES2);
  f("PTOPEQST", R8, {2501, 4}, WRKARR.PTOPEQST);
  f("NODEMAX", R8, {2501, 207, 29}, WRKARR.NODEMAX);
  f("NODEMIN", R8, {2501, 207, 29}, WRKARR.NODEMIN);
  f("NODERES", R8, {2501, 207, 29}, WRKARR.NODERES);
  f("NODEEQST", R8, {2501, 207, 3}, WRKARR.NODEEQST);
  f("NODEIWRK", I4, {2501, 207, 2}, WRKARR.NODEIWRK);
  f("NODEIMAX", I4, {2501, 207, 2}, WRKARR.NODEIMAX);
  f("NODEIMIN", I4, {2501, 207, 2}, WRKARR.NODEIMIN);
  f("NODESPRK", R8, {2501, 207}, WRKARR.NODESPRK);
  f("TOPEQK1", R8, {2501}, WRKARR.TOPEQK1);
  f("TOPEQK2", R8, {2501}, WRKARR.TOPEQK2);
  f("TOPEQK3", R8, {2501}, WRKARR.TOPEQK3);
  f("DLSETS", R8, {2500, 201, 2}, WRKARR.DLSETS);
  f("DLSETNPT", I4, {2500}, WRKARR.DLSETNPT);
  f("SMSETS", R8, {2500, 201, 2}, WRKARR.SMSETS);
  f("SMSETNPT", I4, {2500}, WRKARR.SMSETNPT);
  f("SMTABDEP", R8, {2501, 25}, WRKARR.SMTABDEP);
  f("SMTABY", R8, {2501, 25}, WRKARR.SMTABY);
  f("SMTABZ", R8, {2501, 25}, WRKARR.SMTABZ);
  // PILEARR
  f("PMULT", R8, {2501}, PILEARR.PMULT);
  f("YMULT", R8, {2501}, PILEARR.YMULT);
  f("PMULTZ", R8, {2501}, PILEARR.PMULTZ);
  f("YMULTZ", R8, {2501}, PILEARR.YMULTZ);
  f("PMULTIN", R8, {2501}, PILEARR.PMULTIN);
  f("YMULTIN", R8, {2501}, PILEARR.YMULTIN);
  f("NPILEROW", R8, {2501}, PILEARR.NPILEROW);
  f("XHEAD", R8, {2501}, PILEARR.XHEAD);
  f("YHEAD", R8, {2501}, PILEARR.YHEAD);
  f("ZHEAD", R8, {2501}, PILEARR.ZHEAD);
  f("ANGZERO", R8, {2501}, PILEARR.ANGZERO);
  f("BETA", R8, {2501}, PILEARR.BETA);
  f("ALPHA", R8, {2501}, PILEARR.ALPHA);
  f("SPRINGZ", R8, {2501}, PILEARR.SPRINGZ);
  f("SPRINGY", R8, {2501}, PILEARR.SPRINGY);
  f("AXLFACT", R8, {2501}, PILEARR.AXLFACT);
  f("GROUNDREL", R8, {2501}, PILEARR.GROUNDREL);
  f("XHEADP", R8, {2501}, PILEARR.XHEADP);
  f("YHEADP", R8, {2501}, PILEARR.YHEADP);
  f("BATANG", R8, {2501}, PILEARR.BATANG);
  f("THETA", R8, {2501}, PILEARR.THETA);
  f("AXHEADLD", R8, {2501}, PILEARR.AXHEADLD);
  f("SPACING", R8, {2501}, PILEARR.SPACING);
  f("ANGTRIG1", R8, {2501}, PILEARR.ANGTRIG1);
  f("ANGTRIG2", R8, {2501}, PILEARR.ANGTRIG2);
  f("ANGTRIG3", R8, {2501}, PILEARR.ANGTRIG3);
  f("ANGTRIG4", R8, {2501}, PILEARR.ANGTRIG4);
  f("ANGTRIG5", R8, {2501}, PILEARR.ANGTRIG5);
  f("ANGTRIG6", R8, {2501}, PILEARR.ANGTRIG6);
  f("HEADFORCE", R8, {2501, 6, 1}, PILEARR.HEADFORCE);
  f("HEADSTIFF", R8, {2501, 6, 6}, PILEARR.HEADSTIFF);
  f("ORIGSTIFF", R8, {2501, 6, 6}, PILEARR.ORIGSTIFF);
  f("DLDEPTH", R8, {2500, 201}, PILEARR.DLDEPTH);
  f("DLOADY", R8, {2500, 201}, PILEARR.DLOADY);
  f("DLOADZ", R8, {2500, 201}, PILEARR.DLOADZ);
  f("SMDEPTH", R8, {2500, 201}, PILEARR.SMDEPTH);
  f("SMOVEY", R8, {2500, 201}, PILEARR.SMOVEY);
  f("SMOVEZ", R8, {2500, 201}, PILEARR.SMOVEZ);
  f("DLOADY0", R8, {2500, 201}, PILEARR.DLOADY0);
  f("DLOADZ0", R8, {2500, 201}, PILEARR.DLOADZ0);
  f("SMOVEY0", R8, {2500, 201}, PILEARR.SMOVEY0);
  f("SMOVEZ0", R8, {2500, 201}, PILEARR.SMOVEZ0);
  f("HINGEZ", R8, {2500, 207}, PILEARR.HINGEZ);
  f("HINGEY", R8, {2500, 207}, PILEARR.HINGEY);
  f("XNODE", R8, {2501, 207}, PILEARR.XNODE);
  f("XNODE2", R8, {2501, 207}, PILEARR.XNODE2);
  f("IPILEPROP", I4, {2501}, PILEARR.IPILEPROP);
  f("ILSUSER", I4, {2501}, PILEARR.ILSUSER);
  f("IPYSET", I4, {2501}, PILEARR.IPYSET);
  f("ITRUSER", I4, {2501}, PILEARR.ITRUSER);
  f("IRFLSET", I4, {2501}, PILEARR.IRFLSET);
  f("IGRPCOL8", I4, {2501}, PILEARR.IGRPCOL8);
  f("ILSGEN", I4, {2501}, PILEARR.ILSGEN);
  f("ITRGEN", I4, {2501}, PILEARR.ITRGEN);
  f("AXGENWRK", I4, {2501}, PILEARR.AXGENWRK);
  f("TQGENWRK", I4, {2501}, PILEARR.TQGENWRK);
  f("ICONNZ", I4, {2501}, PILEARR.ICONNZ);
  f("ICONNY", I4, {2501}, PILEARR.ICONNY);
  f("NDLPTS", I4, {2501}, PILEARR.NDLPTS);
  f("NSMPTS", I4, {2501}, PILEARR.NSMPTS);
  f("NHINGEZ", I4, {2501}, PILEARR.NHINGEZ);
  f("NHINGEY", I4, {2501}, PILEARR.NHINGEY);
  f("GRPIN2R", R8, {2501, 9}, PILEARR.GRPIN2R);
  f("GRPIN3R", R8, {2501, 14}, PILEARR.GRPIN3R);
  f("GRPIN2I", I4, {2501, 7}, PILEARR.GRPIN2I);
  f("GRPIN3I", I4, {2501, 10}, PILEARR.GRPIN3I);
  f("AXGENLIST", I4, {2501}, PILEARR.AXGENLIST);
  f("TQGENLIST", I4, {2501}, PILEARR.TQGENLIST);
  // CURVARR
  f("EQTOPLAY", R8, {2501, 40}, CURVARR.EQTOPLAY);
  f("PUSUMLAY", R8, {2501, 40}, CURVARR.PUSUMLAY);
  f("GLDEPTH", R8, {2501}, CURVARR.GLDEPTH);
  f("CAPPUPILE", R8, {2501}, CURVARR.CAPPUPILE);
  f("LAYFLAG1", I4, {2501, 40}, CURVARR.LAYFLAG1);
  f("LAYFLAG2", I4, {2501, 40}, CURVARR.LAYFLAG2);
  // AXGENCURV
  f("AXGENWK1", R8, {2501, 50}, AXGENCURV.AXGENWK1);
  f("AXGENWK2", R8, {2501, 50}, AXGENCURV.AXGENWK2);
  f("AXGENWK3", R8, {2501, 50}, AXGENCURV.AXGENWK3);
  f("AXGENWK4", R8, {2501, 50}, AXGENCURV.AXGENWK4);
  f("AXGENWK5", R8, {2501, 50}, AXGENCURV.AXGENWK5);
  f("AXGENWK6", R8, {2501, 50}, AXGENCURV.AXGENWK6);
  f("AXGENWK7", R8, {2501, 50}, AXGENCURV.AXGENWK7);
  f("AXGENWK8", R8, {2501, 50}, AXGENCURV.AXGENWK8);
  f("AXGENLOAD", R8, {2501, 50}, AXGENCURV.AXGENLOAD);
  f("AXGENDISP", R8, {2501, 50}, AXGENCURV.AXGENDISP);
  f("AXGENNPT", I4, {2501}, AXGENCURV.AXGENNPT);
  f("AXGENIWK", I4, {2501}, AXGENCURV.AXGENIWK);
  // TQGENCURV
  f("TQGENTORQ", R8, {2501, 50}, TQGENCURV.TQGENTORQ);
  f("TQGENROT", R8, {2501, 50}, TQGENCURV.TQGENROT);
  f("TQGENNPT", I4, {2501}, TQGENCURV.TQGENNPT);
  f("TQGENIWK", I4, {2501}, TQGENCURV.TQGENIWK);
}

template <class A>
using Elem = std::remove_reference_t<decltype(*std::declval<A&>().data())>;

template <class A>
struct RankOf;
template <class T, int R, Order O>
struct RankOf<WArray<T, R, O>> {
  static constexpr int value = R;
};
template <class A>
constexpr int rank_of() {
  return RankOf<std::remove_cv_t<A>>::value;
}

// Element at the given indices, whatever the rank.
template <class A, std::size_t R>
auto& at(A& a, const std::array<long, R>& ix) {
  return std::apply([&](auto... i) -> auto& { return a(i...); }, ix);
}

// Calls fn(indices) for every element whose first index is `first`.
template <class A, class Fn>
void each_in_row(A& a, long first, Fn&& fn) {
  constexpr int R = rank_of<A>();
  if constexpr (R == 1) {
    fn(std::array<long, 1>{first});
  } else if constexpr (R == 2) {
    for (long j = a.lbound(2); j <= a.ubound(2); ++j) fn(std::array<long, 2>{first, j});
  } else {
    for (long j = a.lbound(2); j <= a.ubound(2); ++j)
      for (long k = a.lbound(3); k <= a.ubound(3); ++k) fn(std::array<long, 3>{first, j, k});
  }
}

template <class A>
std::array<long, rank_of<A>()> lower(const A& a) {
  std::array<long, rank_of<A>()> ix{};
  for (int d = 1; d <= rank_of<A>(); ++d) ix[d - 1] = a.lbound(d);
  return ix;
}

template <class A>
std::array<long, rank_of<A>()> upper(const A& a) {
  std::array<long, rank_of<A>()> ix{};
  for (int d = 1; d <= rank_of<A>(); ++d) ix[d - 1] = a.ubound(d);
  return ix;
}

int count_allocated() {
  int n = 0;
  each_array([&](const char*, int, std::initializer_list<long>, auto& a) { n += a.allocated() ? 1 : 0; });
  return n;
}

// Resident set of this process in bytes.
long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Every test starts and ends with no work array allocated and no failure armed.
class WorkArrays : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(count_allocated(), 0); }
  void TearDown() override {
    testhooks::fail_alloc_at(0);
    if (count_allocated() > 0) {
      int code = -1;
      FREEWRK(code);
    }
  }
};

TEST_F(WorkArrays, ShapesTypesAndTotalBytesMatchTheTable) {
  int code = 99;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);

  int count = 0;
  std::size_t total = 0;
  each_array([&](const char* name, int elem, std::initializer_list<long> ext, auto& a) {
    using A = std::remove_reference_t<decltype(a)>;
    SCOPED_TRACE(name);
    ++count;
    ASSERT_TRUE(a.allocated());
    EXPECT_EQ(static_cast<int>(sizeof(Elem<A>)), elem);
    ASSERT_EQ(static_cast<std::size_t>(rank_of<A>()), ext.size());
    std::size_t n = 1;
    int d = 1;
    for (long e : ext) {
      EXPECT_EQ(a.lbound(d), 1);
      EXPECT_EQ(a.ubound(d), e);
      n *= static_cast<std::size_t>(e);
      ++d;
    }
    EXPECT_EQ(a.size(), n);
    total += a.size() * sizeof(Elem<A>);
  });
  EXPECT_EQ(count, 115);
  // The arrays of the table plus the cap row of the two node-coordinate
  // arrays (2 x 207 doubles).
  EXPECT_EQ(total, std::size_t{482813916} + 2 * 207 * 8);
  // The three node-result tables dominate: 2501 x 207 x 29 reals each.
  EXPECT_EQ(WRKARR.NODEMAX.size() * sizeof(double), std::size_t{120108024});

  FREEWRK(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(count_allocated(), 0);
}

TEST_F(WorkArrays, EachPileRowIsContiguousAndPilesFollowEachOther) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  each_array([&](const char* name, int, std::initializer_list<long> ext, auto& a) {
    SCOPED_TRACE(name);
    long row = 1;
    for (auto it = ext.begin() + 1; it != ext.end(); ++it) row *= *it;
    auto first = lower(a);
    // Last element of pile 1 is next to the first of pile 1 ...
    auto last1 = upper(a);
    last1[0] = 1;
    EXPECT_EQ(&at(a, last1) - &at(a, first), row - 1);
    // ... and pile 2 starts right after pile 1's row.
    auto first2 = first;
    first2[0] = 2;
    EXPECT_EQ(&at(a, first2) - &at(a, first), row);
  });
  // The same seen through the named indices of two arrays.
  EXPECT_EQ(&WRKARR.NODERES(1, 2, 1) - &WRKARR.NODERES(1, 1, 1), 29);
  EXPECT_EQ(&WRKARR.DLSETS(7, 1, 2) - &WRKARR.DLSETS(7, 1, 1), 1);
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

TEST_F(WorkArrays, SecondAllocationReportsStillAllocatedAndKeepsTheFirst) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  double* base = WRKARR.PTOPENV1.data();
  WRKARR.PTOPENV1(1, 1) = 3.5;
  TQGENCURV.TQGENIWK(2501) = 4;

  ALLOCWRK(code);
  EXPECT_EQ(code, 151);
  // The refused call must not release or replace the arrays in use.
  ASSERT_EQ(count_allocated(), 115);
  ASSERT_EQ(WRKARR.PTOPENV1.data(), base);
  EXPECT_EQ(WRKARR.PTOPENV1(1, 1), 3.5);
  EXPECT_EQ(TQGENCURV.TQGENIWK(2501), 4);

  FREEWRK(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(count_allocated(), 0);
}

TEST_F(WorkArrays, ReleaseWithoutAllocationReportsNotAllocated) {
  int code = 0;
  FREEWRK(code);
  EXPECT_EQ(code, 153);
  // Allocation and release then work as usual.
  ALLOCWRK(code);
  EXPECT_EQ(code, 0);
  FREEWRK(code);
  EXPECT_EQ(code, 0);
  FREEWRK(code);
  EXPECT_EQ(code, 153);
}

TEST_F(WorkArrays, FailedAllocationLeavesNothingAllocatedAndALaterCallSucceeds) {
  // First and last array, first and last of each block.
  for (int k : {1, 2, 25, 26, 93, 94, 115}) {
    SCOPED_TRACE("failure at array " + std::to_string(k));
    int code = 0;
    testhooks::fail_alloc_at(k);
    ALLOCWRK(code);
    EXPECT_EQ(code, 41);
    EXPECT_EQ(count_allocated(), 0);
    FREEWRK(code);  // nothing to release
    EXPECT_EQ(code, 153);

    // The hook fired once; the next run allocates everything.
    ALLOCWRK(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count_allocated(), 115);
    FREEWRK(code);
    EXPECT_EQ(code, 0);
  }
}

TEST_F(WorkArrays, FailureHookOutsideTheArraysOrDisarmedHasNoEffect) {
  for (int k : {116, -3}) {
    SCOPED_TRACE(k);
    int code = 0;
    testhooks::fail_alloc_at(k);
    ALLOCWRK(code);
    EXPECT_EQ(code, 0);
    FREEWRK(code);
    EXPECT_EQ(code, 0);
  }
  int code = 0;
  testhooks::fail_alloc_at(5);
  testhooks::fail_alloc_at(0);
  ALLOCWRK(code);
  EXPECT_EQ(code, 0);
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

TEST_F(WorkArrays, ANewRunStartsZeroedAfterARunWroteIntoTheArrays) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  // Fill the rows of piles 1 and 2 and the last element of every array.
  each_array([&](const char*, int, std::initializer_list<long>, auto& a) {
    for (long p : {1, 2}) each_in_row(a, p, [&](const auto& ix) { at(a, ix) = 7; });
    at(a, upper(a)) = 9;
  });
  EXPECT_EQ(PILEARR.PMULT(1), 7.0);
  FREEWRK(code);
  ASSERT_EQ(code, 0);

  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  each_array([&](const char* name, int, std::initializer_list<long>, auto& a) {
    SCOPED_TRACE(name);
    int nonzero = 0;
    for (long p : {1, 2}) each_in_row(a, p, [&](const auto& ix) { nonzero += at(a, ix) != 0 ? 1 : 0; });
    nonzero += at(a, upper(a)) != 0 ? 1 : 0;
    EXPECT_EQ(nonzero, 0);
  });
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

TEST_F(WorkArrays, MemoryIsCommittedOnlyForTheRowsARunTouches) {
  constexpr long kMB = 1024 * 1024;
  const long before = resident_bytes();
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  const long allocated = resident_bytes();
  // Mapping 483 MB commits nothing by itself.
  EXPECT_LT(allocated - before, 64 * kMB);

  // A one-pile run: the pile (entry 1) and the cap entry (entry 2) of every
  // array, every further index. The two rows take under 0.4 MB, plus at most
  // a page or two per array: a few MB at most. A layout that spreads a pile
  // over the array would touch every page of the node tables (360 MB).
  each_array([&](const char*, int, std::initializer_list<long>, auto& a) {
    for (long p : {1, 2}) each_in_row(a, p, [&](const auto& ix) { at(a, ix) = 1; });
  });
  const long touched = resident_bytes();
  EXPECT_LT(touched - before, 16 * kMB);

  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace klova
