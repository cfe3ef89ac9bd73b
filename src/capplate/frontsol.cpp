// frontsol.cpp - FRONTSOL: the frontal solver of the plate analysis.
#include "capplate/frontsol.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// One eliminated equation: the front row at its elimination (pivot
// included), its right-hand side, its front position and its variable.
struct Equation {
  std::vector<double> row;
  double rhs = 0.0;
  int pos = 0;
  int var = 0;
};

// The equations in elimination order, read back last to first: in memory
// while they fit the limit, then all of them in "fort2".
class EquationStore {
 public:
  explicit EquationStore(int frontcap) : cap_(frontcap) {}
  void push(const std::vector<double>& row, double rhs, int pos, int var) {
    if (!file_ && (mem_.size() + 1) * record_bytes() > FRONT_MEMORY_LIMIT) spill();
    if (file_) {
      write(row, rhs, pos, var);
    } else {
      mem_.push_back({row, rhs, pos, var});
    }
  }
  // The last equation not yet taken.
  void pop(Equation& e) {
    if (!file_) {
      e = std::move(mem_.back());
      mem_.pop_back();
      return;
    }
    // Step back over the record, read it, step back again.
    seqio::backspace(PLATEFRONT);
    seqio::RecordReader r(seqio::read_record(PLATEFRONT));
    seqio::backspace(PLATEFRONT);
    e.row.resize(static_cast<std::size_t>(cap_));
    for (double& v : e.row) v = r.f64();
    e.rhs = r.f64();
    e.pos = r.i32();
    e.var = r.i32();
  }
  bool in_file() const { return file_; }

 private:
  std::size_t record_bytes() const { return (static_cast<std::size_t>(cap_) + 1) * 8 + 8; }
  void spill() {
    if (!seqio::is_open(PLATEFRONT)) seqio::open(PLATEFRONT, "fort2", seqio::Form::Unformatted);
    seqio::rewind(PLATEFRONT);
    file_ = true;
    for (const Equation& e : mem_) write(e.row, e.rhs, e.pos, e.var);
    mem_.clear();
    mem_.shrink_to_fit();
  }
  void write(const std::vector<double>& row, double rhs, int pos, int var) {
    seqio::RecordBuilder b;
    for (double v : row) b.f64(v);
    b.f64(rhs).i32(pos).i32(var);
    seqio::write_record(PLATEFRONT, b.bytes());
  }
  int cap_;
  bool file_ = false;
  std::vector<Equation> mem_;
};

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
  EquationStore store(CAP);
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
          for (int r = 1; r <= q; ++r) FRMAT[at(r, q)] -= f * EQROW[r - 1] / pivot;
        }
      }
      FRVAR[p] = 0;
      while (FRONTCUR > 0 && FRVAR[FRONTCUR] == 0) --FRONTCUR;
    }
  }

  // Back-substitution, the equations last to first.
  Equation eq;
  for (int n = 0; n < NELIM; ++n) {
    store.pop(eq);
    const int p = eq.pos, v = eq.var;
    const double pivot = eq.row[p - 1];
    if (VARFIX[v] == 1) {
      FRVAL[p] = gl(v);
      double s = eq.rhs;
      for (int q = 1; q <= CAP; ++q) s -= eq.row[q - 1] * FRVAL[q];
      gl(v) = -s;  // the reaction
      ds(v) = FRVAL[p];
    } else {
      eq.row[p - 1] = 0.0;
      double s = eq.rhs;
      for (int q = 1; q <= CAP; ++q) s -= eq.row[q - 1] * FRVAL[q];
      FRVAL[p] = s / pivot;
      ds(v) = FRVAL[p];
      if (VARFIX[v] == 2) gl(v) = FRVAL[p] * gl(v);
    }
  }
  restore();
}

}  // namespace klova
