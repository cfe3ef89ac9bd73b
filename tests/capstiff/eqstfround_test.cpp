// The equivalent-stiffness file written and read back: the case line, the
// matrix lines and the pile groups as the pass writes them, then the
// read-back, which must give every value to its printed digits; the line
// count; and, for random values, a blank before every field and the fields
// where the read-back's layout names them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "capstiff/eqstf_fixture.hpp"
#include "capstiff/eqstfrd.hpp"
#include "core/matvec.hpp"
#include "group/solvlines.hpp"
#include "model/filenames.hpp"
#include "reports/eqstfwr.hpp"

namespace klova {
namespace {

class EqstfRoundTrip : public test::EqStiff {
 protected:
  void SetUp() override {
    EqStiff::SetUp();
    FILENAMES.EQSTFFILE = "eqstf.out";
  }
  // Pile p of property p: n increments of h; the pile-top values and per
  // node the lateral stiffnesses (second direction in space).
  static void stiff_pile(int p, int n, double h, std::vector<double> top, std::vector<double> k1,
                         std::vector<double> k2 = {}) {
    property(p, n, h, 1.0, 1.0);
    PILEARR.IPILEPROP(p) = p;
    auto& W = WRKARR;
    for (std::size_t k = 0; k < top.size(); ++k) W.PTOPEQST(p, static_cast<int>(k) + 1) = top[k];
    W.PTOPEQST(p, static_cast<int>(top.size()) + 1) = h;
    for (int s = 4; s <= n + 4; ++s) {
      W.NODEEQST(p, s, 1) = (s - 4) * h;
      W.NODEEQST(p, s, 2) = k1[static_cast<std::size_t>(s - 4)];
      if (!k2.empty()) W.NODEEQST(p, s, 3) = k2[static_cast<std::size_t>(s - 4)];
    }
    if (p > GRPSCAL.NGROUP) GRPSCAL.NGROUP = p;
  }
  // The whole file of one pass: case line, matrix, pile groups.
  static void write_pass(int ndim) {
    seqio::open(EQSTFFILE, "eqstf.out");
    seqio::write(EQSTFFILE, "('LOAD CASE : ',I5)", {1});
    if (ndim == 2) {
      Mat3 K;
      K.fill(1.0);
      write_stiffness_matrix_2d(K);
      EQSTFWR2D();
    } else {
      Mat6 K;
      K.fill(1.0);
      write_stiffness_matrix(K);
      EQSTFWR();
    }
    seqio::close(EQSTFFILE);
  }
};

// Agreement to the printed digits: 8 significant digits at least.
void expect_printed(double got, double want, const char* what) {
  if (std::fabs(want) < 1e-50) {
    EXPECT_EQ(got, 0.0) << what;  // printed as 0
    return;
  }
  EXPECT_NEAR(got, want, 5e-8 * std::fabs(want)) << what;
}

// Every form the 8-digit writes take: near 1e7 (fixed, 2 decimals), 1, 0.5,
// 0.05, below 0.01 and from 1e8 (exponent), negative, 0, below 1e-50
// (printed as 0), 1e100 (three-digit exponent).
const std::vector<double> kForms{9876543.21, 1.0, 0.5,   0.05,    0.00456789123, 1.23456789e8,
                                 -3.25,      0.0, 1e-55, 1.0e100, -98765.4321};

TEST_F(EqstfRoundTrip, PlaneValuesComeBackToTheirPrintedDigits) {
  ANLFLAGS.NDIM = 2;
  // Spacings that a read of columns 1-17 would cut: 12.3456789 and
  // 0.0123456789 and 0.001.
  std::vector<double> k1(kForms.begin(), kForms.end());
  stiff_pile(1, 10, 12.3456789, {kForms[0], kForms[5]}, k1);
  stiff_pile(2, 0, 0.0123456789, {kForms[9], kForms[6]}, {kForms[3]});
  stiff_pile(3, 2, 0.001, {kForms[8], kForms[4]}, {kForms[2], kForms[10], kForms[1]});
  write_pass(2);
  const auto lines = read_lines("eqstf.out");
  EXPECT_EQ(lines.size(), 2u + 3u + (10 + 6) + (0 + 6) + (2 + 6));
  EQSTFRD();

  const auto& W = WRKARR;
  struct Pile {
    int p, n;
    double h, top1, top2;
    std::vector<double> k;
  };
  const std::vector<Pile> piles{{1, 10, 12.3456789, kForms[0], kForms[5], k1},
                                {2, 0, 0.0123456789, kForms[9], kForms[6], {kForms[3]}},
                                {3, 2, 0.001, kForms[8], kForms[4], {kForms[2], kForms[10], kForms[1]}}};
  for (const Pile& pl : piles) {
    SCOPED_TRACE("pile " + std::to_string(pl.p));
    expect_printed(W.TOPEQK3(pl.p), pl.top1, "axial force");
    expect_printed(W.TOPEQK1(pl.p), pl.top2, "axial stiffness");
    // The spring: the per-length value times its tributary length. A pile
    // without increments has no length to share; its one node is not
    // checked here.
    for (int j = 1; j <= pl.n + 1 && pl.n > 0; ++j) {
      const double trib = (j == 1 || j == pl.n + 1) ? 0.5 : 1.0;
      const double want = pl.k[static_cast<std::size_t>(j - 1)] * trib * pl.h;
      if (std::fabs(pl.k[static_cast<std::size_t>(j - 1)]) < 1e-50)
        EXPECT_EQ(W.NODESPRK(pl.p, j), 0.0);
      else
        EXPECT_NEAR(W.NODESPRK(pl.p, j), want, 1e-7 * std::fabs(want)) << "node " << j;
    }
  }
}

TEST_F(EqstfRoundTrip, SpaceKeepsTheLargerStiffness) {
  ANLFLAGS.NDIM = 3;
  stiff_pile(1, 2, 0.001, {kForms[0], kForms[5], kForms[10]}, {kForms[1], kForms[8], kForms[9]},
             {kForms[2], kForms[6], -kForms[9]});
  stiff_pile(2, 1, 12.3456789, {-1.5, 2.5, 1e-60}, {3.0, 0.004}, {7.0, 0.002});
  write_pass(3);
  EXPECT_EQ(read_lines("eqstf.out").size(), 2u + 6u + (2 + 6) + (1 + 6));
  EQSTFRD();
  const auto& W = WRKARR;
  expect_printed(W.TOPEQK3(1), kForms[0], "axial force");
  expect_printed(W.TOPEQK1(1), kForms[5], "axial stiffness");
  expect_printed(W.TOPEQK2(1), kForms[10], "torsional stiffness");
  EXPECT_NEAR(W.NODESPRK(1, 1), 1.0 * 0.5 * 0.001, 1e-7 * 0.0005);
  EXPECT_EQ(W.NODESPRK(1, 2), 0.0);  // max(1e-55 printed as 0, -3.25)
  EXPECT_NEAR(W.NODESPRK(1, 3), 1.0e100 * 0.5 * 0.001, 1e-7 * 0.5e97);
  expect_printed(W.TOPEQK2(2), 0.0, "torsional stiffness");
  EXPECT_NEAR(W.NODESPRK(2, 1), 7.0 * 0.5 * 12.3456789, 1e-7 * 50);
  EXPECT_NEAR(W.NODESPRK(2, 2), 0.004 * 0.5 * 12.3456789, 1e-7 * 0.03);
}

TEST_F(EqstfRoundTrip, EveryFieldStartsWithABlankForRandomValues) {
  // Random magnitudes from 1e-60 to 1e120 and both signs; each field then
  // read from the columns the read-back's layout names: pile top 1-17,
  // 18-34, 35-51; spacing 7-22; node values 24-40 and 41-57.
  ANLFLAGS.NDIM = 3;
  std::mt19937 rng(6122);
  std::uniform_real_distribution<double> expo(-60.0, 120.0);
  auto value = [&] { return ((rng() % 2) ? -1.0 : 1.0) * std::pow(10.0, expo(rng)); };
  const int np = 20;
  for (int p = 1; p <= np; ++p) {
    const int n = static_cast<int>(rng() % 5);
    std::vector<double> k1, k2;
    for (int j = 0; j <= n; ++j) {
      k1.push_back(value());
      k2.push_back(value());
    }
    stiff_pile(p, n, std::fabs(value()), {value(), value(), value()}, k1, k2);
  }
  write_pass(3);
  const auto lines = read_lines("eqstf.out");
  // A field as an E edit descriptor reads it: blanks around the number, the
  // exponent letter optional before a signed exponent ("1.2345678+105").
  auto field = [](const std::string& l, int first, int last) {
    std::string f = l.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    f.erase(0, f.find_first_not_of(' '));
    f.erase(f.find_last_not_of(' ') + 1);
    const std::size_t sign = f.find_last_of("+-");
    if (sign != std::string::npos && sign > 0 && f[sign - 1] != 'E') f.insert(sign, "E");
    std::size_t used = 0;
    const double v = std::stod(f, &used);
    EXPECT_EQ(used, f.size()) << f;
    return v;
  };
  std::size_t at = 2 + 6;
  const auto& W = WRKARR;
  for (int p = 1; p <= np; ++p) {
    SCOPED_TRACE("pile " + std::to_string(p));
    const int n = PILESECT.NINC(p);
    ASSERT_LT(at + 5 + static_cast<std::size_t>(n), lines.size());
    const std::string& top = lines[at + 2];
    for (int c : {1, 18, 35}) EXPECT_EQ(top[static_cast<std::size_t>(c - 1)], ' ') << top;
    for (int k = 1; k <= 3; ++k) expect_printed(field(top, 17 * k - 16, 17 * k), W.PTOPEQST(p, k), "top");
    const std::string& hl = lines[at + 4];
    EXPECT_EQ(hl.substr(0, 7), "       ") << hl;
    expect_printed(field(hl, 7, 22), W.PTOPEQST(p, 4), "spacing");
    for (int j = 0; j <= n; ++j) {
      const std::string& l = lines[at + 5 + static_cast<std::size_t>(j)];
      for (int c : {7, 23, 40}) EXPECT_EQ(l[static_cast<std::size_t>(c - 1)], ' ') << l;
      expect_printed(field(l, 24, 40), W.NODEEQST(p, j + 4, 2), "first lateral");
      expect_printed(field(l, 41, 57), W.NODEEQST(p, j + 4, 3), "second lateral");
    }
    at += static_cast<std::size_t>(n) + 6;
  }
  EXPECT_EQ(at, lines.size());
}

}  // namespace
}  // namespace klova
