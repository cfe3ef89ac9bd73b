// llp_fixture.hpp - a one-pile model for the tests of the lateral pile
// analyses: an elastic subgrade layer (soil code 12) whose springs are the
// straight line k y (no limit) or a line cut at a limiting pressure, a pile
// property of one constant section, the pile set up by the node set-up, and
// the results report and runtime log captured in temporary files.
//
// The pile head lies 1 length unit below the ground surface (X = 0), so the
// head node has a spring like every other node: with the straight line the
// soil modulus is the same constant k at every node, the setting of the
// closed-form solutions for a long pile on an elastic foundation.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/matvec.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/llpiter.hpp"
#include "pile/node.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova::llptest {

inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// What a plane analysis returned; V and M start at the sentinel so that an
// untouched output shows.
struct Plane {
  double V, M;
  int code;
};
// The same for a space analysis.
struct Space {
  double Vy, Vz, Mz, My;
  int code;
};
inline constexpr double kUntouched = -12345.0;

class LlpModel : public ::testing::Test {
 protected:
  static constexpr double kHead = 1.0;  // head depth below the ground surface

  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    reset_blocks();
    GRPSCAL.IUNSYS = 2;
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
    GRPDATA.MAXITLLP = 100;
    GRPDATA.TOLLLP = 1.0e-12;
    RUNOPTS.BENDRF = 1.0;
    RUNOPTS.SHEARRF = 1.0;
    ANLFLAGS.NDIM = 2;
    const std::string stem = ::testing::TempDir() + "klova_llp_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int u : {RESFILE, RUNLOG}) {
      paths_.push_back(stem + "_" + std::to_string(u) + ".txt");
      seqio::open(u, paths_.back());
    }
  }
  void TearDown() override {
    for (int u : {RESFILE, RUNLOG}) seqio::close(u);
    for (const std::string& p : paths_) std::remove(p.c_str());
    (void)seqio::take_write_error();
    int code = 0;
    FREEWRK(code);
  }

  // Closes unit u (RESFILE or RUNLOG) and returns what was written to it.
  std::vector<std::string> lines_of(int u) {
    seqio::close(u);
    return file_lines(paths_[u == RESFILE ? 0 : 1]);
  }

  // One elastic subgrade layer from X = 0 to 1000: springs p = kpy b y, cut
  // at st b when st > 0 (kpy force / length^3, st force / length^2).
  static void subgrade(double kpy, double st = 0.0) {
    auto& S = SOILLAYR;
    S.XT(1) = 0.0;
    S.XB(1) = 1000.0;
    S.KSOIL(1) = 12;
    for (int k = 1; k <= 2; ++k) {
      S.XSTRGTH(k) = k == 1 ? 0.0 : 1000.0;
      S.XUNITWT(k) = S.XSTRGTH(k);
      S.UNITWT(k) = 10.0;
      S.COHPRF(k) = st;
      S.KPYPRF(k) = kpy;
    }
    S.NLAYER = 1;
    S.NPTSTR = 2;
    S.NPTUWT = 2;
  }

  // Property 1: n increments over the length L, one constant section with
  // the rigidity EI about both axes, diameter b, area A and second moment I.
  static void property(int n, double L, double EI, double b = 1.0, double A = 1.0, double I = 1.0) {
    auto& P = PILESECT;
    P.NINC(1) = n;
    P.PLEN(1) = L;
    P.NSECT(1) = 1;
    P.XTOP(1, 1) = 0.0;
    P.XBOT(1, 1) = L;
    P.XTOP(1, 2) = static_cast<double>(1.2f) * L;
    P.EIZTOP(1, 1) = P.EIZBOT(1, 1) = EI;
    P.EIYTOP(1, 1) = P.EIYBOT(1, 1) = EI;
    P.DIAMTOP(1, 1) = P.DIAMBOT(1, 1) = b;
    P.AREATOP(1, 1) = P.AREABOT(1, 1) = A;
    P.IZTOP(1, 1) = P.IZBOT(1, 1) = I;
    P.IYTOP(1, 1) = P.IYBOT(1, 1) = I;
    P.EIZTOP(1, 2) = EI;
    P.EIYTOP(1, 2) = EI;
    PROPIN.NPROPIN = 1;
  }

  // Pile 1 of property 1, head kHead below the ground surface, head
  // connection conn (both axes) with the rotational spring S.
  static void pile(int conn, double S = 0.0) {
    auto& A = PILEARR;
    A.IPILEPROP(1) = 1;
    A.XHEAD(1) = A.XHEADP(1) = kHead;
    A.GROUNDREL(1) = -kHead;
    A.PMULT(1) = A.YMULT(1) = 1.0;
    A.PMULTZ(1) = A.YMULTZ(1) = 1.0;
    A.ICONNZ(1) = A.ICONNY(1) = conn;
    A.SPRINGZ(1) = A.SPRINGY(1) = S;
    A.NPILEROW(1) = 1.0;
    A.BETA(1) = std::numbers::pi / 2.0;  // a vertical space pile
    GRPSCAL.NGROUP = 1;
  }

  // The model preparation and the node set-up of pile 1.
  static void nodes() {
    int code = 0;
    prepare_node_constants(code);
    ASSERT_EQ(code, 0);
    int one = 1;
    if (ANLFLAGS.NDIM == 3)
      NODE(one, code);
    else
      NODE2D(one, code);
    ASSERT_EQ(code, 0);
  }

  // LLPITER2D of pile 1 under the axial force P; T the identity, the axial
  // head displacement u, no axial profile.
  static Plane plane(double yT, double thT, double P = 0.0, double u = 0.0) {
    Plane r{kUntouched, kUntouched, 0};
    Vec3 uloc{};
    uloc(1) = u;
    uloc(2) = yT;
    uloc(3) = thT;
    Mat3 T{};
    for (int i = 1; i <= 3; ++i) T(i, i) = 1.0;
    WPtReal dprof{}, fprof{};
    LLPITER2D(1, yT, thT, P, r.V, r.M, r.code, uloc, T, dprof, fprof);
    return r;
  }

  // LLPITER of pile 1; T the identity, uloc from the arguments.
  static Space space(double yT, double thY, double zT, double thZ, double P = 0.0, double Tq = 0.0,
                     double u = 0.0, double twist = 0.0) {
    Space r{kUntouched, kUntouched, kUntouched, kUntouched, 0};
    Vec6 uloc{};
    uloc(1) = u;
    uloc(2) = yT;
    uloc(3) = zT;
    uloc(4) = twist;
    uloc(5) = thZ;
    uloc(6) = -thY;
    Mat6 T{};
    for (int i = 1; i <= 6; ++i) T(i, i) = 1.0;
    WPtReal dprof{}, fprof{};
    LLPITER(1, yT, thY, zT, thZ, P, Tq, r.Vy, r.Vz, r.Mz, r.My, r.code, uloc, T, dprof, fprof);
    return r;
  }

  // Along-pile result q (nodetab.hpp columns) of node j after a result pass.
  static double node_result(int j, int q) { return WRKARR.NODERES(1, j + 3, q); }

  std::vector<std::string> paths_;
};

}  // namespace klova::llptest
