// frontsol_test.cpp - the frontal solver against a dense reference solve of
// the assembled system, on written meshes with random positive definite
// element matrices, restraint codes 0, 1 and 2, both equation stores.
#include "capplate/frontsol.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "capplate/capmodwr.hpp"
#include "capplate/plateunits.hpp"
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
  // and random element vectors; `perm` renumbers the nodes (new = perm[old]).
  void model(int nx, int ny, const std::vector<Restraint>& fix, unsigned seed, int extra = 0,
             std::vector<int> perm = {}) {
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
      const Eigen::MatrixXd K = B * B.transpose() + 2.0 * Eigen::MatrixXd::Identity(48, 48);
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
