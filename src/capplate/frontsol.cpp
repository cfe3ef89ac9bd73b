// frontsol.cpp - FRONTSOL: the frontal solver of the plate analysis.
#include "capplate/frontsol.hpp"

#include <algorithm>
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
// (pivot included; CAP values), its right-hand side, its front position and
// its variable.
struct Equation {
  const double* row = nullptr;
  double rhs = 0.0;
  int pos = 0;
  int var = 0;
};

// The equations in elimination order, read back last to first: in memory
// while they fit the limit, then all of them in "fort2". The memory store is
// one flat buffer of rows kept from one solve to the next on the thread, so
// that the iterations of a plate analysis neither allocate per equation nor
// touch fresh pages again; FRONTFREE hands it back when the analysis ends.
class EquationStore {
 public:
  // Empties the store for a solve with front capacity frontcap and room
  // for at most `most` equations.
  void reset(int frontcap, std::size_t most) {
    cap_ = static_cast<std::size_t>(frontcap);
    file_ = false;
    rows_.clear();
    tail_.clear();
    const std::size_t fit = FRONT_MEMORY_LIMIT / record_bytes();
    const std::size_t want = std::min(most, fit) * cap_;
    if (rows_.capacity() < want) rows_.reserve(want);
  }
  void push(const std::vector<double>& row, double rhs, int pos, int var) {
    if (!file_ && (tail_.size() + 1) * record_bytes() > FRONT_MEMORY_LIMIT) spill();
    if (file_) {
      write(row.data(), rhs, pos, var);
    } else {
      rows_.insert(rows_.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(cap_));
      tail_.push_back({nullptr, rhs, pos, var});
    }
  }
  // The last equation not yet taken; its row stays valid until the next
  // pop or reset.
  Equation pop() {
    if (!file_) {
      Equation e = tail_.back();
      tail_.pop_back();
      e.row = rows_.data() + tail_.size() * cap_;
      return e;
    }
    // Step back over the record, read it, step back again.
    seqio::backspace(PLATEFRONT);
    seqio::RecordReader r(seqio::read_record(PLATEFRONT));
    seqio::backspace(PLATEFRONT);
    read_row_.resize(cap_);
    for (double& v : read_row_) v = r.f64();
    Equation e;
    e.row = read_row_.data();
    e.rhs = r.f64();
    e.pos = r.i32();
    e.var = r.i32();
    return e;
  }

 private:
  std::size_t record_bytes() const { return (cap_ + 1) * 8 + 8; }
  void spill() {
    if (!seqio::is_open(PLATEFRONT)) seqio::open(PLATEFRONT, "fort2", seqio::Form::Unformatted);
    seqio::rewind(PLATEFRONT);
    file_ = true;
    for (std::size_t k = 0; k < tail_.size(); ++k)
      write(rows_.data() + k * cap_, tail_[k].rhs, tail_[k].pos, tail_[k].var);
    rows_.clear();
    tail_.clear();
  }
  void write(const double* row, double rhs, int pos, int var) {
    seqio::RecordBuilder b;
    for (std::size_t k = 0; k < cap_; ++k) b.f64(row[k]);
    b.f64(rhs).i32(pos).i32(var);
    seqio::write_record(PLATEFRONT, b.bytes());
  }
  std::size_t cap_ = 0;
  bool file_ = false;
  std::vector<double> rows_;     // the rows in memory, cap_ values each, in elimination order
  std::vector<Equation> tail_;   // their right-hand sides, positions and variables (row unset)
  std::vector<double> read_row_;  // the row last read back from the file

  friend void klova::FRONTFREE() noexcept;
};

thread_local EquationStore t_store;  // this thread's store, reused by its solves

// The packed upper triangle of the front matrix: positions a, b (1-based).
std::size_t at(int a, int b) {
  if (a > b) std::swap(a, b);
  return static_cast<std::size_t>(b) * (b - 1) / 2 + a - 1;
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
  std::vector<double> FRMAT(static_cast<std::size_t>(CAP) * (CAP + 1) / 2, 0.0);
  std::vector<double> FRRHS(CAP + 1, 0.0), EQROW(CAP, 0.0), FRVAL(CAP + 1, 0.0);
  std::vector<int> FRVAR(CAP + 1, 0);
  int FRONTCUR = 0, NELIM = 0;
  for (int u : {PLATEFRONT, PLATEELEM, PLATEFORT4})
    if (seqio::is_open(u)) seqio::rewind(u);
  // Every variable of a node in an element is eliminated once.
  EquationStore& store = t_store;
  store.reset(CAP, static_cast<std::size_t>(NDOFN) * NPOIN);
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
      int p = 0;
      for (int q = 1; q <= FRONTCUR && p == 0; ++q)
        if (FRVAR[q] == v) p = q;
      for (int q = 1; q <= CAP && p == 0; ++q)
        if (FRVAR[q] == 0) {
          p = q;
          FRVAR[q] = v;
          if (q > FRONTCUR) FRONTCUR = q;
        }
      if (p == 0) {
        fail("the front of element " + std::to_string(e) + " exceeds its capacity of " + std::to_string(CAP) +
             " variables");
        return;
      }
      ELDEST[i] = p;
    }
    // 6. Assembling.
    for (int i = 1; i <= NEVAB; ++i) {
      FRRHS[ELDEST[i]] += ELVEC(i, e);
      for (int j = 1; j <= i; ++j) FRMAT[at(ELDEST[i], ELDEST[j])] += ELSTF(j, i, e);
    }
    // 7.-8. Eliminations.
    for (int i = 1; i <= NEVAB; ++i) {
      if (ELVAR[i] >= 0) continue;
      const int v = -ELVAR[i];
      int p = 0;
      for (int q = 1; q <= FRONTCUR && p == 0; ++q)
        if (FRVAR[q] == v) p = q;
      if (p == 0) continue;
      for (int q = 1; q <= CAP; ++q) {
        EQROW[q - 1] = FRMAT[at(p, q)];
        FRMAT[at(p, q)] = 0.0;
      }
      ++NELIM;
      const double b = FRRHS[p];
      FRRHS[p] = 0.0;
      store.push(EQROW, b, p, v);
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
        for (int q = 1; q <= FRONTCUR; ++q) {
          const double f = EQROW[q - 1];
          FRRHS[q] -= b * f / pivot;
          if (std::abs(f) < sp(1.0e-30f)) continue;
          // Column q of the packed triangle, rows 1..q, at(1, q) on.
          double* col = FRMAT.data() + at(1, q);
          for (int r = 1; r <= q; ++r) col[r - 1] -= f * EQROW[r - 1] / pivot;
        }
      }
      FRVAR[p] = 0;
      while (FRONTCUR > 0 && FRVAR[FRONTCUR] == 0) --FRONTCUR;
    }
  }

  // Back-substitution, the equations last to first.
  for (int n = 0; n < NELIM; ++n) {
    const Equation eq = store.pop();
    const int p = eq.pos, v = eq.var;
    const double pivot = eq.row[p - 1];
    if (VARFIX[v] == 1) {
      FRVAL[p] = gl(v);
      double s = eq.rhs;
      for (int q = 1; q <= CAP; ++q) s -= eq.row[q - 1] * FRVAL[q];
      gl(v) = -s;  // the reaction
      ds(v) = FRVAL[p];
    } else {
      // The pivot's own coefficient counts as zero here.
      double s = eq.rhs;
      for (int q = 1; q <= CAP; ++q) s -= (q == p ? 0.0 : eq.row[q - 1]) * FRVAL[q];
      FRVAL[p] = s / pivot;
      ds(v) = FRVAL[p];
      if (VARFIX[v] == 2) gl(v) = FRVAL[p] * gl(v);
    }
  }
  restore();
}

void FRONTFREE() noexcept {
  std::vector<double>().swap(t_store.rows_);
  std::vector<Equation>().swap(t_store.tail_);
  std::vector<double>().swap(t_store.read_row_);
}

}  // namespace klova
