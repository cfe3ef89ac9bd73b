// The pile-section table: what the echo derives from the properties and the
// cross sections, the cap pseudo-property, the moment-curvature set numbers
// and the closing slots. Fixtures fill the input blocks directly, in internal
// units (inch and pound).
#include <gtest/gtest.h>

#include <cmath>

#include "core/sp.hpp"
#include "echo/echoprep.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

// Elastic cross section c, not tapered: diameter, Iz, Iy, E, Mn, Vn, GJ,
// area, perimeter; the bottom items equal the top ones, as the reader leaves
// them.
void elastic_xs(int c, double d, double iz, double iy, double e, double mn, double vn, int mnflag = 0) {
  auto& P = PROPIN;
  P.XSNONLIN(c) = 0;
  P.XSMNFLAG(c) = mnflag;
  P.CSTOP(c, 1) = d;
  P.CSTOP(c, 10) = 0.785 * d * d;
  P.CSTOP(c, 11) = iz;
  P.CSTOP(c, 12) = iy;
  P.CSTOP(c, 14) = 1.0e9;
  P.CSTOP(c, 15) = mn;
  P.CSTOP(c, 16) = vn;
  P.CSTOP(c, 17) = e;
  P.XSPERIM(c, 1) = 3.14 * d;
  for (int k = 1; k <= NCSVAL; ++k) P.CSBOT(c, k) = P.CSTOP(c, k);
  P.XSPERIM(c, 2) = P.XSPERIM(c, 1);
}

void nonlinear_xs(int c, int type, int setz = 0, int sety = 0) {
  auto& P = PROPIN;
  P.XSNONLIN(c) = 1;
  P.XSNLTYPE(c) = type;
  P.XSMCZ(c) = setz;
  P.XSMCY(c) = sety;
}

// Property p with sections (top, bottom, cross section).
struct Sect {
  double top, bot;
  int xs;
};
void property(int p, int ninc, double plen, int ptype, std::initializer_list<Sect> sections) {
  auto& P = PROPIN;
  P.NINCIN(p) = ninc;
  P.PLENIN(p) = plen;
  P.IPTYPEIN(p) = ptype;
  int s = 0;
  for (const Sect& x : sections) {
    ++s;
    P.XTOPIN(p, s) = x.top;
    P.XBOTIN(p, s) = x.bot;
    P.IXSIN(p, s) = x.xs;
  }
  P.NSECTIN(p) = s;
}

void build() {
  start_section_table();
  number_section_mc_sets();
  fill_section_table();
}

class PileSect : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    GRPSCAL.IUNSYS = 1;
    ANLFLAGS.NDIM = 2;
    GRPDATA.CAPTHICK = 36.0;
    GRPDATA.CAPWIDTH = 120.0;
    CAPOPTS.CAPNINC = 4;
  }
};

// A plane model of two properties: a pile of two sections (a pipe with no
// Iz given and a tapered section) and a shaft of one nonlinear section.
void plane_model() {
  auto& P = PROPIN;
  P.NCROSS = 3;
  elastic_xs(1, 24.0, 0.0, 0.0, 29.0e6, 5.0e6, 2.0e5, 1);
  P.XSMNY(1, 1) = P.XSMNY(1, 2) = 7.0e6;  // a y capacity the plane analysis ignores
  elastic_xs(2, 24.0, 20000.0, 20000.0, 29.0e6, 4.0e6, 1.0e5);
  P.XSTAPER(2) = 1;
  P.CSBOT(2, 1) = 18.0;
  P.CSBOT(2, 11) = P.CSBOT(2, 12) = 8000.0;
  P.CSBOT(2, 15) = 3.0e6;
  nonlinear_xs(3, 2);
  P.CSTOP(3, 1) = P.CSBOT(3, 1) = 36.0;
  P.CSTOP(3, 17) = P.CSBOT(3, 17) = 3.6e6;
  P.NPROPIN = 2;
  property(1, 40, 480.0, 1, {{0.0, 240.0, 1}, {240.0, 480.0, 2}});
  property(2, 30, 360.0, 2, {{0.0, 360.0, 3}});
}

TEST_F(PileSect, PlaneModelHoldsTheDerivedColumns) {
  plane_model();
  build();
  const auto& T = PILESECT;

  // Counts and depths as the properties give them.
  EXPECT_EQ(T.NSECT(1), 2);
  EXPECT_EQ(T.NINC(1), 40);
  EXPECT_EQ(T.PLEN(1), 480.0);
  EXPECT_EQ(T.IPTYPE(1), 1);
  EXPECT_EQ(T.IPTYPE(2), 2);
  EXPECT_EQ(T.XTOP(1, 2), 240.0);
  EXPECT_EQ(T.XBOT(1, 2), 480.0);
  EXPECT_EQ(T.ISECXS(1, 2), 2);
  EXPECT_EQ(T.HINC(1), 0.0) << "the increment length belongs to the node set-up";

  // Section 1: no Iz in the input, so 0.0491 D^4 with D = 24 (331776).
  const double iz = sp(0.0491f) * 331776.0;
  EXPECT_NEAR(T.IZTOP(1, 1), 16290.2016, 1.0e-3);
  EXPECT_EQ(T.IZTOP(1, 1), iz);
  EXPECT_EQ(T.IYTOP(1, 1), iz);
  EXPECT_EQ(T.IZBOT(1, 1), iz);
  EXPECT_EQ(T.EIZTOP(1, 1), iz * 29.0e6);
  EXPECT_EQ(T.EMODTOP(1, 1), 29.0e6);
  // Plane: the capacities are Mn and Vn; the y columns are not written.
  EXPECT_EQ(T.MCAPTOP(1, 1), 5.0e6);
  EXPECT_EQ(T.VCAPTOP(1, 1), 2.0e5);
  EXPECT_EQ(T.MNZTOP(1, 1), 5.0e6);
  EXPECT_EQ(T.MNYTOP(1, 1), 0.0);
  EXPECT_EQ(T.VNYTOP(1, 1), 0.0);
  // Specified moment capacity: curvature Mn / EI.
  EXPECT_EQ(T.IMNFLAG(1, 1), 1);
  EXPECT_EQ(T.CURVZTOP(1, 1), 5.0e6 / (iz * 29.0e6));
  EXPECT_EQ(T.CURVYTOP(1, 1), 0.0) << "the y curvature is a space column";
  EXPECT_EQ(T.DIAMTOP(1, 1), 24.0);
  EXPECT_EQ(T.AREATOP(1, 1), PROPIN.CSTOP(1, 10));
  EXPECT_EQ(T.PERIMBOT(1, 1), 3.14 * 24.0);
  EXPECT_EQ(T.GJTOP(1, 1), 1.0e9);

  // Section 2, tapered: top and bottom differ; no specified capacity, so
  // no curvature.
  EXPECT_EQ(T.ITAPER(1, 2), 1);
  EXPECT_EQ(T.DIAMTOP(1, 2), 24.0);
  EXPECT_EQ(T.DIAMBOT(1, 2), 18.0);
  EXPECT_EQ(T.IZTOP(1, 2), 20000.0);
  EXPECT_EQ(T.IZBOT(1, 2), 8000.0);
  EXPECT_EQ(T.EIZBOT(1, 2), 8000.0 * 29.0e6);
  EXPECT_EQ(T.MCAPBOT(1, 2), 3.0e6);
  EXPECT_EQ(T.CURVZTOP(1, 2), 0.0);
  EXPECT_EQ(T.CURVZBOT(1, 2), 0.0);

  // The nonlinear shaft: its set number about z (the first after no user
  // set), its modulus, and 0.0491 D^4 with D = 36 (1679616).
  EXPECT_EQ(T.INONLIN(2, 1), 1);
  EXPECT_EQ(T.IEIDXZ(2, 1), 1);
  EXPECT_EQ(T.IEIDXY(2, 1), 0);
  EXPECT_EQ(T.EMODTOP(2, 1), 3.6e6);
  EXPECT_EQ(T.IZTOP(2, 1), sp(0.0491f) * 1679616.0);
  EXPECT_EQ(T.IEIDXZ(1, 1), 0) << "an elastic section has no set";
}

TEST_F(PileSect, CapPseudoPropertyFollowsTheInputProperties) {
  plane_model();
  build();
  const auto& T = PILESECT;
  const int pc = 3;  // NPROPIN + 1
  EXPECT_EQ(T.NSECT(pc), 1);
  EXPECT_EQ(T.NINC(pc), 4);
  EXPECT_EQ(T.PLEN(pc), 36.0);
  EXPECT_EQ(T.IPTYPE(pc), 0);
  EXPECT_EQ(T.ISECXS(pc, 1), 0);
  EXPECT_EQ(T.XTOP(pc, 1), 0.0);
  EXPECT_EQ(T.XBOT(pc, 1), 36.0);
  EXPECT_EQ(T.DIAMTOP(pc, 1), 120.0);
  EXPECT_EQ(T.DIAMBOT(pc, 1), 120.0);
  // The four second-moment entries hold the cap width itself (a length),
  // and the rigidities stay 0.
  EXPECT_EQ(T.IZTOP(pc, 1), 120.0);
  EXPECT_EQ(T.IYTOP(pc, 1), 120.0);
  EXPECT_EQ(T.IZBOT(pc, 1), 120.0);
  EXPECT_EQ(T.IYBOT(pc, 1), 120.0);
  EXPECT_EQ(T.EIZTOP(pc, 1), 0.0);
  EXPECT_EQ(T.EIYBOT(pc, 1), 0.0);
  EXPECT_EQ(T.EMODTOP(pc, 1), 0.0);
  EXPECT_EQ(T.MCAPTOP(pc, 1), 0.0);
  EXPECT_EQ(T.XTOP(pc, 2), sp(1.2f) * 36.0);
  EXPECT_EQ(T.EIZTOP(pc, 2), 0.0);
}

TEST_F(PileSect, WithoutPropertiesTheCapTakesSlotOne) {
  build();
  const auto& T = PILESECT;
  EXPECT_EQ(T.NSECT(1), 1);
  EXPECT_EQ(T.PLEN(1), 36.0);
  EXPECT_EQ(T.DIAMTOP(1, 1), 120.0);
  EXPECT_EQ(T.IZTOP(1, 1), 120.0);
  EXPECT_EQ(T.XTOP(1, 2), sp(1.2f) * 36.0);
  EXPECT_EQ(T.NSECT(2), 0) << "nothing beyond the cap slot";
}

// The closing slot after the last section holds 1.2 x PLEN (the
// single-precision 1.2) and the top rigidities of the last section, so the
// depth lookups need not write it.
TEST_F(PileSect, ClosingSlotsAreWrittenOnceForEveryProperty) {
  plane_model();
  build();
  const auto& T = PILESECT;
  EXPECT_EQ(T.XTOP(1, 3), 1.2000000476837158 * 480.0);
  EXPECT_EQ(T.EIZTOP(1, 3), T.EIZTOP(1, 2));
  EXPECT_EQ(T.EIYTOP(1, 3), T.EIYTOP(1, 2));
  EXPECT_GT(T.EIZTOP(1, 3), 0.0);
  EXPECT_EQ(T.XTOP(2, 2), 1.2000000476837158 * 360.0);
  EXPECT_EQ(T.EIZTOP(2, 2), T.EIZTOP(2, 1));
  // Every other column of a closing slot stays 0.
  EXPECT_EQ(T.XBOT(1, 3), 0.0);
  EXPECT_EQ(T.DIAMTOP(1, 3), 0.0);
  EXPECT_EQ(T.EIZBOT(1, 3), 0.0);
}

TEST_F(PileSect, NineteenSectionsCloseInTheLastSlot) {
  auto& P = PROPIN;
  P.NCROSS = 1;
  elastic_xs(1, 12.0, 1000.0, 1000.0, 29.0e6, 0.0, 0.0);
  P.NPROPIN = 1;
  P.NSECTIN(1) = MAXSECTIN;
  P.NINCIN(1) = 95;
  P.PLENIN(1) = 19.0 * 12.0;
  for (int s = 1; s <= MAXSECTIN; ++s) {
    P.XTOPIN(1, s) = 12.0 * (s - 1);
    P.XBOTIN(1, s) = 12.0 * s;
    P.IXSIN(1, s) = 1;
  }
  build();
  const auto& T = PILESECT;
  EXPECT_EQ(T.NSECT(1), 19);
  EXPECT_EQ(T.XTOP(1, 20), sp(1.2f) * 228.0);
  EXPECT_EQ(T.EIZTOP(1, 20), 1000.0 * 29.0e6);
  EXPECT_EQ(T.NSECT(2), 1) << "the cap slot follows";
}

TEST_F(PileSect, NegativeSectionCountMeansNone) {
  auto& P = PROPIN;
  P.NPROPIN = 1;
  P.NSECTIN(1) = -3;
  P.PLENIN(1) = 100.0;
  build();
  EXPECT_EQ(PILESECT.NSECT(1), 0);
  EXPECT_EQ(PILESECT.XTOP(1, 1), sp(1.2f) * 100.0) << "the closing slot is the first";
  EXPECT_EQ(PILESECT.EIZTOP(1, 1), 0.0);
}

// Space: the capacities are the resultants of the two axes (3-4-5), while
// the curvature divides Mn about z itself, not the resultant.
TEST_F(PileSect, SpaceCapacitiesAreResultantsAndCurvaturesPerAxis) {
  ANLFLAGS.NDIM = 3;
  auto& P = PROPIN;
  P.NCROSS = 1;
  elastic_xs(1, 24.0, 0.0, 9000.0, 1000.0, 300.0, 30.0, 1);
  P.XSMNY(1, 1) = P.XSMNY(1, 2) = 400.0;
  P.XSVNY(1, 1) = P.XSVNY(1, 2) = 40.0;
  P.NPROPIN = 1;
  property(1, 10, 120.0, 1, {{0.0, 120.0, 1}});
  build();
  const auto& T = PILESECT;
  const double iz = sp(0.0491f) * 331776.0;
  EXPECT_EQ(T.MCAPTOP(1, 1), 500.0);
  EXPECT_EQ(T.VCAPTOP(1, 1), 50.0);
  EXPECT_EQ(T.MCAPBOT(1, 1), 500.0);
  EXPECT_EQ(T.VCAPBOT(1, 1), 50.0);
  EXPECT_EQ(T.MNZTOP(1, 1), 300.0);
  EXPECT_EQ(T.MNYTOP(1, 1), 400.0);
  EXPECT_EQ(T.VNZTOP(1, 1), 30.0);
  EXPECT_EQ(T.VNYBOT(1, 1), 40.0);
  EXPECT_EQ(T.IZTOP(1, 1), iz) << "Iz from the diameter";
  EXPECT_EQ(T.IYTOP(1, 1), 9000.0) << "Iy as given";
  EXPECT_EQ(T.EIYTOP(1, 1), 1000.0 * 9000.0);
  EXPECT_EQ(T.CURVZTOP(1, 1), 300.0 / (iz * 1000.0));
  EXPECT_EQ(T.CURVYTOP(1, 1), 400.0 / 9.0e6);
  EXPECT_EQ(T.CURVYBOT(1, 1), 400.0 / 9.0e6);
}

// A section with a specified moment capacity and no modulus has no
// curvature at that capacity: the column stays 0 instead of an infinity.
TEST_F(PileSect, ZeroRigidityLeavesNoCurvature) {
  auto& P = PROPIN;
  P.NCROSS = 1;
  elastic_xs(1, 24.0, 1000.0, 1000.0, 0.0, 300.0, 30.0, 1);
  P.NPROPIN = 1;
  property(1, 10, 120.0, 1, {{0.0, 120.0, 1}});
  build();
  EXPECT_EQ(PILESECT.EIZTOP(1, 1), 0.0);
  EXPECT_EQ(PILESECT.CURVZTOP(1, 1), 0.0);
  EXPECT_TRUE(std::isfinite(PILESECT.CURVZBOT(1, 1)));
}

// Set numbers of the nonlinear sections follow the user sets in
// cross-section order; a user-defined-EI section keeps the user sets it
// names. Sections: 1 elastic, 2 concrete (type 1), 3 user EI naming sets 1
// and 2, 4 steel pipe (type 7).
TEST_F(PileSect, MomentCurvatureSetsAreNumberedAfterTheUserSets) {
  struct Case {
    int ndim;
    int z2, y2, z4, y4;
  };
  const Case cases[] = {
      {2, 3, 0, 4, 0},  // plane: one set per section, about z
      {3, 3, 4, 5, 6},  // space: about z, then about y
  };
  for (const Case& k : cases) {
    SetUp();
    ANLFLAGS.NDIM = k.ndim;
    MCURVIN.NMCUSER = 2;
    auto& P = PROPIN;
    P.NCROSS = 4;
    elastic_xs(1, 12.0, 100.0, 100.0, 29.0e6, 0.0, 0.0);
    nonlinear_xs(2, 1);
    nonlinear_xs(3, 10, 1, 2);
    nonlinear_xs(4, 7);
    P.CSTOP(4, 17) = 29.0e6;
    P.CSBOT(4, 17) = 28.0e6;
    P.NPROPIN = 1;
    property(1, 40, 400.0, 1, {{0, 100, 1}, {100, 200, 2}, {200, 300, 3}, {300, 400, 4}});
    build();
    const auto& T = PILESECT;
    EXPECT_EQ(P.XSMCZ(2), k.z2) << k.ndim;
    EXPECT_EQ(P.XSMCY(2), k.y2) << k.ndim;
    EXPECT_EQ(P.XSMCZ(3), 1) << k.ndim;
    EXPECT_EQ(P.XSMCY(3), 2) << k.ndim;
    EXPECT_EQ(P.XSMCZ(4), k.z4) << k.ndim;
    EXPECT_EQ(P.XSMCY(4), k.y4) << k.ndim;
    EXPECT_EQ(T.IEIDXZ(1, 1), 0) << k.ndim;
    EXPECT_EQ(T.IEIDXZ(1, 2), k.z2) << k.ndim;
    EXPECT_EQ(T.IEIDXY(1, 2), k.y2) << k.ndim;
    EXPECT_EQ(T.IEIDXZ(1, 3), 1) << k.ndim;
    EXPECT_EQ(T.IEIDXY(1, 3), 2) << k.ndim;
    EXPECT_EQ(T.IEIDXZ(1, 4), k.z4) << k.ndim;
    EXPECT_EQ(T.EMODTOP(1, 4), 29.0e6) << k.ndim;
    EXPECT_EQ(T.EMODBOT(1, 4), 28.0e6) << k.ndim;
  }
}

}  // namespace
}  // namespace klova
