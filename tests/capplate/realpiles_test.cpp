// realpiles_test.cpp - the plate cap on the engine's own single-pile
// analyses: plate mode 2 writes the deck of a group of vertical piles in
// soft clay, an analysis mode analyses it on the piles; a pile reaching
// below the deepest layer ends the plate analysis with its code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capplate/capelfor.hpp"
#include "capplate/capfem.hpp"
#include "capplate/capplate.hpp"
#include "capplate/capsprings.hpp"
#include "capplate/element.hpp"
#include "capplate/platesink.hpp"
#include "capplate/slabnames.hpp"
#include "group/group_fixture.hpp"
#include "group/pilehead.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"

namespace klova {
namespace {

std::vector<Vec6> g_head_forces;  // the piles' forces at the converged heads of the last step

// At a converged step: every head's displacement in group axes and the
// pile's forces there.
void head_forces() {
  const auto& S = PLATESTORE;
  const auto& c = CAPCTRL;
  const auto& T = TPILE();
  g_head_forces.clear();
  for (int h = 1; h <= c.NCTSTI; ++h) {
    const int e = S.CTELM(h);
    for (int a = 1; a <= c.NNODE; ++a)
      PLATEWK.ELXY(1, a) = S.XYNOD(1, S.ELNOD(a, e)), PLATEWK.ELXY(2, a) = S.XYNOD(2, S.ELNOD(a, e));
    HeadRows B;
    int rows_code = 0;
    ASSERT_TRUE(head_displacement_rows(e, S.CTSTXY(1, h), S.CTSTXY(2, h), B, rows_code));
    Vec6 d, g, F;
    for (int i = 1; i <= 6; ++i)
      for (int a = 1; a <= c.NNODE; ++a)
        for (int j = 1; j <= 6; ++j) d(i) += B(i, 6 * (a - 1) + j) * S.ASDIS(j, S.ELNOD(a, e));
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) g(i) += T(j, i) * d(j);
    int code = 0;
    PILEHEAD(h, F, g, code);
    EXPECT_EQ(code, 0);
    g_head_forces.push_back(F);
  }
}

void quiet(std::string_view) {}

class RealPiles : public grouptest::GroupModel {
 protected:
  void SetUp() override {
    GroupModel::SetUp();
    home_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "klova-plate-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    FILENAMES.INPFILE = "model.inp";
    ANLFLAGS.NDIM = 3;
    RUNSTATE = RUNSTATE_t{};
    set_plate_error_sink(&quiet);
    testhooks::plate_step_hook(&head_forces);
    seqio::open(SUMFILE, "sum.out");
    seqio::open(STATFILE, "stat.out");  // every plate analysis writes its status line
  }
  void TearDown() override {
    seqio::close(SUMFILE);
    seqio::close(STATFILE);
    testhooks::plate_step_hook(nullptr);
    set_plate_error_sink(nullptr);
    release_plate_storage();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
    RUNSTATE = RUNSTATE_t{};
    GroupModel::TearDown();
  }
  // A cap 120 long (Y) and 40 wide (Z) over the heads at Y = 30, 60, 90,
  // stiff as a rigid cap.
  static void cap() {
    auto& G = GRPDATA;
    G.CAPLENGTH = 120.0, G.CAPWIDTH = G.CAPWIDIN = 40.0, G.CAPTHICK = 30.0;
    G.PLATEY = 60.0, G.PLATEZ = 0.0, G.PLATENY = 6, G.PLATENZ = 2;
    G.PLATEMAT1 = 3.0e10, G.PLATEMAT2 = 0.2;
    G.DLFAC = 1.0, G.DLFMIN = 0.01, G.MAXITCAP = 50, G.TOLCAP = 1.0e-5;
  }
  // Three vertical piles 400 long in soft clay under the cap.
  static void three_piles() {
    soft_clay(2000.0);
    beam(1, 40, 400.0, 12.0, 1.0e10);
    axial_curve(2.0e5, 3);
    torque_curve(3.0e8, 3);
    vertical_piles({1, 1, 1});
    cap();
  }
  // Mode 2 writes the deck for `load`, then an analysis mode analyses it.
  int analyse(const Vec6& load) {
    int code = 0;
    GRPDATA.IPLATE = 2;
    CAPPLATE(load, code);
    if (code != 0) return code;
    GRPDATA.IPLATE = 1;
    Vec6 other;  // the solve's load: not the plate's
    CAPPLATE(other, code);
    return code;
  }
  std::filesystem::path home_, dir_;
};

TEST_F(RealPiles, AStiffCapOnThreePilesCarriesTheDecksLoad) {
  three_piles();
  Vec6 load;
  load(1) = 60000.0;  // along the piles, at the origin: the end of the cap, beside pile 1
  ASSERT_EQ(analyse(load), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(g_head_forces.size(), 3u);
  // The piles' forces balance the load: no force and no moment about Z
  // (heads at X = 0, Y = 30 i) at the origin, to the plate's tolerance.
  double fx = 0.0, mz = 0.0;
  for (std::size_t i = 0; i < g_head_forces.size(); ++i) {
    const Vec6& F = g_head_forces[i];
    fx += F(1);
    mz += F(6) - 30.0 * static_cast<double>(i + 1) * F(1);
  }
  EXPECT_NEAR(fx, -60000.0, 60.0);
  EXPECT_NEAR(mz, 0.0, 1.0e-3 * 60000.0 * 120.0);
  // The pile nearest the load takes the most.
  EXPECT_LT(g_head_forces[0](1), g_head_forces[1](1));
  EXPECT_LT(g_head_forces[1](1), g_head_forces[2](1));
  const std::string trace = [&] {
    std::string name = plate_file_names()[5];
    std::ifstream f(name);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  std::size_t dd2 = 0;
  for (std::size_t at = 0; (at = trace.find("DD2  ", at)) != std::string::npos; ++at) ++dd2;
  EXPECT_GE(dd2, 3u);
}

TEST_F(RealPiles, ThePlateFilesAreTheSameOnOneAndEightThreads) {
  three_piles();
  Vec6 load;
  load(1) = 30000.0, load(2) = 500.0, load(6) = 2.0e4;
  const auto files = plate_file_names();
  std::vector<std::string> first;
  for (int threads : {1, 8}) {
    omp_set_num_threads(threads);
    RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = threads;
    ASSERT_EQ(analyse(load), 0) << RUNSTATE.ERRMSG.trimmed();
    std::vector<std::string> texts;
    for (int k : {2, 3, 4, 5}) {
      std::ifstream f(files[k]);
      texts.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    if (first.empty()) {
      first = texts;
      continue;
    }
    for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(texts[k], first[k]) << files[k + 2];
  }
}

// At a converged step: the largest force and moment of the residual of the
// nonlinear equations at the converged displacements (element forces, the
// piles' head forces and the loads, assembled at the nodes).
double g_residual_force = 0.0, g_residual_moment = 0.0;
std::vector<int> g_iterations;
void residual_at_converged() {
  auto& S = PLATESTORE;
  auto& c = CAPCTRL;
  g_iterations.push_back(c.ITER);
  const int N = 6 * c.NPOIN;
  std::vector<double> tsdis(S.TSDIS.data(), S.TSDIS.data() + N);
  std::fill(S.TSDIS.data(), S.TSDIS.data() + N, 0.0);
  std::fill(S.ELVEC.data(), S.ELVEC.data() + c.NEVAB * c.NELEM, 0.0);
  int code = 0;
  CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
           S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
  CAPELFOR(S.XYNOD, S.ELVEC, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.CLODXY, S.NLNOD, S.DLELM, S.CLELM,
           S.ELCOD, S.ELNOD, code);
  EXPECT_EQ(code, 0);
  std::fill(S.GLVEC.data(), S.GLVEC.data() + N, 0.0);
  ELASSEMB(S.ELVEC, S.GLVEC, S.ELNOD);
  for (int p = 1; p <= c.NPOIN; ++p)
    for (int k = 1; k <= 6; ++k) {
      double& worst = k <= 3 ? g_residual_force : g_residual_moment;
      worst = std::max(worst, std::abs(S.GLVEC(k, p)));
    }
  std::copy(tsdis.begin(), tsdis.end(), S.TSDIS.data());
}

TEST_F(RealPiles, AThinCapWithHeadsInsideElementsSolvesItsNonlinearEquations) {
  // A cap 6 thick on the three piles, the heads inside elements (the mesh
  // moved by 1 along Y), loaded along the piles and across them: every
  // step converges, and at every converged step the nodal residual of the
  // nonlinear equations is a small part of the load.
  three_piles();
  auto& G = GRPDATA;
  G.CAPTHICK = 6.0, G.PLATEMAT1 = 3.0e6, G.PLATEY = 59.0, G.DLFAC = 0.5;
  testhooks::plate_step_hook(&residual_at_converged);
  for (const int ny : {6, 12}) {
    SCOPED_TRACE("elements along Y: " + std::to_string(ny));
    G.PLATENY = ny, G.PLATENZ = ny / 3;
    g_residual_force = g_residual_moment = 0.0;
    g_iterations.clear();
    Vec6 load;
    load(1) = 60000.0, load(2) = 3000.0, load(3) = 2000.0;
    ASSERT_EQ(analyse(load), 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(CAPCTRL.KSHORT, 0);
    ASSERT_EQ(g_iterations.size(), 2u);  // load factors 0.5 and 1
    EXPECT_LT(g_residual_force, 1.0e-6 * 60000.0);
    EXPECT_LT(g_residual_moment, 1.0e-6 * 60000.0 * 120.0);
    std::cout << "[ info ] " << ny << " by " << ny / 3 << " elements: iterations per step " << g_iterations[0]
              << " " << g_iterations[1] << "; largest residual force " << g_residual_force << ", moment "
              << g_residual_moment << "\n";
  }
}

TEST_F(RealPiles, APileBelowTheDeepestLayerEndsThePlateAnalysisWithItsCode) {
  failing_layers();
  axial_curve(2.0e5, 3);
  torque_curve(3.0e8, 3);
  vertical_piles({1, 1, 3});  // pile 3 reaches below the deepest layer
  cap();
  Vec6 load;
  load(1) = 1000.0;
  const int code = analyse(load);
  EXPECT_EQ(code, 3) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_TRUE(std::filesystem::exists(plate_file_names()[2]));  // the listing written so far
  EXPECT_EQ(PLATESTORE.reals.size(), 0u);
}

}  // namespace
}  // namespace klova
