// frontsol.cpp - FRONTSOL: the frontal solver of the plate analysis.
#include "capplate/frontsol.hpp"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// One eliminated equation read back: the front row at its elimination
// (pivot included; CAP values) whole, or its entries other than +0 (n
// values at front positions less one), its right-hand side, its front
// position and its variable.
struct Equation {
  const double* row = nullptr;  // the whole row, or null
  const double* val = nullptr;  // else its kept entries
  const std::int32_t* where = nullptr;
  std::size_t n = 0;
  double rhs = 0.0;
  int pos = 0;
  int var = 0;
};

// The equations in elimination order, read back last to first: in memory
// while they fit the limit, then all of them in "fort2". A row in memory
// keeps its entries other than +0 (a pivot row is mostly empty front
// positions and entries the elimination never reached), which is all the
// back-substitution needs; a row from the file comes whole, as written.
// The buffers are kept from one solve to the next on the thread, so that
// the iterations of a plate analysis neither allocate per equation nor
// touch fresh pages again; free_front_memory hands them back when the analysis
// ends. Whether and when the rows go to the file depends on the whole
// rows' size only.
class EquationStore {
 public:
  // Empties the store for a solve with front capacity frontcap.
  void reset(int frontcap) {
    cap_ = static_cast<std::size_t>(frontcap);
    file_ = false;
    vals_.clear();
    where_.clear();
    tail_.clear();
    taken_ = 0;
  }
  // Keeps the equation of row (cap_ values), whose entries other than +0
  // are the nnz values val at front positions less one off.
  // Every push of a solve comes before its first pop.
  void push(const double* row, const double* val, const std::ptrdiff_t* off, int nnz, double rhs, int pos,
            int var) {
    assert(taken_ == vals_.size() && "no equation is kept once the back-substitution has begun");
    if (!file_ && (tail_.size() + 1) * record_bytes() > FRONT_MEMORY_LIMIT) spill();
    if (file_) {
      write(row, rhs, pos, var);
      return;
    }
    tail_.push_back({vals_.size(), rhs, pos, var});
    taken_ = vals_.size() + static_cast<std::size_t>(nnz);
    vals_.insert(vals_.end(), val, val + nnz);
    where_.insert(where_.end(), off, off + nnz);
  }
  // The last equation not yet taken, which stays valid until the next pop
  // or reset: a row in memory comes as its kept entries, a row from the
  // file whole.
  Equation pop() {
    Equation e;
    if (!file_) {
      // The entries of the row taken last time go now.
      vals_.resize(taken_);
      where_.resize(taken_);
      const Kept k = tail_.back();
      tail_.pop_back();
      e.val = vals_.data() + k.start;
      e.where = where_.data() + k.start;
      e.n = vals_.size() - k.start;  // the last row runs to the end
      taken_ = k.start;
      e.rhs = k.rhs;
      e.pos = k.pos;
      e.var = k.var;
      return e;
    }
    // Step back over the record, read it, step back again.
    seqio::backspace(PLATEFRONT);
    seqio::RecordReader r(seqio::read_record(PLATEFRONT));
    seqio::backspace(PLATEFRONT);
    read_row_.resize(cap_);
    for (double& v : read_row_) v = r.f64();
    e.row = read_row_.data();
    e.rhs = r.f64();
    e.pos = r.i32();
    e.var = r.i32();
    return e;
  }

 private:
  // An equation in memory: its entries from vals_/where_(start) to the
  // next equation's start or the end.
  struct Kept {
    std::size_t start = 0;
    double rhs = 0.0;
    int pos = 0;
    int var = 0;
  };
  // The kept entries start..end-1 into their places in row (zero on entry).
  void expand(std::size_t start, std::size_t end, double* row) const {
    for (std::size_t i = start; i < end; ++i) row[where_[i]] = vals_[i];
  }
  std::size_t record_bytes() const { return (cap_ + 1) * 8 + 8; }
  void spill() {
    if (!seqio::is_open(PLATEFRONT)) seqio::open(PLATEFRONT, "fort2", seqio::Form::Unformatted);
    seqio::rewind(PLATEFRONT);
    file_ = true;
    std::vector<double> row(cap_);
    for (std::size_t k = 0; k < tail_.size(); ++k) {
      std::fill(row.begin(), row.end(), 0.0);
      expand(tail_[k].start, k + 1 < tail_.size() ? tail_[k + 1].start : vals_.size(), row.data());
      write(row.data(), tail_[k].rhs, tail_[k].pos, tail_[k].var);
    }
    vals_.clear();
    where_.clear();
    tail_.clear();
    taken_ = 0;
  }
  void write(const double* row, double rhs, int pos, int var) {
    seqio::RecordBuilder b;
    for (std::size_t k = 0; k < cap_; ++k) b.f64(row[k]);
    b.f64(rhs).i32(pos).i32(var);
    seqio::write_record(PLATEFRONT, b.bytes());
  }
  std::size_t cap_ = 0;
  bool file_ = false;
  std::vector<double> vals_;      // the kept entries of the rows in memory, in elimination order
  std::vector<std::int32_t> where_;  // their front positions less one (0..cap_-1)
  std::vector<Kept> tail_;        // where each row starts, its right-hand side, position and variable
  std::vector<double> read_row_;  // the row last read back from the file
  std::size_t taken_ = 0;         // the entries in memory once the row last taken goes

  friend void klova::free_front_memory() noexcept;
};

thread_local EquationStore t_store;  // this thread's store, reused by its solves
thread_local std::vector<double> t_frmat;  // this thread's front matrix, reused by its solves

typedef double V2 __attribute__((vector_size(16)));  // two doubles, one division for both

// The packed upper triangle of the front matrix: positions a, b (1-based).
std::size_t at(int a, int b) {
  if (a > b) std::swap(a, b);
  return static_cast<std::size_t>(b) * (b - 1) / 2 + a - 1;
}

// Rows k0..k1 of one front column col (0-based at row 1):
// c(off(k)) = c(off(k)) - f e(k) / pivot, two quotients a division.
void update_rows(double* col, double f, double pivot, const double* val, const std::ptrdiff_t* off, int k0,
                 int k1) {
  int k = k0;
  const V2 fv = {f, f}, pv = {pivot, pivot};
  for (; k + 3 <= k1; k += 4) {
    V2 e0, e1;
    __builtin_memcpy(&e0, val + k, sizeof e0);
    __builtin_memcpy(&e1, val + k + 2, sizeof e1);
    const V2 t0 = fv * e0 / pv;
    const V2 t1 = fv * e1 / pv;
    col[off[k]] -= t0[0];
    col[off[k + 1]] -= t0[1];
    col[off[k + 2]] -= t1[0];
    col[off[k + 3]] -= t1[1];
  }
  for (; k <= k1; ++k) col[off[k]] -= f * val[k] / pivot;
}

// eliminate_pivot_columns: the elimination of one pivot from the front matrix,
//   c(r, q) = c(r, q) - e(q) e(r) / pivot,  1 <= r <= q <= FRONTCUR,
// over the pivot row's nonzero entries e only. FRMAT is the packed upper
// triangle (at); val(0..nnz-1) are the row's entries other than +0 at
// front positions off + 1, ascending, the pivot's own left out; erow is
// the whole row (0-based, the pivot's entry zero). A column whose entry is
// below 1e-30 in size is left as it is. The quotients are exactly those of
// the update over every row: a zero entry changes no coefficient, c - (f 0)
// / pivot being c itself, since no coefficient of the front is ever -0 (it
// starts +0 and only sums and differences reach it, rounding to nearest,
// the only mode the engine uses); a column whose entry is not finite takes
// every row, as 0 times it is not zero. The division is the cost: each
// gives two quotients, and two columns share one pass over the rows.
void eliminate_pivot_columns(double* FRMAT, const double* val, const std::ptrdiff_t* off, int nnz,
                             const double* erow, double pivot) {
  // Column q holds rows 1..q from at(1, q) on.
  const auto column = [&](int kq) { return FRMAT + at(1, static_cast<int>(off[kq]) + 1); };
  int held = -1;  // a column waiting for a partner
  for (int kq = 0; kq < nnz; ++kq) {
    const double f = val[kq];
    if (std::abs(f) < sp(1.0e-30f)) continue;
    if (!std::isfinite(f)) {
      double* col = column(kq);
      const int q = static_cast<int>(off[kq]) + 1;
      for (int r = 1; r <= q; ++r) col[r - 1] -= f * erow[r - 1] / pivot;
      continue;
    }
    if (held < 0) {
      held = kq;
      continue;
    }
    // Columns a < b together over the rows they share, then b alone.
    double* ca = column(held);
    double* cb = column(kq);
    const V2 fa = {val[held], val[held]}, fb = {f, f}, pv = {pivot, pivot};
    int k = 0;
    for (; k + 1 <= held; k += 2) {
      V2 e;
      __builtin_memcpy(&e, val + k, sizeof e);
      const V2 ta = fa * e / pv;
      const V2 tb = fb * e / pv;
      ca[off[k]] -= ta[0];
      ca[off[k + 1]] -= ta[1];
      cb[off[k]] -= tb[0];
      cb[off[k + 1]] -= tb[1];
    }
    if (k == held) {
      const V2 e = {val[k], val[k]};
      const V2 t = V2{val[held], f} * e / pv;
      ca[off[k]] -= t[0];
      cb[off[k]] -= t[1];
    }
    update_rows(cb, f, pivot, val, off, held + 1, kq);
    held = -1;
  }
  if (held >= 0) update_rows(column(held), val[held], pivot, val, off, 0, held);
}

}  // namespace

int mark_last_appearances(const PlateInt2& ELNOD, int nnode, int nelem, int npoin) {
  std::vector<char> seen(static_cast<std::size_t>(npoin) + 1, 0);
  int marked = 0;
  for (int e = nelem; e >= 1; --e)
    for (int j = nnode; j >= 1; --j) {
      const int n = std::abs(ELNOD(j, e));
      if (n < 1 || n > npoin || seen[n]) continue;
      seen[n] = 1;
      ELNOD(j, e) = -n;
      ++marked;
    }
  return marked;
}

void FRONTSOL(const PlateReal2& FIXVAL, const PlateReal2& DSDIS, const PlateReal2& ELVEC,
              const PlateInt1& FIXNOD, const PlateReal2& GLVEC, const PlateReal3& ELSTF,
              const PlateInt2& FIXCOD, const PlateInt2& ELNOD, int& code) {
  const auto& c = CAPCTRL;
  const int NDOFN = c.NDOFN, NPOIN = c.NPOIN, NELEM = c.NELEM, NNODE = c.NNODE, NEVAB = c.NEVAB;
  const int CAP = c.FRONTCAP;
  const auto var = [NDOFN](int node, int k) { return (node - 1) * NDOFN + k; };
  // Global vectors by variable number.
  const auto gl = [&](int v) -> double& { return GLVEC((v - 1) % NDOFN + 1, (v - 1) / NDOFN + 1); };
  const auto ds = [&](int v) -> double& { return DSDIS((v - 1) % NDOFN + 1, (v - 1) / NDOFN + 1); };

  // 1. Restraint codes and prescribed values by variable.
  std::vector<int> VARFIX(static_cast<std::size_t>(NDOFN) * NPOIN + 1, 0);
  for (int n = 1; n <= NPOIN; ++n)
    for (int k = 1; k <= NDOFN; ++k) GLVEC(k, n) = 0.0;
  for (int i = 1; i <= c.NVFIX; ++i)
    for (int k = 1; k <= NDOFN; ++k) {
      const int v = var(FIXNOD(i), k);
      gl(v) = FIXVAL(k, i);
      VARFIX[v] = FIXCOD(k, i);
    }

  // 2.-3. Last appearances; an empty front.
  mark_last_appearances(ELNOD, NNODE, NELEM, NPOIN);
  // The front matrix (packed upper triangle) is the thread's own from one
  // solve to the next: cleared, not allocated, so its pages stay mapped.
  std::vector<double>& FRMAT = t_frmat;
  FRMAT.assign(static_cast<std::size_t>(CAP) * (CAP + 1) / 2, 0.0);
  std::vector<double> FRRHS(CAP + 1, 0.0), EQROW(CAP, 0.0), FRVAL(CAP + 1, 0.0);
  std::vector<int> FRVAR(CAP + 1, 0);
  std::vector<int> POSOF(VARFIX.size(), 0);  // the front position of each variable, 0 outside the front
  // The pivot row's entries other than +0: values and front positions
  // less one, ascending.
  std::vector<double> NZVAL(CAP);
  std::vector<std::ptrdiff_t> NZOFF(CAP);
  int FRONTCUR = 0, NELIM = 0;
  for (int u : {PLATEFRONT, PLATEELEM, PLATEFORT4})
    if (seqio::is_open(u)) seqio::rewind(u);
  // Every variable of a node in an element is eliminated once.
  EquationStore& store = t_store;
  store.reset(CAP);
  std::vector<int> ELVAR(NEVAB + 1), ELDEST(NEVAB + 1);

  const auto restore = [&] {
    for (int e = 1; e <= NELEM; ++e)
      for (int j = 1; j <= NNODE; ++j) ELNOD(j, e) = std::abs(ELNOD(j, e));
  };
  const auto fail = [&](const std::string& why) {
    restore();
    refuse_run(code, CODE_INPUT_REFUSED, "plate analysis: " + why);
  };

  // Forward pass: assemble element by element, eliminate at last appearances.
  for (int e = 1; e <= NELEM; ++e) {
    // 4. The element's signed variables.
    for (int j = 1; j <= NNODE; ++j) {
      const int m = ELNOD(j, e);
      for (int k = 1; k <= NDOFN; ++k) {
        const int v = var(std::abs(m), k);
        ELVAR[(j - 1) * NDOFN + k] = m < 0 ? -v : v;
      }
    }
    // 5. Destinations in the front.
    for (int i = 1; i <= NEVAB; ++i) {
      const int v = std::abs(ELVAR[i]);
      // A node outside 1..NPOIN (which the deck reader refuses) has no
      // entry in POSOF: it is looked for in the front, and never eliminated.
      const bool mapped = v >= 1 && static_cast<std::size_t>(v) < POSOF.size();
      int p = mapped ? POSOF[v] : 0;
      for (int q = 1; q <= FRONTCUR && p == 0 && !mapped; ++q)
        if (FRVAR[q] == v) p = q;
      for (int q = 1; q <= CAP && p == 0; ++q)
        if (FRVAR[q] == 0) {
          p = q;
          FRVAR[q] = v;
          if (mapped) POSOF[v] = q;
          if (q > FRONTCUR) FRONTCUR = q;
        }
      if (p == 0) {
        fail("the front of element " + std::to_string(e) + " exceeds its capacity of " + std::to_string(CAP) +
             " variables");
        return;
      }
      ELDEST[i] = p;
    }
    // 6. Assembling. The front holds one triangle of a symmetric matrix, so
    // an element matrix enters by its symmetric part: its upper triangle
    // alone would take every coupling of a matrix that is not symmetric
    // from one side of it. The plate's matrices, the pile heads' included
    // (whose stiffness enters by its symmetric part of geometric means),
    // are symmetric and enter as they are, (a + a) / 2 being a.
    for (int i = 1; i <= NEVAB; ++i) {
      FRRHS[ELDEST[i]] += ELVEC(i, e);
      for (int j = 1; j < i; ++j)
        FRMAT[at(ELDEST[i], ELDEST[j])] += 0.5 * (ELSTF(j, i, e) + ELSTF(i, j, e));
      FRMAT[at(ELDEST[i], ELDEST[i])] += ELSTF(i, i, e);
    }
    // 7.-8. Eliminations.
    for (int i = 1; i <= NEVAB; ++i) {
      if (ELVAR[i] >= 0) continue;
      const int v = -ELVAR[i];
      const int p = POSOF[v];
      if (p == 0) continue;
      for (int q = 1; q <= CAP; ++q) {
        EQROW[q - 1] = FRMAT[at(p, q)];
        FRMAT[at(p, q)] = 0.0;
      }
      ++NELIM;
      // The row's entries other than +0, which the store keeps.
      int nnz = 0;
      for (int q = 0; q < CAP; ++q) {
        NZOFF[nnz] = q;
        NZVAL[nnz] = EQROW[q];
        nnz += std::bit_cast<std::uint64_t>(EQROW[q]) != 0;
      }
      const double b = FRRHS[p];
      FRRHS[p] = 0.0;
      store.push(EQROW.data(), NZVAL.data(), NZOFF.data(), nnz, b, p, v);
      const double pivot = EQROW[p - 1];
      if (!(pivot > 0.0 || pivot < 0.0)) {
        seqio::write(PLATELIST,
                     "(' ',3X,'NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ',I4,' OF VALUE ',E17.6)",
                     {v, pivot});
        fail("zero pivot for variable " + std::to_string(v) + " (node " +
             std::to_string((v - 1) / NDOFN + 1) + ", component " + std::to_string((v - 1) % NDOFN + 1) +
             "), value " + std::to_string(pivot));
        return;
      }
      EQROW[p - 1] = 0.0;
      if (VARFIX[v] == 1) {
        const double x = gl(v);
        for (int q = 1; q <= FRONTCUR; ++q) FRRHS[q] -= EQROW[q - 1] * x;
      } else {
        // The pivot row without the pivot, up to FRONTCUR.
        const auto kp = std::find(NZOFF.begin(), NZOFF.begin() + nnz, p - 1) - NZOFF.begin();
        std::copy(NZOFF.begin() + kp + 1, NZOFF.begin() + nnz, NZOFF.begin() + kp);
        std::copy(NZVAL.begin() + kp + 1, NZVAL.begin() + nnz, NZVAL.begin() + kp);
        --nnz;
        while (nnz > 0 && NZOFF[nnz - 1] >= FRONTCUR) --nnz;
        // The right-hand side: over the nonzero entries too, unless b is
        // not finite (no right-hand side is ever -0).
        if (std::isfinite(b)) {
          for (int k = 0; k < nnz; ++k) FRRHS[NZOFF[k] + 1] -= b * NZVAL[k] / pivot;
        } else {
          for (int q = 1; q <= FRONTCUR; ++q) FRRHS[q] -= b * EQROW[q - 1] / pivot;
        }
        eliminate_pivot_columns(FRMAT.data(), NZVAL.data(), NZOFF.data(), nnz, EQROW.data(), pivot);
      }
      FRVAR[p] = 0;
      POSOF[v] = 0;
      while (FRONTCUR > 0 && FRVAR[FRONTCUR] == 0) --FRONTCUR;
    }
  }

  // Back-substitution, the equations last to first. A zero coefficient
  // changes no sum, s - 0 x being s (no sum is ever -0: the right-hand
  // sides start +0 and only sums and differences reach them), as long as
  // every front value x is finite; so the sums run over the kept entries,
  // and over whole rows while some front value is not finite.
  int notfinite = 0;  // front values FRVAL(1..CAP) that are not finite
  const auto setval = [&](int p, double x) {
    notfinite += !std::isfinite(x) - !std::isfinite(FRVAL[p]);
    FRVAL[p] = x;
  };
  std::vector<double> made;  // a row of kept entries made whole
  const auto whole = [&](const Equation& eq) -> const double* {
    if (eq.row != nullptr) return eq.row;
    made.assign(static_cast<std::size_t>(CAP), 0.0);
    for (std::size_t i = 0; i < eq.n; ++i) made[static_cast<std::size_t>(eq.where[i])] = eq.val[i];
    return made.data();
  };
  for (int n = 0; n < NELIM; ++n) {
    const Equation eq = store.pop();
    const int p = eq.pos, v = eq.var;
    double s = eq.rhs;
    if (VARFIX[v] == 1) {
      setval(p, gl(v));
      if (eq.row != nullptr || notfinite > 0) {
        const double* row = whole(eq);
        for (int q = 1; q <= CAP; ++q) s -= row[q - 1] * FRVAL[q];
      } else {
        for (std::size_t i = 0; i < eq.n; ++i) s -= eq.val[i] * FRVAL[eq.where[i] + 1];
      }
      gl(v) = -s;  // the reaction
      ds(v) = FRVAL[p];
    } else {
      // The pivot's own coefficient counts as zero here.
      double pivot = 0.0;
      if (eq.row != nullptr || notfinite > 0) {
        const double* row = whole(eq);
        pivot = row[p - 1];
        for (int q = 1; q <= CAP; ++q) s -= (q == p ? 0.0 : row[q - 1]) * FRVAL[q];
      } else {
        for (std::size_t i = 0; i < eq.n; ++i) {
          if (eq.where[i] == p - 1) {
            pivot = eq.val[i];
          } else {
            s -= eq.val[i] * FRVAL[eq.where[i] + 1];
          }
        }
      }
      setval(p, s / pivot);
      ds(v) = FRVAL[p];
      if (VARFIX[v] == 2) gl(v) = FRVAL[p] * gl(v);
    }
  }
  restore();
}

void free_front_memory() noexcept {
  std::vector<double>().swap(t_frmat);
  std::vector<double>().swap(t_store.vals_);
  std::vector<std::int32_t>().swap(t_store.where_);
  std::vector<EquationStore::Kept>().swap(t_store.tail_);
  std::vector<double>().swap(t_store.read_row_);
}

}  // namespace klova
