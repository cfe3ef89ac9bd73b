// pycache_test.cpp - the node values kept between the p-y evaluations of one
// solve. An evaluation that replays them gives the springs of a full
// evaluation to the last bit, for every criterion that keeps them and at
// deflections on every piece of its curve; what the curve reads afresh (the
// multipliers, the soil movement) acts at once on a kept pile; a change of
// what the kept values depend on fills them anew; evaluations that are not
// plain analyses, that fail or that write a warning keep nothing.
#include "soil/pycache.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <string>

#include "py_fixture.hpp"

namespace klova {
namespace {

using pytest::PyModel;
using pytest::Soil;
using pytest::Springs;

constexpr double kDeg = std::numbers::pi / 180.0;

// Node k's deflection: a cycle of magnitudes from below the small-deflection
// limit to several diameters of a 24 in pile, alternating in sign, so that
// the nodes of a layer meet every piece of its curve.
double deflection(int k, double scale) {
  static const double kMag[] = {0.0, 1.0e-16, 1.0e-5, 0.002, 0.02, 0.1, 0.4, 1.0, 3.0, 8.0, 40.0};
  const double m = kMag[k % 11] * scale;
  return k % 2 == 0 ? m : -m;
}

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What one PYNODE call leaves: the node arrays and the shared words.
struct Outcome {
  Springs s;
  double pusum[3] = {0.0, 0.0, 0.0};
  double cappu = 0.0;
  int code = 0;
};

class PyCacheTest : public PyModel {
 protected:
  void TearDown() override {
    pycache_close();
    PyModel::TearDown();
  }

  // Pile 1: 24 in, 30 increments over 600 in, its head `embed` below the
  // ground surface; layer 1 down to 200 in of soil code `top`, layer 2 below
  // of code `bot`. The values serve every criterion: gamma, c, e50, J, k,
  // phi (sand codes), rock values (weak rock).
  void model(int top, int bot, double embed = 0.0) {
    GRPSCAL.PIVAL = std::numbers::pi;
    property(1, 30, 600.0, 24.0);
    pile(1, 1, embed, -embed);
    const Soil s1{0.036, 5.0, 0.01, 0.5, 100.0};
    const Soil s2{0.038, 8.0, 0.007, 0.5, 150.0};
    const Soil s3{0.040, 12.0, 0.005, 0.5, 200.0};
    layer(1, 0.0, 200.0, top, s1, s2);
    layer(2, 200.0, 2000.0, bot, s2, s3);
    for (int k = 1; k <= 4; ++k) SOILLAYR.PHIPRF(k) = (30.0 + k) * kDeg;
    set_up_nodes(1);
  }

  Outcome evaluate(double scale, double move = 0.0) {
    Outcome o;
    for (int k = 1; k <= 31; ++k) {
      o.s.y(k) = deflection(k, scale);
      o.s.sy(k) = move * k / 31.0;
    }
    int prop = PILEARR.IPILEPROP(1);
    int pile = 1;
    PYNODE(prop, o.code, pile, pile, o.s.y, o.s.E, o.s.sy, o.s.sz, o.s.Es, o.s.p);
    for (int L = 1; L <= 2; ++L) o.pusum[L] = CURVARR.PUSUMLAY(1, L);
    o.cappu = CURVARR.CAPPUPILE(1);
    return o;
  }

  static void expect_same(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.code, b.code);
    for (int k = 1; k <= 31; ++k) {
      EXPECT_TRUE(same_bits(a.s.E(k), b.s.E(k))) << "E of node " << k << ": " << a.s.E(k) << " " << b.s.E(k);
      EXPECT_TRUE(same_bits(a.s.p(k), b.s.p(k))) << "p of node " << k << ": " << a.s.p(k) << " " << b.s.p(k);
      EXPECT_TRUE(same_bits(a.s.Es(k), b.s.Es(k))) << "Es of node " << k;
    }
    for (int L = 1; L <= 2; ++L) EXPECT_TRUE(same_bits(a.pusum[L], b.pusum[L])) << "PUSUMLAY of layer " << L;
    EXPECT_TRUE(same_bits(a.cappu, b.cappu)) << "CAPPUPILE";
  }
};

TEST_F(PyCacheTest, ReplayedNodesGiveTheFullEvaluationToTheBit) {
  struct Case {
    int top, bot;  // soil codes of the two layers
    int loadtyp;   // 1 static, 0 cyclic
    int kpassive;  // cap pass with the cap width
    double embed;  // head below the ground surface (in)
    double move;   // soil movement at the tip (in)
  };
  const Case cases[] = {
      {1, 13, 1, 0, 0.0, 0.0}, {1, 14, 0, 0, 0.0, 0.0}, {13, 1, 0, 0, 0.0, 0.0}, {14, 1, 1, 0, 0.0, 0.0},
      {2, 3, 1, 0, 0.0, 0.0},  {2, 10, 0, 0, 0.0, 0.0}, {3, 2, 0, 0, 0.0, 0.0},  {10, 3, 1, 0, 0.0, 0.0},
      {4, 8, 1, 0, 0.0, 0.0},  {4, 8, 0, 0, 0.0, 0.0},  {8, 4, 1, 0, 0.0, 0.0},  {7, 4, 1, 0, 0.0, 0.0},
      {7, 1, 0, 0, 0.0, 0.0},  {4, 7, 0, 0, 0.0, 0.0},  {1, 4, 1, 1, 36.0, 0.0}, {4, 1, 0, 1, 36.0, 0.0},
      {2, 8, 1, 2, 36.0, 0.0}, {3, 7, 1, 1, 36.0, 0.0}, {1, 4, 1, 0, 0.0, 0.3},  {8, 2, 0, 0, 0.0, 0.3},
      {12, 4, 1, 0, 0.0, 0.0}, {9, 1, 1, 0, 0.0, 0.0},  {6, 12, 0, 0, 0.0, 0.3}, {11, 4, 1, 1, 36.0, 0.0},
      {1, 11, 0, 0, 0.0, 0.3}, {4, 9, 1, 2, 36.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << c.top << "/" << c.bot << " load type " << c.loadtyp
                                    << " KPASSIVE " << c.kpassive << " movement " << c.move);
    GRPDATA.ILOADTYP = c.loadtyp;
    GRPDATA.CYCLES = c.loadtyp == 0 ? 100.0 : 1.0;
    GRPDATA.KPASSIVE = c.kpassive;
    GRPDATA.CAPWIDTH = 60.0;
    GRPDATA.CAPTHICK = 36.0;
    PILEARR.NSMPTS(1) = c.move != 0.0 ? 1 : 0;
    model(c.top, c.bot, c.embed);
    const double scales[] = {1.0, 0.37, 2.9};
    Outcome full[3];
    for (int i = 0; i < 3; ++i) full[i] = evaluate(scales[i], c.move);
    ASSERT_EQ(full[0].code, 0);

    const PyCacheStats before = pycache_stats();
    const PyCacheScope scope;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 3; ++i) expect_same(evaluate(scales[i], c.move), full[i]);
    }
    const PyCacheStats after = pycache_stats();
    EXPECT_EQ(after.fills - before.fills, 1u);
    EXPECT_EQ(after.replays - before.replays, 5u);
  }
}

TEST_F(PyCacheTest, MultipliersAndMovementActOnAKeptPile) {
  struct Case {
    const char* what;
    void (*change)();
  };
  const Case cases[] = {
      {"p-multiplier", [] { PILEARR.PMULT(1) = 0.55; }},
      {"y-multiplier", [] { PILEARR.YMULT(1) = 1.7; }},
      {"both",
       [] {
         PILEARR.PMULT(1) = 0.8;
         PILEARR.YMULT(1) = 0.6;
       }},
      {"soil movement", [] { PILEARR.NSMPTS(1) = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model(4, 1);
    PILEARR.NSMPTS(1) = 0;
    const PyCacheScope scope;
    const Outcome first = evaluate(1.0, 0.25);
    c.change();
    const Outcome kept = evaluate(1.0, 0.25);
    pycache_close();
    const Outcome full = evaluate(1.0, 0.25);
    expect_same(kept, full);
    EXPECT_NE(first.s.E(6), kept.s.E(6));
  }
}

TEST_F(PyCacheTest, AChangeOfWhatTheValuesDependOnFillsThemAnew) {
  struct Case {
    const char* what;
    void (*change)();
  };
  const Case cases[] = {
      {"loading type", [] { GRPDATA.ILOADTYP = 0; }},
      {"cycles", [] { GRPDATA.CYCLES = 50.0; }},
      {"cap width", [] { GRPDATA.CAPWIDTH = 80.0; }},
      {"modification set", [] { PILEARR.IRFLSET(1) = 1; }},
      {"head position",
       [] {
         PILEARR.XHEADP(1) = 12.0;
         PILEARR.GROUNDREL(1) = -12.0;
       }},
      {"a new generation", [] { pycache_invalidate(); }},
      {"a new solve",
       [] {
         pycache_close();
         pycache_open();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GRPDATA.ILOADTYP = 1;
    GRPDATA.CYCLES = 10.0;
    GRPDATA.KPASSIVE = 1;
    GRPDATA.CAPWIDTH = 60.0;
    GRPDATA.CAPTHICK = 36.0;
    PYMODTAB.PYMODFLAG = 1;
    PYMODTAB.PYMNPTS(1) = 2;
    PYMODTAB.PYMDEPTH(1, 1) = 0.0;
    PYMODTAB.PYMDEPTH(1, 2) = 1000.0;
    PYMODTAB.PYMPFAC(1, 1) = PYMODTAB.PYMPFAC(1, 2) = 0.7;
    PYMODTAB.PYMYFAC(1, 1) = PYMODTAB.PYMYFAC(1, 2) = 1.3;
    PILEARR.IRFLSET(1) = 0;
    model(3, 2, 24.0);
    const PyCacheScope scope;
    (void)evaluate(1.0);
    c.change();
    set_up_nodes(1);
    const PyCacheStats before = pycache_stats();
    const Outcome kept = evaluate(1.0);
    EXPECT_EQ(pycache_stats().fills - before.fills, 1u);
    pycache_close();
    expect_same(kept, evaluate(1.0));
  }
}

TEST_F(PyCacheTest, OnlyPlainAnalysesKeepValues) {
  struct Case {
    const char* what;
    void (*set)();
    int mpile;
    int code;
  };
  const Case cases[] = {
      {"cap evaluation", [] { CAPOPTS.PYEVALFLG = 1; }, 1, 0},
      {"another multiplier pile", [] {}, 2, 0},
      {"a run code already set", [] {}, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model(1, 4);
    pile(2, 1, 0.0, 0.0);
    c.set();
    const PyCacheScope scope;
    const PyCacheStats before = pycache_stats();
    for (int i = 0; i < 2; ++i) {
      Springs s{};
      s.y.fill(0.5);
      int prop = 1, pile = 1, mpile = c.mpile, code = c.code;
      PYNODE(prop, code, pile, mpile, s.y, s.E, s.sy, s.sz, s.Es, s.p);
    }
    const PyCacheStats after = pycache_stats();
    EXPECT_EQ(after.fills, before.fills);
    EXPECT_EQ(after.replays, before.replays);
    CAPOPTS.PYEVALFLG = 0;
  }
}

// A printed curve moves the head node of its pile: the kept values of every
// pile are dropped, and nothing is kept of the printed evaluation.
TEST_F(PyCacheTest, PrintedCurvesDropEveryKeptPile) {
  model(1, 4);
  const PyCacheScope scope;
  (void)evaluate(1.0);
  RUNOPTS.IPYPRINT = 1;
  RUNOPTS.PRNTPY = 1;
  (void)evaluate(1.0);
  RUNOPTS.IPYPRINT = 0;
  RUNOPTS.PRNTPY = 0;
  const PyCacheStats before = pycache_stats();
  (void)evaluate(1.0);
  EXPECT_EQ(pycache_stats().fills - before.fills, 1u);
}

// A warning written by an evaluation is written again by every later one:
// such an evaluation keeps nothing. Stiff clay's average cohesion warns
// (without a run code) at the tip node, which lies 5e-9 in below the last
// strength depth, within the cohesion lookup's tolerance.
TEST_F(PyCacheTest, AnEvaluationThatWritesAWarningKeepsNothing) {
  GRPSCAL.PIVAL = std::numbers::pi;
  property(1, 10, 300.0, 24.0);
  pile(1, 1, 0.0, 0.0);
  const Soil s{0.036, 8.0, 0.007, 0.0, 0.0};
  layer(1, 0.0, 1000.0, 3, s, s);
  SOILLAYR.XSTRGTH(2) = 300.0 - 5.0e-9;
  set_up_nodes(1);
  const Outcome full = evaluate(1.0);
  ASSERT_EQ(full.code, 0);
  const auto one = lines_of(RESFILE);
  ASSERT_FALSE(one.empty());
  seqio::open(RESFILE, paths_[2]);

  const PyCacheScope scope;
  const PyCacheStats before = pycache_stats();
  for (int i = 0; i < 3; ++i) expect_same(evaluate(1.0), full);
  EXPECT_EQ(pycache_stats().fills - before.fills, 3u);
  EXPECT_EQ(pycache_stats().replays, before.replays);
  EXPECT_EQ(lines_of(RESFILE).size(), 3 * one.size());
}

// An evaluation that ends with a run code keeps nothing: the next one
// evaluates, and fails, in full.
TEST_F(PyCacheTest, AFailedEvaluationKeepsNothing) {
  model(1, 4);
  SOILLAYR.NPTSTR = 1;  // one strength point: the cohesion lookup fails
  const PyCacheScope scope;
  const PyCacheStats before = pycache_stats();
  for (int i = 0; i < 2; ++i) EXPECT_NE(evaluate(1.0).code, 0);
  EXPECT_EQ(pycache_stats().fills - before.fills, 2u);
  EXPECT_EQ(pycache_stats().replays, before.replays);
}

}  // namespace
}  // namespace klova
