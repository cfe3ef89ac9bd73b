// frontsol_test.cpp - the frontal solver against a dense reference solve of
// the assembled system, on written meshes with random positive definite
// element matrices, restraint codes 0, 1 and 2, both equation stores.
#include "capplate/frontsol.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "capplate/capmodwr.hpp"
#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "model/runstate.hpp"
#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

struct Restraint {
  int node;
  std::array<int, 6> code;
  std::array<double, 6> value;
};

class FrontalSolver : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    CAPCTRL = CAPCTRL_t{};
    seqio::open(PLATELIST, "list.out");
    RUNSTATE = RUNSTATE_t{};
  }
  void TearDown() override {
    release_plate_storage();
    FRONT_MEMORY_LIMIT = std::size_t{256} << 20;
    RUNSTATE = RUNSTATE_t{};
    RunDir::TearDown();
  }

  // A written nx by ny mesh (8-node elements, 6 degrees of freedom per node),
  // `extra` nodes in no element, random positive definite element matrices
  // and random element vectors; `perm` renumbers the nodes (new = perm[old]);
  // `blocks` uncouples the components as a plate element does.
  void model(int nx, int ny, const std::vector<Restraint>& fix, unsigned seed, int extra = 0,
             std::vector<int> perm = {}, bool blocks = false) {
    const PlateMesh m = plate_mesh(nx, ny, 0.0, 0.0, 2.0 * nx, 2.0 * ny);
    auto& c = CAPCTRL;
    c.NPOIN = m.npoin + extra, c.NELEM = m.nelem, c.NNODE = 8, c.NVFIX = static_cast<int>(fix.size());
    c.NMATS = 1;
    if (perm.empty()) {
      perm.resize(c.NPOIN + 1);
      std::iota(perm.begin(), perm.end(), 0);
    }
    ASSERT_EQ(obtain_plate_storage(), "");
    c.FRONTCAP = 6 * c.NPOIN;  // more than any front of these meshes
    auto& S = PLATESTORE;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int e = 1; e <= m.nelem; ++e) {
      for (int j = 1; j <= 8; ++j) S.ELNOD(j, e) = perm[m.elnod[e - 1][j - 1]];
      Eigen::MatrixXd B = Eigen::MatrixXd::NullaryExpr(48, 48, [&] { return u(gen); });
      Eigen::MatrixXd K = B * B.transpose() + 2.0 * Eigen::MatrixXd::Identity(48, 48);
      // As in a plate element: membrane (1-2), bending (3-5) and drilling (6)
      // uncoupled, which leaves exact zeros in every front row.
      const auto group = [](int i) { return i % 6 < 2 ? 0 : i % 6 < 5 ? 1 : 2; };
      if (blocks)
        for (int i = 0; i < 48; ++i)
          for (int j = 0; j < 48; ++j)
            if (group(i) != group(j)) K(i, j) = 0.0;
      for (int i = 1; i <= 48; ++i) {
        S.ELVEC(i, e) = u(gen);
        for (int j = 1; j <= 48; ++j) S.ELSTF(i, j, e) = K(i - 1, j - 1);
      }
    }
    for (std::size_t i = 0; i < fix.size(); ++i) {
      S.FIXNOD(static_cast<int>(i) + 1) = perm[fix[i].node];
      for (int k = 1; k <= 6; ++k) {
        S.FIXCOD(k, static_cast<int>(i) + 1) = fix[i].code[k - 1];
        S.FIXVAL(k, static_cast<int>(i) + 1) = fix[i].value[k - 1];
      }
    }
  }

  int solve() {
    auto& S = PLATESTORE;
    int code = 0;
    FRONTSOL(S.FIXVAL, S.DSDIS, S.ELVEC, S.FIXNOD, S.GLVEC, S.ELSTF, S.FIXCOD, S.ELNOD, code);
    return code;
  }

  // The assembled system (upper triangles read, as the solver does).
  static void assemble(Eigen::MatrixXd& K, Eigen::VectorXd& f) {
    const auto& c = CAPCTRL;
    const auto& S = PLATESTORE;
    const int n = 6 * c.NPOIN;
    K = Eigen::MatrixXd::Zero(n, n);
    f = Eigen::VectorXd::Zero(n);
    for (int e = 1; e <= c.NELEM; ++e)
      for (int i = 1; i <= 48; ++i) {
        const int vi = (S.ELNOD((i - 1) / 6 + 1, e) - 1) * 6 + (i - 1) % 6;
        f(vi) += S.ELVEC(i, e);
        for (int j = 1; j <= 48; ++j) {
          const int vj = (S.ELNOD((j - 1) / 6 + 1, e) - 1) * 6 + (j - 1) % 6;
          K(vi, vj) += S.ELSTF(std::min(i, j), std::max(i, j), e);
        }
      }
  }
};

std::vector<Restraint> some_restraints() {
  return {{1, {1, 1, 1, 0, 0, 0}, {0.0, 0.5, -0.25, 9.0, 9.0, 9.0}},
          {3, {0, 2, 0, 1, 0, 2}, {4.0, 3.0, 0.0, 0.0, 0.0, -2.0}},
          {5, {2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1}}};
}

TEST_F(FrontalSolver, AgreesWithTheDenseSolve) {
  struct Case {
    int nx, ny;
    bool restrained;
  };
  for (const Case cs : {Case{1, 1, false}, Case{2, 1, true}, Case{3, 2, true}, Case{2, 3, false}}) {
    model(cs.nx, cs.ny, cs.restrained ? some_restraints() : std::vector<Restraint>{}, 11 + cs.nx * 7 + cs.ny);
    const auto& c = CAPCTRL;
    const auto& S = PLATESTORE;
    std::vector<int> elnod0(S.ELNOD.data(), S.ELNOD.data() + S.ELNOD.size());
    ASSERT_EQ(solve(), 0);
    EXPECT_TRUE(std::equal(elnod0.begin(), elnod0.end(), S.ELNOD.data()));

    // Reference: prescribed (code 1) variables moved to the right-hand side.
    Eigen::MatrixXd K;
    Eigen::VectorXd f;
    assemble(K, f);
    const int n = 6 * c.NPOIN;
    std::vector<int> code(n, 0);
    Eigen::VectorXd u = Eigen::VectorXd::Zero(n), fixval = Eigen::VectorXd::Zero(n);
    std::vector<char> restrained(n, 0);
    for (int i = 1; i <= c.NVFIX; ++i)
      for (int k = 1; k <= 6; ++k) {
        const int v = (S.FIXNOD(i) - 1) * 6 + k - 1;
        code[v] = S.FIXCOD(k, i), fixval(v) = S.FIXVAL(k, i), restrained[v] = 1;
      }
    std::vector<int> freev, presc;
    for (int v = 0; v < n; ++v) (code[v] == 1 ? presc : freev).push_back(v);
    for (int v : presc) u(v) = fixval(v);
    Eigen::MatrixXd KFF(freev.size(), freev.size());
    Eigen::VectorXd rhs(freev.size());
    for (std::size_t a = 0; a < freev.size(); ++a) {
      rhs(a) = f(freev[a]);
      for (int v : presc) rhs(a) -= K(freev[a], v) * u(v);
      for (std::size_t b = 0; b < freev.size(); ++b) KFF(a, b) = K(freev[a], freev[b]);
    }
    const Eigen::VectorXd uF = KFF.ldlt().solve(rhs);
    for (std::size_t a = 0; a < freev.size(); ++a) u(freev[a]) = uF(a);
    const Eigen::VectorXd R = K * u - f;
    const double scale = u.cwiseAbs().maxCoeff();
    for (int v = 0; v < n; ++v) {
      const double got = S.DSDIS(v % 6 + 1, v / 6 + 1), g = S.GLVEC(v % 6 + 1, v / 6 + 1);
      EXPECT_NEAR(got, u(v), 1e-10 * scale) << "variable " << v + 1;
      if (code[v] == 1) {
        EXPECT_EQ(got, fixval(v));  // exactly the prescribed value
        EXPECT_NEAR(g, R(v), 1e-9 * (std::abs(R(v)) + f.cwiseAbs().maxCoeff()));
      } else if (code[v] == 2) {
        EXPECT_NEAR(g, got * fixval(v), 1e-10 * scale * std::abs(fixval(v)));
      } else {
        EXPECT_EQ(g, restrained[v] ? fixval(v) : 0.0);
      }
    }
    // A second call gives the same numbers to the bit.
    std::vector<double> d1(S.DSDIS.data(), S.DSDIS.data() + S.DSDIS.size());
    std::vector<double> g1(S.GLVEC.data(), S.GLVEC.data() + S.GLVEC.size());
    ASSERT_EQ(solve(), 0);
    EXPECT_TRUE(std::equal(d1.begin(), d1.end(), S.DSDIS.data()));
    EXPECT_TRUE(std::equal(g1.begin(), g1.end(), S.GLVEC.data()));
  }
}

TEST_F(FrontalSolver, TheFileStoreGivesTheSameBitsAsTheMemoryStore) {
  model(3, 2, some_restraints(), 5);
  ASSERT_EQ(solve(), 0);
  const auto& S = PLATESTORE;
  std::vector<double> mem(S.DSDIS.data(), S.DSDIS.data() + S.DSDIS.size());
  FRONT_MEMORY_LIMIT = 0;  // every equation to "fort2"
  ASSERT_EQ(solve(), 0);
  EXPECT_TRUE(std::equal(mem.begin(), mem.end(), S.DSDIS.data()));
  EXPECT_TRUE(exists("fort2"));
  EXPECT_GT(std::filesystem::file_size("fort2"), 0u);
}

// The frontal elimination written out plainly: every front entry of every
// pivot row updated, zeros included, the rows kept whole. The solver skips
// the zero entries of a pivot row and keeps its rows packed; it must give
// these bits exactly. Returns the displacements and the global vector by
// variable, or at a zero pivot empty vectors and the pivot's variable.
struct Literal {
  std::vector<double> d, g;
  int zero_pivot = 0;
};
Literal literal_frontsol() {
  const auto& c = CAPCTRL;
  const auto& S = PLATESTORE;
  const int CAP = c.FRONTCAP, nvar = 6 * c.NPOIN;
  Literal out;
  out.d.assign(nvar + 1, 0.0);
  out.g.assign(nvar + 1, 0.0);
  for (int n = 1; n <= c.NPOIN; ++n)
    for (int k = 1; k <= 6; ++k) out.d[(n - 1) * 6 + k] = S.DSDIS(k, n);
  std::vector<int> fixc(nvar + 1, 0);
  for (int i = 1; i <= c.NVFIX; ++i)
    for (int k = 1; k <= 6; ++k) {
      const int v = (S.FIXNOD(i) - 1) * 6 + k;
      out.g[v] = S.FIXVAL(k, i);
      fixc[v] = S.FIXCOD(k, i);
    }
  // Last appearances, on a copy of the connectivity.
  std::vector<int> elnod(S.ELNOD.data(), S.ELNOD.data() + S.ELNOD.size());
  PlateInt2 EL(elnod.data(), {Dim{1, 8}, Dim{1, c.NELEM}});
  mark_last_appearances(EL, 8, c.NELEM, c.NPOIN);
  std::vector<std::vector<double>> a(CAP + 1, std::vector<double>(CAP + 1, 0.0));  // a[r][q], r <= q
  std::vector<double> rhs(CAP + 1, 0.0), val(CAP + 1, 0.0);
  std::vector<int> fvar(CAP + 1, 0);
  struct Eq {
    std::vector<double> row;
    double b;
    int p, v;
  };
  std::vector<Eq> eqs;
  const auto A = [&a](int r, int q) -> double& { return r <= q ? a[r][q] : a[q][r]; };
  int cur = 0;
  for (int e = 1; e <= c.NELEM; ++e) {
    int var[49], dest[49];
    for (int i = 1; i <= 48; ++i) {
      const int m = EL((i - 1) / 6 + 1, e);
      var[i] = (m < 0 ? -1 : 1) * ((std::abs(m) - 1) * 6 + (i - 1) % 6 + 1);
      int p = 0;
      for (int q = 1; q <= cur && !p; ++q)
        if (fvar[q] == std::abs(var[i])) p = q;
      for (int q = 1; q <= CAP && !p; ++q)
        if (fvar[q] == 0) fvar[p = q] = std::abs(var[i]), cur = std::max(cur, q);
      dest[i] = p;
    }
    for (int i = 1; i <= 48; ++i) {
      rhs[dest[i]] += S.ELVEC(i, e);
      for (int j = 1; j <= i; ++j) A(dest[i], dest[j]) += S.ELSTF(j, i, e);
    }
    for (int i = 1; i <= 48; ++i) {
      if (var[i] >= 0) continue;
      const int v = -var[i];
      int p = 0;
      for (int q = 1; q <= cur && !p; ++q)
        if (fvar[q] == v) p = q;
      if (!p) continue;
      std::vector<double> row(CAP + 1, 0.0);
      for (int q = 1; q <= CAP; ++q) row[q] = A(p, q), A(p, q) = 0.0;
      const double b = rhs[p], pivot = row[p];
      rhs[p] = 0.0;
      eqs.push_back({row, b, p, v});
      if (!(pivot > 0.0 || pivot < 0.0)) return {{}, {}, v};
      row[p] = 0.0;
      if (fixc[v] == 1) {
        for (int q = 1; q <= cur; ++q) rhs[q] -= row[q] * out.g[v];
      } else {
        for (int q = 1; q <= cur; ++q) {
          rhs[q] -= b * row[q] / pivot;
          if (std::abs(row[q]) < sp(1.0e-30f)) continue;
          for (int r = 1; r <= q; ++r) a[r][q] -= row[q] * row[r] / pivot;
        }
      }
      fvar[p] = 0;
      while (cur > 0 && fvar[cur] == 0) --cur;
    }
  }
  for (auto it = eqs.rbegin(); it != eqs.rend(); ++it) {
    const int p = it->p, v = it->v;
    double s = it->b;
    if (fixc[v] == 1) {
      val[p] = out.g[v];
      for (int q = 1; q <= CAP; ++q) s -= it->row[q] * val[q];
      out.g[v] = -s;
      out.d[v] = val[p];
    } else {
      for (int q = 1; q <= CAP; ++q) s -= (q == p ? 0.0 : it->row[q]) * val[q];
      val[p] = s / it->row[p];
      out.d[v] = val[p];
      if (fixc[v] == 2) out.g[v] = val[p] * out.g[v];
    }
  }
  return out;
}

// The same double to the bit, -0 and +0 apart; any two NaNs agree, as
// which NaN's sign survives a product of two NaNs is the compiler's choice.
bool same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Meshes whose pivot rows are mostly zeros (uncoupled components) and dense
// ones, with restraints, both stores, and an element entry that is not
// finite: the solver's numbers are the plain elimination's to the bit.
TEST_F(FrontalSolver, SkippingZeroEntriesGivesThePlainEliminationsBits) {
  struct Case {
    const char* what;
    int nx, ny;
    bool blocks, restrained;
    std::size_t limit;  // the memory store's limit (0: every equation to the file)
    double odd;         // put into one off-diagonal pair of element 1 (0: none)
    int i, j;           // at local variables i and j
    double load;        // the last element's load on its last variable, eliminated last (0: none)
    double fixed;       // the prescribed value of node 1's u, restrained (code 1) (0: as listed)
  };
  const std::size_t mem = std::size_t{256} << 20;
  // Local variable 1 is u of a restrained node, 9 is w of a free one: the
  // NaN reaches every value through the right-hand side, no pivot. 7 and 21
  // are u and w of two free nodes: the infinity reaches a pivot. 7 and 10
  // are u and a slope of one node: infinity times the zeros of the other
  // rows of the infinite entry's column is not a number there, which ends
  // the plain elimination at a later pivot; an update of the nonzero rows
  // alone would carry on.
  // An infinite load on the variable eliminated last, or an infinite
  // prescribed value, makes one front value infinite in the
  // back-substitution while the others stay finite: a zero coefficient
  // against it must give NaN there, as in the plain sums.
  const Case cases[] = {
      {"uncoupled, free", 3, 2, true, false, mem, 0.0, 0, 0, 0.0, 0.0},
      {"uncoupled, restrained", 4, 3, true, true, mem, 0.0, 0, 0, 0.0, 0.0},
      {"uncoupled, file store", 3, 3, true, true, 0, 0.0, 0, 0, 0.0, 0.0},
      {"dense, restrained", 2, 3, false, true, mem, 0.0, 0, 0, 0.0, 0.0},
      {"uncoupled, a NaN entry in a restrained row", 3, 2, true, true, mem, std::nan(""), 1, 9, 0.0, 0.0},
      {"uncoupled, an infinite entry between free variables", 3, 2, true, true, mem, HUGE_VAL, 7, 21, 0.0, 0.0},
      {"uncoupled, an infinite load eliminated last", 3, 2, true, true, mem, 0.0, 0, 0, HUGE_VAL, 0.0},
      {"uncoupled, an infinite prescribed value", 3, 2, true, true, mem, 0.0, 0, 0, 0.0, HUGE_VAL},
      {"uncoupled, an infinite entry whose column holds rows without entries", 2, 1, true, true, mem, HUGE_VAL,
       7, 10, 0.0, 0.0},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    release_plate_storage();
    model(cs.nx, cs.ny, cs.restrained ? some_restraints() : std::vector<Restraint>{}, 21, 0, {}, cs.blocks);
    auto& S = PLATESTORE;
    if (cs.odd != 0.0) S.ELSTF(cs.i, cs.j, 1) = S.ELSTF(cs.j, cs.i, 1) = cs.odd;
    if (cs.load != 0.0) S.ELVEC(48, CAPCTRL.NELEM) = cs.load;
    if (cs.fixed != 0.0) S.FIXVAL(1, 1) = cs.fixed;
    const Literal want = literal_frontsol();
    FRONT_MEMORY_LIMIT = cs.limit;
    const int code = solve();
    if (want.zero_pivot > 0) {
      EXPECT_EQ(code, CODE_INPUT_REFUSED);
      const std::string why(RUNSTATE.ERRMSG.trimmed());
      EXPECT_NE(why.find("zero pivot for variable " + std::to_string(want.zero_pivot) + " "), std::string::npos)
          << why;
      continue;
    }
    ASSERT_EQ(code, 0);
    int differ = 0;
    for (int v = 1; v <= 6 * CAPCTRL.NPOIN; ++v) {
      const int n = (v - 1) / 6 + 1, k = (v - 1) % 6 + 1;
      differ += !same(S.DSDIS(k, n), want.d[v]) || !same(S.GLVEC(k, n), want.g[v]);
    }
    EXPECT_EQ(differ, 0) << "variables whose bits differ";
  }
}

TEST_F(FrontalSolver, RenumberingTheNodesChangesNoNodesValues) {
  model(2, 2, some_restraints(), 3);
  ASSERT_EQ(solve(), 0);
  const int npoin = CAPCTRL.NPOIN;
  std::vector<std::array<double, 6>> before(npoin + 1);
  for (int n = 1; n <= npoin; ++n)
    for (int k = 1; k <= 6; ++k) before[n][k - 1] = PLATESTORE.DSDIS(k, n);
  std::vector<int> perm(npoin + 1);
  std::iota(perm.begin(), perm.end(), 0);
  std::reverse(perm.begin() + 1, perm.end());
  release_plate_storage();
  model(2, 2, some_restraints(), 3, 0, perm);
  ASSERT_EQ(solve(), 0);
  for (int n = 1; n <= npoin; ++n)
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(PLATESTORE.DSDIS(k, perm[n]), before[n][k - 1], 1e-10);
}

TEST_F(FrontalSolver, ANodeInNoElementKeepsItsValues) {
  model(1, 1, {}, 9, 1);
  const int lone = CAPCTRL.NPOIN;
  for (int k = 1; k <= 6; ++k) PLATESTORE.DSDIS(k, lone) = 7.0;
  ASSERT_EQ(solve(), 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(PLATESTORE.DSDIS(k, lone), 7.0);
}

TEST_F(FrontalSolver, AZeroPivotEndsTheRunWithItsVariable) {
  model(1, 1, {}, 2);
  auto& S = PLATESTORE;
  // Variable 3 of node 1 (local variable 3) gets no stiffness at all.
  for (int j = 1; j <= 48; ++j) S.ELSTF(3, j, 1) = S.ELSTF(j, 3, 1) = 0.0;
  EXPECT_EQ(solve(), CODE_INPUT_REFUSED);
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("zero pivot for variable 3 (node 1, component 3)"),
            std::string_view::npos)
      << RUNSTATE.ERRMSG.trimmed();
  seqio::close(PLATELIST);
  const auto lines = read_lines("list.out");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    3 OF VALUE      0.000000E+00");
  // The connectivity is restored all the same.
  for (int j = 1; j <= 8; ++j) EXPECT_GT(S.ELNOD(j, 1), 0);
}

TEST(LastAppearances, OnePassEqualsTheLiteralScan) {
  std::mt19937 gen(1);
  for (int trial = 0; trial < 50; ++trial) {
    const int nnode = 8, nelem = 1 + trial % 7, npoin = 3 + trial % 13;
    std::vector<int> store(static_cast<std::size_t>(nnode) * nelem);
    PlateInt2 ELNOD(store.data(), {Dim{1, nnode}, Dim{1, nelem}});
    std::uniform_int_distribution<int> node(1, npoin);
    for (int& v : store) v = node(gen);
    std::vector<int> literal = store;
    // The literal scan: for each node, the last (element, local node) holding it.
    for (int n = 1; n <= npoin; ++n) {
      int last = -1;
      for (int e = 1; e <= nelem; ++e)
        for (int j = 1; j <= nnode; ++j)
          if (std::abs(literal[(e - 1) * nnode + j - 1]) == n) last = (e - 1) * nnode + j - 1;
      if (last >= 0) literal[last] = -n;
    }
    mark_last_appearances(ELNOD, nnode, nelem, npoin);
    EXPECT_EQ(store, literal) << trial;
  }
}

}  // namespace
}  // namespace klova
