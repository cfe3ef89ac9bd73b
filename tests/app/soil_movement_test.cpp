// Soil movement as a user meets it through the klova command: a movement
// acts along its own direction. A plane model and its mirror image give
// mirrored answers, with the movement of the soil-movement profile or of
// soil-movement rows of a case, with the reduction factors as entered and
// estimated; one pile as a plane and as a space model gives the same answer,
// and the space model turned about the vertical axis turns its answer; a
// pile pushed across the soil's movement matches a beam on springs that
// react to the vector difference of the pile's and the soil's deflection;
// the face of an embedded cap is dragged along by soil moving past it and
// holds back a cap that runs ahead of the soil.
//
// The models are small (one to three piles of 10 to 40 increments), so each
// run takes a fraction of a second of engine time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

// The cap displacements of every solve of a results report, in report
// order: (vertical, Y, rotation about Z) in a plane model; (vertical, Y, Z,
// rotation about X, Y, Z) in space.
using CapDisp = std::vector<double>;

// The numbers of a report line, up to the first word that is not one.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<double>(in), std::istream_iterator<double>()};
}

std::vector<CapDisp> cap_displacements(const std::vector<std::string>& res, const bool space) {
  std::vector<CapDisp> out;
  for (std::size_t i = 0; i < res.size(); ++i) {
    if (res[i] != "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *") continue;
    if (!space && i + 2 < res.size()) {
      out.push_back(numbers(res[i + 2]));
    } else if (space && i + 7 < res.size()) {
      CapDisp d = numbers(res[i + 4]);
      const CapDisp r = numbers(res[i + 7]);
      d.insert(d.end(), r.begin(), r.end());
      out.push_back(d);
    }
  }
  return out;
}

// One load case of the models below: the cap load along Y and Z (lb) and
// the factors of the case's soil-movement row on the movement set along Y
// and along Z (0: no row).
struct Case {
  double fy = 0.0, fz = 0.0;
  double my = 0.0, mz = 0.0;
};

// print: the case prints its along-pile tables with the deflections along
// y and z and the three soil reaction columns.
std::string case_text(const Case& c, const int n, const double fx, const int piles,
                      const bool print = false) {
  char load[160];
  std::snprintf(load, sizeof load, "%.1f %.4f 0.0 %.4f 0.0 0.0 0.0 0.0 0.0\n", fx, c.fy, c.fz);
  std::string t = "0 0 0 1 1 100 100\n1.0E-6 1.0E-6 1.0 0.01\nCASE " + std::to_string(n) + "\n";
  t += std::string("1 0 0 0 0 0 0 0\n") + (print ? "1" : "0") + " 1 1.0 0 0.0 0.0 0 0 0 0 0\n0\n";
  t += print ? "0 1 1 0 0 0 0 0 0 0 0 0 0 0 1 1 1 0 0 0 0 0 0 0 0\n1\n"
             : "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n1\n";
  t += load;
  t += "0\n0\n0\n0 0 0 0 0 0 0 0\n";
  if (c.my != 0.0 || c.mz != 0.0) {
    char row[120];
    // Piles 1 to `piles`, in global axes: set 1 along Y and along Z times the factors.
    std::snprintf(row, sizeof row, "1\n1 0 1 %d 1 1 %.12f 1 %.12f\n", piles, c.my, c.mz);
    t += row;
  } else {
    t += "0\n";
  }
  return t;
}

const char* const kPipe =
    "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n";
const char* const kSoftClay =
    "SOIL LAYERS\n1\n1 1\n0.0 60.0\n2 9\n"
    "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
const char* const kTail =
    "USER MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";

// Three plane rows of three piles at Y = -54, 0 and 54 in under 200 kips
// down, in soft clay (the plane soft clay example's group). `profile`: the
// soil-movement profile along Y (in) at the heads, falling to 0 at 15 ft;
// 0 for none. The movement set 1 of the rows is 0.3 in at the heads, 0 at
// 15 ft.
std::string three_rows(const int kredfac, const double profile, const std::vector<Case>& cases) {
  std::string t = "THREE ROWS\nmirror\nCONTROL LINE\n";
  t += "1 2 0 0 0 0 0 " + std::to_string(kredfac) + " 0 0 0 0 0 0 0 1 0 0 1 1 0 " +
       (profile != 0.0 ? "1" : "0") + " 0 0\n";
  t += "PILE CAP\n12.0 10.0 3.0 0.0 0.0 0\nLOAD CASES\n" + std::to_string(cases.size()) + " 0 0 0 0\n";
  for (std::size_t k = 0; k < cases.size(); ++k)
    t += case_text(cases[k], static_cast<int>(k) + 1, 200000.0, 3);
  t +=
      "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n1\n2\n0.0 0.3\n15.0 0.0\n";
  t += "ARRANGEMENT OF PILE GROUPS\n3\n";
  for (const char* y : {"-4.5", "0.0", "4.5"})
    t += "2 3 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 " + std::string(y) + " 0.0 0.0\n";
  t += "PILE PROPERTIES\n1\n1 1\n10 40.0 1\n0.0 40.0 1\n";
  t += kPipe;
  t += kSoftClay;
  t += "AXIAL-CURVE GENERATION LIST\n1\n1\n";
  t += kTail;
  if (profile != 0.0) {
    char p[80];
    std::snprintf(p, sizeof p, "SOIL-MOVEMENT PROFILE\n2\n0.0 %.3f 0.0\n15.0 0.0 0.0\n", profile);
    t += p;
  }
  return t;
}

// One pile, 40 ft in `ninc` increments, fixed to a cap at the origin, its
// head at the ground, no vertical load; each case moves the soil by its row
// (set 1: 0.5 in at the head, 0 at 15 ft below it). Soft clay, or the user
// p-y curve below at every depth (`user`).
std::string one_pile(const bool space, const std::vector<Case>& cases, const bool user, const int ninc,
                     const bool print = false) {
  std::string t = "ONE PILE\nmoving soil\nCONTROL LINE\n";
  t += std::string("1 ") + (space ? "3" : "2") + " 0 0 " + (user ? "1" : "0") +
       " 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n";
  t += "PILE CAP\n6.0 6.0 3.0 0.0 0.0 0\nLOAD CASES\n" + std::to_string(cases.size()) + " 0 0 0 0\n";
  for (std::size_t k = 0; k < cases.size(); ++k)
    t += case_text(cases[k], static_cast<int>(k) + 1, 0.0, 1, print);
  t +=
      "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n1\n2\n0.0 0.5\n15.0 0.0\n";
  t += "ARRANGEMENT OF PILE GROUPS\n1\n";
  const std::string set = user ? "1" : "0";
  if (space)
    t += "2 2 1 " + set + " 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0 90.0 0.0 0.0\n";
  else
    t += "2 1 1 " + set + " 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
  t += "PILE PROPERTIES\n1\n1 1\n" + std::to_string(ninc) + " 40.0 1\n0.0 40.0 1\n";
  t += kPipe;
  t += kSoftClay;
  if (user)
    t += "USER P-Y CURVES\n1\n1 2\n0.0\n4\n0.0 0.0\n60.0 0.02\n100.0 0.2\n150.0 2.0\n"
         "60.0\n4\n0.0 0.0\n60.0 0.02\n100.0 0.2\n150.0 2.0\n";
  t += "AXIAL-CURVE GENERATION LIST\n1\n1\n";
  if (space) t += "TORQUE-CURVE GENERATION LIST\n1\n1\n";
  t += kTail;
  return t;
}

class SoilMovement : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    write_names();
  }

  // Runs klova on `model` in the folder `dir`; the cap displacements of
  // its solves, after checking that it completed (exit 0).
  std::vector<CapDisp> solve(const std::string& dir, const std::string& model, const bool space) {
    fs::create_directory(dir);
    fs::copy_file("Names.dat", dir + "/Names.dat");
    write_file(dir + "/model.inp", model);
    const std::string cmd = "cd '" + dir + "' && OMP_NUM_THREADS=1 '" + KLOVA_BIN + "' > out.txt 2>&1";
    const int ws = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << dir << ": " << read_file(dir + "/out.txt");
    return cap_displacements(read_lines(dir + "/results.out"), space);
  }
};

// a and b agree within `rel` of the larger size in the list `scale`.
void expect_close(const double a, const double b, const double scale, const double rel,
                  const std::string& what) {
  EXPECT_NEAR(a, b, rel * scale) << what;
}

// ---------------------------------------------------------------- the mirror

// The cap solves converge to a relative change of 1e-6; a mirror image
// differs only in the order its piles are summed, which the converged
// answers carry at that level.
constexpr double kMirror = 1.0e-5;

void expect_mirror(const CapDisp& a, const CapDisp& b, const std::string& what) {
  ASSERT_EQ(a.size(), 3u) << what;
  ASSERT_EQ(b.size(), 3u) << what;
  const double sway = std::max(std::fabs(a[1]), std::fabs(b[1]));
  expect_close(a[0], b[0], std::fabs(a[0]), kMirror, what + ": vertical");
  expect_close(a[1], -b[1], sway, kMirror, what + ": sway");
  expect_close(a[2], -b[2], std::max(std::fabs(a[2]), std::fabs(b[2])), kMirror, what + ": rotation");
  EXPECT_GT(sway, 1.0e-3) << what << ": the movement moves the cap";
}

// The soil-movement profile of 0.3 in along +Y and its mirror along -Y, each
// with the 200 kips down alone and with 60 kips against the movement;
// then the same with soil-movement rows of the cases, +0.3 and -0.3 in one
// model. With the entered factors (KREDFAC 0) and the estimated ones (1).
TEST_F(SoilMovement, PlaneGroupAndItsMirrorMoveMirrored) {
  for (const int kredfac : {0, 1}) {
    SCOPED_TRACE("KREDFAC " + std::to_string(kredfac));
    const std::string k = std::to_string(kredfac);
    const std::vector<CapDisp> plus =
        solve("plus" + k, three_rows(kredfac, 0.3, {{0.0, 0.0, 0.0, 0.0}, {-60000.0, 0.0, 0.0, 0.0}}), false);
    const std::vector<CapDisp> minus = solve(
        "minus" + k, three_rows(kredfac, -0.3, {{0.0, 0.0, 0.0, 0.0}, {60000.0, 0.0, 0.0, 0.0}}), false);
    ASSERT_EQ(plus.size(), 2u);
    ASSERT_EQ(minus.size(), 2u);
    expect_mirror(plus[0], minus[0], "profile, vertical load");
    expect_mirror(plus[1], minus[1], "profile, 60 kips against the movement");

    const std::vector<CapDisp> rows = solve("rows" + k,
                                            three_rows(kredfac, 0.0,
                                                       {{0.0, 0.0, 1.0, 0.0},
                                                        {0.0, 0.0, -1.0, 0.0},
                                                        {-60000.0, 0.0, 1.0, 0.0},
                                                        {60000.0, 0.0, -1.0, 0.0}}),
                                            false);
    ASSERT_EQ(rows.size(), 4u);
    expect_mirror(rows[0], rows[1], "rows, vertical load");
    expect_mirror(rows[2], rows[3], "rows, 60 kips against the movement");
    // The profile and the rows of the same movement are one movement.
    for (int i = 0; i < 3; ++i) {
      expect_close(rows[0][i], plus[0][i], std::fabs(plus[0][i]), kMirror,
                   "rows as the profile, vertical load");
      expect_close(rows[2][i], plus[1][i], std::fabs(plus[1][i]), kMirror, "rows as the profile, against");
    }
  }
}

// ---------------------------------------------------------- the embedded cap

// The three rows above with the cap embedded 3 ft (the soil's top and the
// rows' ground line at X = -3 ft): KPASSIVE 1 (the pressure on the face)
// or 2 with group 2.5 `1 2` (the springs over the cap's thickness); the
// profile moves the soil by `profile` at -3 ft, falling to 0 at 15 ft, so
// by 5/6 of it at the heads.
std::string embedded_rows(const int kpassive, const double profile, const std::vector<Case>& cases) {
  std::string t = three_rows(0, profile, cases);
  const auto swap = [&t](const std::string& from, const std::string& to, const std::size_t at = 0) {
    const std::size_t i = t.find(from, at);
    ASSERT_NE(i, std::string::npos) << from;
    t.replace(i, from.size(), to);
  };
  swap("CONTROL LINE\n1 2 0 ", "CONTROL LINE\n1 2 " + std::to_string(kpassive) + " ");
  if (kpassive == 2) swap("PILE CAP\n12.0 10.0 3.0 0.0 0.0 0\n", "PILE CAP\n12.0 10.0 3.0 0.0 0.0 0\n1 2\n");
  for (const char* y : {"-4.5", "0.0", "4.5"})
    swap("0.0 " + std::string(y) + " 0.0 0.0\n", "0.0 " + std::string(y) + " 0.0 -3.0\n",
         t.find("ARRANGEMENT OF PILE GROUPS"));
  swap("SOIL LAYERS\n1\n1 1\n0.0 60.0", "SOIL LAYERS\n1\n1 1\n-3.0 60.0");
  if (profile != 0.0) swap("SOIL-MOVEMENT PROFILE\n2\n0.0 ", "SOIL-MOVEMENT PROFILE\n2\n-3.0 ");
  return t;
}

// The soil moving past the embedded cap drags its face along, as it drags
// the piles: with 200 kips down alone the cap (0.17 to 0.18 in) lags the
// soil at its face (0.25 in), and the face's passive resistance, as a load
// and as springs, moves it further than the same cap without one. With
// 150 kips along the movement the cap runs ahead of the soil (0.46 in) and
// the face holds it back. The profile along -Y with the load along -Y gives
// the mirror image.
TEST_F(SoilMovement, EmbeddedCapFaceActsAgainstItsMotionRelativeToTheSoil) {
  const auto cases = [](const double sense) {
    return std::vector<Case>{{0.0, 0.0, 0.0, 0.0}, {sense * 150000.0, 0.0, 0.0, 0.0}};
  };
  const std::vector<CapDisp> bare = solve("bare", embedded_rows(0, 0.3, cases(1.0)), false);
  ASSERT_EQ(bare.size(), 2u);
  const double face = 0.25;  // the soil's movement at the heads (in)
  ASSERT_LT(bare[0][1], face) << "the soil moves past the cap";
  ASSERT_GT(bare[1][1], face) << "the cap runs ahead of the soil";
  for (const int kpassive : {1, 2}) {
    const std::string k = std::to_string(kpassive);
    SCOPED_TRACE("KPASSIVE " + k);
    const std::vector<CapDisp> plus = solve("plus" + k, embedded_rows(kpassive, 0.3, cases(1.0)), false);
    const std::vector<CapDisp> minus = solve("minus" + k, embedded_rows(kpassive, -0.3, cases(-1.0)), false);
    ASSERT_EQ(plus.size(), 2u);
    ASSERT_EQ(minus.size(), 2u);
    expect_mirror(plus[0], minus[0], "vertical load");
    expect_mirror(plus[1], minus[1], "150 kips along the movement");
    EXPECT_GT(plus[0][1], bare[0][1] * (1.0 + 1.0e-3)) << "the soil drags the face along";
    EXPECT_LT(plus[0][1], face);
    EXPECT_LT(plus[1][1], bare[1][1] * (1.0 - 1.0e-3)) << "the soil holds the face back";
    EXPECT_GT(plus[1][1], face);
  }
}

// ------------------------------------------------------- plane against space

// One pile in soft clay, the soil moving 0.5 in at the head: as a plane
// model and as a space model, the cap load of 3 kips along the movement,
// against it, and both turned over; the space model also turned about the
// vertical axis (movement and load along Z, and at 45 degrees between Y and
// Z). Where both apply the answers agree; turning the model turns them.
TEST_F(SoilMovement, OnePileAsAPlaneAndAsASpaceModelAndTurned) {
  const double H = 3000.0;
  const double c = std::sqrt(0.5);
  const std::vector<Case> plane_cases = {
      {H, 0.0, 1.0, 0.0},    // along the movement
      {-H, 0.0, 1.0, 0.0},   // against it
      {-H, 0.0, -1.0, 0.0},  // the first turned over
      {H, 0.0, -1.0, 0.0},   // the second turned over
  };
  // Turning the model over is checked on the plane model; the space model
  // keeps the first two cases and turns them about the vertical axis.
  std::vector<Case> space_cases(plane_cases.begin(), plane_cases.begin() + 2);
  space_cases.push_back({0.0, H, 0.0, 1.0});      // the first along Z
  space_cases.push_back({0.0, -H, 0.0, 1.0});     // the second along Z
  space_cases.push_back({-H * c, -H * c, c, c});  // the second at 45 degrees
  space_cases.push_back({H * c, H * c, c, c});    // the first at 45 degrees
  const std::vector<CapDisp> plane = solve("plane", one_pile(false, plane_cases, false, 10), false);
  const std::vector<CapDisp> space = solve("space", one_pile(true, space_cases, false, 10), true);
  ASSERT_EQ(plane.size(), plane_cases.size());
  ASSERT_EQ(space.size(), space_cases.size());
  const double rel = 1.0e-5;
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("case " + std::to_string(k + 1));
    ASSERT_EQ(plane[k].size(), 3u);
    ASSERT_EQ(space[k].size(), 6u);
    const double sway = std::fabs(plane[k][1]);
    const double turn = std::fabs(plane[k][2]);
    EXPECT_GT(sway, 0.05);
    expect_close(space[k][1], plane[k][1], sway, rel, "sway, space against plane");
    expect_close(space[k][2], 0.0, sway, rel, "no sway across");
    expect_close(space[k][5], plane[k][2], turn, rel, "rotation about Z, space against plane");
  }
  // Turned over: the opposite answer.
  expect_close(plane[2][1], -plane[0][1], std::fabs(plane[0][1]), rel, "first turned over");
  expect_close(plane[3][1], -plane[1][1], std::fabs(plane[1][1]), rel, "second turned over");
  // Turned about the vertical axis: the sway along Z, the rotation about Y.
  for (const auto& [k, from] : {std::pair{2, 0}, std::pair{3, 1}}) {
    SCOPED_TRACE("case " + std::to_string(k + 1));
    const double sway = std::fabs(plane[from][1]);
    expect_close(space[k][2], plane[from][1], sway, rel, "sway along Z");
    expect_close(space[k][1], 0.0, sway, rel, "no sway along Y");
    expect_close(std::fabs(space[k][4]), std::fabs(plane[from][2]), std::fabs(plane[from][2]), rel,
                 "rotation about Y");
  }
  for (const auto& [k, from] : {std::pair{4, 1}, std::pair{5, 0}}) {
    SCOPED_TRACE("case " + std::to_string(k + 1));
    const double sway = std::fabs(plane[from][1]);
    // Printed to 5 digits: the components carry half a unit of their last.
    expect_close(space[k][1], plane[from][1] * c, sway, 5.0e-5, "sway along Y at 45 degrees");
    expect_close(space[k][2], plane[from][1] * c, sway, 5.0e-5, "sway along Z at 45 degrees");
  }
}

// ------------------------------------------------------ across the movement

// An independent solution of one pile in soil that moves: a beam of equal
// elements (cubic, exact for a beam) with a spring at each node, whose
// share of the pile is h (h/2 at the two ends); the spring of a node reacts
// to the node's deflection relative to the soil, the vector (y - sY, z -
// sZ), with the curve's p at its size, against it. Free head (no moment)
// loaded by (Hy, Hz); the secant moduli are iterated to a fixed point.
struct Beam {
  int n = 40;                  // elements
  double length = 480.0;       // in
  double EI = 29.0e6 * 731.9;  // lb in^2
  double s0 = 0.5;             // movement along Y at the head, in
  double sdepth = 180.0;       // depth where the movement has fallen to 0, in
};

double user_curve(const double y) {
  const double P[4] = {0.0, 60.0, 100.0, 150.0};
  const double Y[4] = {0.0, 0.02, 0.2, 2.0};
  for (int m = 1; m < 4; ++m)
    if (Y[m] >= y) return P[m - 1] + (P[m] - P[m - 1]) * (y - Y[m - 1]) / (Y[m] - Y[m - 1]);
  return P[3];
}

// Solves K u = f for the symmetric banded stiffness (half band 3) by
// Gaussian elimination without pivoting (K is positive definite).
std::vector<double> banded_solve(std::vector<std::array<double, 4>> K, std::vector<double> f) {
  const int n = static_cast<int>(f.size());
  // K[i][k] holds row i, column i + k (k = 0..3); the matrix is symmetric.
  auto at = [&](int i, int j) -> double& { return i <= j ? K[i][j - i] : K[j][i - j]; };
  for (int i = 0; i < n; ++i) {
    for (int r = i + 1; r <= std::min(n - 1, i + 3); ++r) {
      const double m = at(i, r) / at(i, i);
      for (int c = r; c <= std::min(n - 1, i + 3); ++c) at(r, c) -= m * at(i, c);
      f[r] -= m * f[i];
    }
  }
  std::vector<double> u(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = f[i];
    for (int c = i + 1; c <= std::min(n - 1, i + 3); ++c) s -= at(i, c) * u[c];
    u[i] = s / at(i, i);
  }
  return u;
}

// The head deflections (along Y, along Z) of the beam.
std::array<double, 2> beam_head(const Beam& b, const double Hy, const double Hz) {
  const int nn = b.n + 1;
  const double h = b.length / b.n;
  std::vector<double> sy(nn), w(nn, h), E(nn, 300.0);
  for (int j = 0; j < nn; ++j) sy[j] = b.s0 * std::max(0.0, 1.0 - j * h / b.sdepth);
  w.front() = w.back() = h / 2.0;
  const double k = b.EI / (h * h * h);
  const double ke[4][4] = {{12 * k, 6 * h * k, -12 * k, 6 * h * k},
                           {6 * h * k, 4 * h * h * k, -6 * h * k, 2 * h * h * k},
                           {-12 * k, -6 * h * k, 12 * k, -6 * h * k},
                           {6 * h * k, 2 * h * h * k, -6 * h * k, 4 * h * h * k}};
  std::vector<double> y(nn, 0.0), z(nn, 0.0);
  for (int it = 0; it < 2000; ++it) {
    std::vector<std::array<double, 4>> K(2 * nn, {0.0, 0.0, 0.0, 0.0});
    for (int e = 0; e < b.n; ++e)
      for (int r = 0; r < 4; ++r)
        for (int c = r; c < 4; ++c) K[2 * e + r][c - r] += ke[r][c];
    for (int j = 0; j < nn; ++j) K[2 * j][0] += w[j] * E[j];
    std::vector<double> fy(2 * nn, 0.0), fz(2 * nn, 0.0);
    fy[0] = Hy;
    fz[0] = Hz;
    for (int j = 0; j < nn; ++j) fy[2 * j] += w[j] * E[j] * sy[j];  // the soil drags the pile along
    const std::vector<double> uy = banded_solve(K, fy), uz = banded_solve(K, fz);
    double change = 0.0;
    for (int j = 0; j < nn; ++j) {
      change = std::max({change, std::fabs(uy[2 * j] - y[j]), std::fabs(uz[2 * j] - z[j])});
      y[j] = uy[2 * j];
      z[j] = uz[2 * j];
      const double d = std::max(std::hypot(y[j] - sy[j], z[j]), 1.0e-14);
      E[j] = 0.5 * E[j] + 0.5 * user_curve(d) / d;  // damped secant update
    }
    if (it > 5 && change < 1.0e-10) break;
  }
  return {y[0], z[0]};
}

// The rows of the first along-pile table of a results report printed with
// the print flag of case_text, every line of numbers as wide as the first:
// in space depth (ft), y, z (in), reaction along y, along z and its size
// (lb/in).
std::vector<std::vector<double>> first_pile_table(const std::vector<std::string>& res) {
  std::vector<std::vector<double>> rows;
  const auto at = std::find_if(res.begin(), res.end(), [](const std::string& l) {
    return l.find("* EFFECTS FOR LATERALLY LOADED PILE *") != std::string::npos;
  });
  // The heading, a blank line, three lines of column titles and a rule.
  if (res.end() - at < 7) return rows;
  for (auto it = at + 7; it != res.end(); ++it) {
    std::vector<double> v = numbers(*it);
    if (v.empty() || (!rows.empty() && v.size() != rows.front().size())) break;
    rows.push_back(v);
  }
  return rows;
}

// One pile with the same user p-y curve at every depth, the soil moving
// 0.5 in along Y at the head, the cap pushed along Z by 10 kips, and the
// same with the soil moving along Z and the cap pushed along Y: the head
// moves as the independent beam's, about 0.41 in along the movement and
// 0.43 in across it. Measured relative to the soil the pile moves mostly
// across the movement; springs read at the difference of the two sizes,
// |r - |s||, take that motion as much smaller and give about 0.49 and 0.09.
TEST_F(SoilMovement, PilePushedAcrossTheMovementMatchesAnIndependentBeam) {
  const int n = 40;
  const double H = 10000.0;
  const std::vector<CapDisp> space =
      solve("across", one_pile(true, {{0.0, H, 1.0, 0.0}, {H, 0.0, 0.0, 1.0}}, true, n, true), true);
  ASSERT_EQ(space.size(), 2u);
  Beam b;
  b.n = n;
  const std::array<double, 2> beam = beam_head(b, 0.0, H);
  // The beam's own check: its Z deflection is not small beside its Y one.
  ASSERT_GT(beam[1], 0.1 * beam[0]);
  const double size = std::hypot(beam[0], beam[1]);
  // Two discretisations of one beam (differences against cubic elements)
  // agree to a few parts in a thousand at 40 increments.
  const double rel = 5.0e-3;
  ASSERT_EQ(space[0].size(), 6u);
  ASSERT_EQ(space[1].size(), 6u);
  expect_close(space[0][1], beam[0], size, rel, "along the movement (Y)");
  expect_close(space[0][2], beam[1], size, rel, "across it (Z)");
  expect_close(space[1][2], beam[0], size, rel, "turned: along the movement (Z)");
  expect_close(space[1][1], beam[1], size, rel, "turned: across it (Y)");

  // The printed soil reaction lies along the pile's deflection relative to
  // the soil, (y - sY, z), with its signs, and its size is the curve's p
  // there; where the soil moves ahead of the pile along Y (the head) the
  // reaction along y is negative and the one along z positive.
  const std::vector<std::vector<double>> table = first_pile_table(read_lines("across/results.out"));
  ASSERT_EQ(table.size(), static_cast<std::size_t>(n + 1));
  EXPECT_LT(table[0][3], 0.0);
  EXPECT_GT(table[0][4], 0.0);
  for (const std::vector<double>& r : table) {
    if (r[0] >= 15.0) break;
    SCOPED_TRACE(::testing::Message() << "depth " << r[0] << " ft");
    const double dy = r[1] - 0.5 * (1.0 - r[0] / 15.0);
    const double dz = r[2];
    const double d = std::hypot(dy, dz);
    const double p = user_curve(d);
    // Printed to 4 decimals (deflections) and 5 digits (reactions).
    EXPECT_NEAR(r[3], p * dy / d, 0.01 * p);
    EXPECT_NEAR(r[4], p * dz / d, 0.01 * p);
    EXPECT_NEAR(r[5], std::hypot(r[3], r[4]), 1.0e-4 * p);
  }
}

// `model` with `from` replaced by `to` (present once).
std::string replaced(std::string model, const std::string& from, const std::string& to) {
  const std::size_t at = model.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) model.replace(at, from.size(), to);
  return model;
}

// The soil reaction columns mean one thing with and without soil movement:
// a model given a soil-movement profile of zero prints the along-pile table
// of the same model without one (the reaction with the sign of the
// deflection, E y), as a plane and as a space model, in soft clay and on
// user p-y curves.
TEST_F(SoilMovement, ZeroMovementPrintsTheReactionsOfNoMovement) {
  struct Row {
    bool space;
    bool user;
  };
  for (const Row& c : {Row{false, false}, Row{false, true}, Row{true, false}, Row{true, true}}) {
    const std::string name = std::string(c.space ? "space" : "plane") + (c.user ? "-user" : "-clay");
    SCOPED_TRACE(name);
    const std::string still = one_pile(c.space, {{3000.0, 1000.0, 0.0, 0.0}}, c.user, 10, true);
    // The control line's soil-movement profile switch on, and a profile of zero.
    const std::string profiled = replaced(still, " 1 0 0 0 0 0\n", " 1 0 0 1 0 0\n") +
                             "SOIL-MOVEMENT PROFILE\n2\n0.0 0.0 0.0\n15.0 0.0 0.0\n";
    solve(name + "-zero", profiled, c.space);
    solve(name + "-none", still, c.space);
    const auto zero = first_pile_table(read_lines(name + "-zero/results.out"));
    const auto none = first_pile_table(read_lines(name + "-none/results.out"));
    ASSERT_EQ(zero.size(), 11u);
    ASSERT_EQ(none.size(), zero.size());
    EXPECT_GT(none[1].back(), 1.0) << "the pile pushes into the soil";
    for (std::size_t i = 0; i < zero.size(); ++i) {
      ASSERT_EQ(zero[i].size(), none[i].size());
      for (std::size_t k = 0; k < zero[i].size(); ++k)
        EXPECT_NEAR(zero[i][k], none[i][k], 1.0e-5 * (1.0 + std::fabs(none[i][k])))
            << "row " << i << ", column " << k;
    }
  }
}

// One pile on user p-y curves that stiffen with depth (the curve at 60 ft
// twice the one at the head), the soil moving along Y down to 15 ft and the
// cap pushed along Z: at every node, the moving and the still ones, the
// printed size of the soil reaction is the size of its two printed
// components.
TEST_F(SoilMovement, ReactionSizeIsTheSizeOfItsComponents) {
  const std::string deep = "60.0\n4\n0.0 0.0\n60.0 0.02\n100.0 0.2\n150.0 2.0\n";
  const std::string model = replaced(one_pile(true, {{0.0, 10000.0, 1.0, 0.0}}, true, 20, true), deep,
                                     "60.0\n4\n0.0 0.0\n120.0 0.02\n200.0 0.2\n300.0 2.0\n");
  solve("stiffening", model, true);
  const auto table = first_pile_table(read_lines("stiffening/results.out"));
  ASSERT_EQ(table.size(), 21u);
  for (const std::vector<double>& r : table) {
    SCOPED_TRACE(::testing::Message() << "depth " << r[0] << " ft");
    const double size = std::hypot(r[3], r[4]);
    EXPECT_NEAR(r[5], size, 1.0e-4 * size + 1.0e-3);
  }
}

}  // namespace
}  // namespace klova
