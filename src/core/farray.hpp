// farray.hpp - 1-based (or any lower bound) arrays with the bounds the model
// names, so engine code indexes them as the tables read: PMULT(g), GRPIN2I(r, 3).
//
// Two families:
//   FArray<T, Ext<lo,hi>...>   inline storage of fixed extent, for the storage
//                              blocks (process-wide structs).
//   WArray<T, Rank>            a view on storage owned elsewhere (the work
//                              arrays), with bounds set at run time.
//
// Memory order is a per-array choice and no routine may depend on it:
//   Order::FirstFast  the first index varies fastest (column order),
//   Order::FirstSlow  the first index varies slowest (row order); used for the
//                     per-pile arrays indexed (pile, k), so each pile's values
//                     are contiguous and threads on neighbouring piles do not
//                     share cache lines.
//
// Bounds are checked when KLOVA_BOUNDS_CHECK is defined (the sanitizer build);
// otherwise indexing is a multiply-add.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace klova {

#ifdef KLOVA_BOUNDS_CHECK
[[noreturn]] inline void farray_bounds_fail(int dim, long idx, long lo, long hi) {
  std::fprintf(stderr, "klova: array index %ld of dimension %d outside %ld..%ld\n", idx, dim, lo, hi);
  std::abort();
}
#define KLOVA_BOUND(dim, i, lo, hi) \
  do { if ((i) < (lo) || (i) > (hi)) ::klova::farray_bounds_fail((dim), (i), (lo), (hi)); } while (0)
#else
#define KLOVA_BOUND(dim, i, lo, hi) ((void)0)
#endif

enum class Order { FirstFast, FirstSlow };

// One dimension of fixed extent lo..hi (inclusive).
template <int Lo, int Hi>
struct Ext {
  static_assert(Hi >= Lo, "empty extent");
  static constexpr int lo = Lo;
  static constexpr int hi = Hi;
  static constexpr std::size_t n = static_cast<std::size_t>(Hi - Lo + 1);
};

// Shorthand for the common 1-based extent 1..N.
template <int N>
using E1 = Ext<1, N>;

namespace detail {
template <class... E>
constexpr std::size_t product() { return (E::n * ... * 1); }
}  // namespace detail

// Fixed-extent array with inline storage, zero-initialised by value-init.
template <class T, Order O, class... E>
class FArrayO {
 public:
  static constexpr int rank = sizeof...(E);
  static constexpr std::size_t size() { return detail::product<E...>(); }

  template <class... I>
  T& operator()(I... idx) {
    static_assert(sizeof...(I) == rank, "wrong number of indices");
    return data_[offset(static_cast<long>(idx)...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    static_assert(sizeof...(I) == rank, "wrong number of indices");
    return data_[offset(static_cast<long>(idx)...)];
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  void fill(const T& v) { data_.fill(v); }
  static constexpr int lbound(int d) { return los[d - 1]; }
  static constexpr int ubound(int d) { return his[d - 1]; }

 private:
  static constexpr std::array<long, rank> los{E::lo...};
  static constexpr std::array<long, rank> his{E::hi...};
  static constexpr std::array<long, rank> ns{static_cast<long>(E::n)...};

  template <class... I>
  static std::size_t offset(I... idx) {
    const std::array<long, rank> ix{idx...};
    long off = 0;
    if constexpr (O == Order::FirstFast) {
      for (int d = rank - 1; d >= 0; --d) {
        KLOVA_BOUND(d + 1, ix[d], los[d], his[d]);
        off = off * ns[d] + (ix[d] - los[d]);
      }
    } else {
      for (int d = 0; d < rank; ++d) {
        KLOVA_BOUND(d + 1, ix[d], los[d], his[d]);
        off = off * ns[d] + (ix[d] - los[d]);
      }
    }
    return static_cast<std::size_t>(off);
  }

  std::array<T, detail::product<E...>()> data_{};
};

// The usual storage-block array: column order.
template <class T, class... E>
using FArray = FArrayO<T, Order::FirstFast, E...>;

// Run-time bounds of one dimension.
struct Dim {
  long lo = 1;
  long hi = 0;
  long n() const { return hi - lo + 1; }
};

// View with run-time bounds on storage owned elsewhere (work arrays).
template <class T, int Rank, Order O = Order::FirstFast>
class WArray {
 public:
  WArray() = default;
  WArray(T* base, const std::array<Dim, Rank>& dims) : base_(base), dims_(dims) {}

  template <class... I>
  T& operator()(I... idx) const {
    static_assert(sizeof...(I) == Rank, "wrong number of indices");
    const std::array<long, Rank> ix{static_cast<long>(idx)...};
    long off = 0;
    if constexpr (O == Order::FirstFast) {
      for (int d = Rank - 1; d >= 0; --d) {
        KLOVA_BOUND(d + 1, ix[d], dims_[d].lo, dims_[d].hi);
        off = off * dims_[d].n() + (ix[d] - dims_[d].lo);
      }
    } else {
      for (int d = 0; d < Rank; ++d) {
        KLOVA_BOUND(d + 1, ix[d], dims_[d].lo, dims_[d].hi);
        off = off * dims_[d].n() + (ix[d] - dims_[d].lo);
      }
    }
    return base_[off];
  }

  std::size_t size() const {
    std::size_t s = 1;
    for (const Dim& d : dims_) s *= static_cast<std::size_t>(d.n());
    return s;
  }
  T* data() const { return base_; }
  bool allocated() const { return base_ != nullptr; }
  long lbound(int d) const { return dims_[d - 1].lo; }
  long ubound(int d) const { return dims_[d - 1].hi; }
  void reset() { base_ = nullptr; }

 private:
  T* base_ = nullptr;
  std::array<Dim, Rank> dims_{};
};

}  // namespace klova
