// UNITCONV: what is converted, by which factor, over which counts, and what
// stays as read, in US customary units, SI and the open system.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/steps.hpp"

namespace klova {
namespace {

// How the file's unit of a value becomes the internal one.
enum class Kind { Depth, Stress, UnitWt, SecLen, SecArea, SecIner, Kept };

// The factors, one operation at a time: US customary and any system other
// than SI take feet and pounds per square/cubic foot, SI takes millimetres
// for section dimensions.
double expected(Kind k, double v, int iunsys) {
  // Only 2 counts as SI; 1, 3, 5 and whatever else arrives take the feet and pound factors, so the
  // open system shares its expected values with US customary units.
  const bool si = iunsys == 2;
  switch (k) {
    // A depth of 100 ft becomes 1200 in; in SI the 100 stays as it is.
    case Kind::Depth: return si ? v : v * 12.0;
    // Two divisions by 12 rather than one by 144, because the table test compares doubles with
    // exact equality and a different sequence of roundings can differ in the last bit. 1440 gives
    // 120, then 10.
    case Kind::Stress: return si ? v : v / 12.0 / 12.0;
    // Three divisions for a weight per cubic foot, again one rounding at a time: 1728 gives 144,
    // 12, then 1.
    case Kind::UnitWt: return si ? v : v / 12.0 / 12.0 / 12.0;
    // Section sizes run the other way round from depths: they change in SI, 610 mm to 0.61 m, and
    // stay as read in every other system.
    case Kind::SecLen: return si ? v / 1000.0 : v;
    case Kind::SecArea: return si ? v / 1000.0 / 1000.0 : v;
    // A second moment is a length to the fourth power, hence four divisions by 1000: 1.0e12
    // becomes 1.0.
    case Kind::SecIner: return si ? v / 1000.0 / 1000.0 / 1000.0 / 1000.0 : v;
    case Kind::Kept: return v;
  }
  // Reached only if k holds a value outside the enumerators, since each of them returns from the
  // switch.
  return v;
}

// One slot of the global blocks together with the conversion it should receive. The same entry
// serves three times: to write the test value, to read it back before the conversion and to read
// the result after it.
struct Field {
  std::string name;
  Kind kind;
  // Looks the slot up anew on each call and returns a reference, so it can be assigned through and
  // no address is held while the blocks are reset or converted.
  std::function<double&()> ref;
};

// Gives each test reset blocks and allocated work arrays, and frees the arrays afterwards. The
// blocks are global, so without this a count or switch set by one test could reach the next.
class UnitConv : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    // Needed before build_model stores through WRKARR. Tests that call reset_blocks again in a
    // loop don't repeat this call, so they rely on the allocation outlasting a reset.
    ALLOCWRK(code);
    // A fatal failure here makes the framework skip the test body, so no test goes on after a
    // failed allocation; TearDown still runs.
    ASSERT_EQ(code, 0);
  }
  void TearDown() override {
    int code = 0;
    // The returned code is not checked; a failure to free does not fail the test.
    FREEWRK(code);
  }
};

// A model with one or two of everything, counts chosen so that the slot
// right after each count must stay untouched. `space` selects NDIM 3.
std::vector<Field> build_model(int iunsys, bool space) {
  GRPSCAL.IUNSYS = iunsys;
  ANLFLAGS.NDIM = space ? 3 : 2;
  ANLFLAGS.IFORCEK = 1;  // never scales an input force
  // The four optional tables, requested curves, input curves, curve modifiers and soil movement,
  // are converted only with their switch at 1. With any of them off, its Depth entries below would
  // fail.
  RUNOPTS.PRNTPY = 1;
  ANLFLAGS.KUSERPY = 1;
  PYMODTAB.PYMODFLAG = 1;
  SOILMOVE.KMOVE = 1;

  LCASETAB.NLCASE = 2;
  LCASETAB.LCNLOAD(1) = 1;
  // Case 1 has its point coordinates converted and case 2 does not. Both lie within NLCASE, so
  // PTCOORD(2,1) tests the flag and not the count.
  LCASEAUX.LCPTFLAG(1) = 1;
  LCASEAUX.LCPTFLAG(2) = 0;
  SOILMOVE.NDLSETS = 1;
  WRKARR.DLSETNPT(1) = 1;
  SOILMOVE.NSMSETS = 1;
  WRKARR.SMSETNPT(1) = 1;
  // Both tables get the same number of rows, so NGROUP must come out as 2 whichever one NDIM
  // selects.
  GRPSCAL.NROWS2D = 2;
  GRPSCAL.NROWS3D = 2;
  PROPIN.NPROPIN = 1;
  PROPIN.NSECTIN(1) = 1;
  PROPIN.NCROSS = 1;
  PROPIN.XSNREBAR(1) = 0;  // the slots are converted whatever the counts
  PROPIN.XSNSTRAND(1) = 0;
  // Two layers of different type let the same parameter slot be checked both ways: slot 2 is a
  // stress to convert in layer 1 and stays as read in layer 2.
  SOILINP.NLAYIN = 2;
  SOILINP.KSOILIN(1) = 1;  // soft clay
  SOILINP.KSOILIN(2) = 9;  // weak rock: cohesion slot holds q_u
  PYREQUEST.NPYREQ = 1;
  PYCURVIN.NPYSETS = 1;
  PYCURVIN.PYINCURV(1) = 1;
  PYMODTAB.NPYMOD = 2;
  // The two point counts differ so that each set is held to its own: if the 5 of set 2 were
  // applied to set 1, PYMDEPTH(1,4) would be converted and the test would fail.
  PYMODTAB.PYMNPTS(1) = 3;
  PYMODTAB.PYMNPTS(2) = 5;
  SOILMOVE.NMOVE = 1;

  // In a plane model the third coordinate must stay as read even in feet; only NDIM 3 turns it
  // into a length to convert.
  const Kind Z = space ? Kind::Depth : Kind::Kept;      // third coordinate
  // Follows NDIM too, but shows in SI only, as section properties are not scaled elsewhere. Iz in
  // slot 11 is converted in both dimensions.
  const Kind IY = space ? Kind::SecIner : Kind::Kept;   // second moment Iy
  // Many converted slots are paired with a Kept one just past the count, so a loop that runs one
  // step too far is caught as well as one that stops short. A new entry needs the kind its slot
  // should have under both values of space. The names serve only as failure messages.
  std::vector<Field> f = {
      {"CAPLENGTH", Kind::Depth, []() -> double& { return GRPDATA.CAPLENGTH; }},
      {"CAPWIDTH", Kind::Depth, []() -> double& { return GRPDATA.CAPWIDTH; }},
      {"CAPTHICK", Kind::Depth, []() -> double& { return GRPDATA.CAPTHICK; }},
      {"CAPEQDIAM", Kind::Depth, []() -> double& { return GRPDATA.CAPEQDIAM; }},
      {"PLATEY", Kind::Kept, []() -> double& { return GRPDATA.PLATEY; }},
      {"CAPK50", Kind::Kept, []() -> double& { return CAPOPTS.CAPK50; }},
      {"CAPYMAX", Kind::Kept, []() -> double& { return CAPOPTS.CAPYMAX; }},
      {"DEFMOVY", Kind::Kept, []() -> double& { return GRPSCAL.DEFMOVY; }},
      {"LCLOAD(1,1,1) force", Kind::Kept, []() -> double& { return LOADTAB.LCLOAD(1, 1, 1); }},
      {"LCLOAD(1,1,3) moment", Kind::Kept, []() -> double& { return LOADTAB.LCLOAD(1, 1, 3); }},
      {"LCLOAD(1,1,6) moment", Kind::Kept, []() -> double& { return LOADTAB.LCLOAD(1, 1, 6); }},
      {"LCLOAD(1,1,7) X", Kind::Depth, []() -> double& { return LOADTAB.LCLOAD(1, 1, 7); }},
      {"LCLOAD(1,1,8) Y", Kind::Depth, []() -> double& { return LOADTAB.LCLOAD(1, 1, 8); }},
      {"LCLOAD(1,1,9) Z", Z, []() -> double& { return LOADTAB.LCLOAD(1, 1, 9); }},
      {"LCLOAD(1,2,7) beyond LCNLOAD", Kind::Kept, []() -> double& { return LOADTAB.LCLOAD(1, 2, 7); }},
      {"PTCOORD(1,1)", Kind::Depth, []() -> double& { return LCASEAUX.PTCOORD(1, 1); }},
      {"PTCOORD(1,2)", Kind::Depth, []() -> double& { return LCASEAUX.PTCOORD(1, 2); }},
      {"PTCOORD(1,3)", Z, []() -> double& { return LCASEAUX.PTCOORD(1, 3); }},
      {"PTCOORD(2,1) LCPTFLAG 0", Kind::Kept, []() -> double& { return LCASEAUX.PTCOORD(2, 1); }},
      {"PTDISP(1,1)", Kind::Kept, []() -> double& { return LCASEAUX.PTDISP(1, 1); }},
      {"PTLOAD(1,1)", Kind::Kept, []() -> double& { return LCASEAUX.PTLOAD(1, 1); }},
      {"DLSETS(1,1,1) depth", Kind::Depth, []() -> double& { return WRKARR.DLSETS(1, 1, 1); }},
      {"DLSETS(1,1,2) load", Kind::Kept, []() -> double& { return WRKARR.DLSETS(1, 1, 2); }},
      {"DLSETS(1,2,1) beyond DLSETNPT", Kind::Kept, []() -> double& { return WRKARR.DLSETS(1, 2, 1); }},
      {"SMSETS(1,1,1) depth", Kind::Depth, []() -> double& { return WRKARR.SMSETS(1, 1, 1); }},
      {"SMSETS(1,1,2) movement", Kind::Kept, []() -> double& { return WRKARR.SMSETS(1, 1, 2); }},
      {"SMSETS(2,1,1) beyond NSMSETS", Kind::Kept, []() -> double& { return WRKARR.SMSETS(2, 1, 1); }},
      {"PLENIN(1)", Kind::Depth, []() -> double& { return PROPIN.PLENIN(1); }},
      {"PLENIN(2) beyond NPROPIN", Kind::Kept, []() -> double& { return PROPIN.PLENIN(2); }},
      {"XTOPIN(1,1)", Kind::Depth, []() -> double& { return PROPIN.XTOPIN(1, 1); }},
      {"XBOTIN(1,1)", Kind::Depth, []() -> double& { return PROPIN.XBOTIN(1, 1); }},
      {"XTOPIN(1,2) beyond NSECTIN", Kind::Kept, []() -> double& { return PROPIN.XTOPIN(1, 2); }},
      {"CSTOP(1,1) diameter", Kind::SecLen, []() -> double& { return PROPIN.CSTOP(1, 1); }},
      {"CSTOP(1,8) web", Kind::SecLen, []() -> double& { return PROPIN.CSTOP(1, 8); }},
      {"CSBOT(1,1) diameter", Kind::SecLen, []() -> double& { return PROPIN.CSBOT(1, 1); }},
      {"CSBOT(1,7) flange", Kind::SecLen, []() -> double& { return PROPIN.CSBOT(1, 7); }},
      {"CSTOP(1,9) shear modulus", Kind::Kept, []() -> double& { return PROPIN.CSTOP(1, 9); }},
      {"CSTOP(1,10) area", Kind::SecArea, []() -> double& { return PROPIN.CSTOP(1, 10); }},
      {"CSBOT(1,10) area", Kind::SecArea, []() -> double& { return PROPIN.CSBOT(1, 10); }},
      {"CSTOP(1,11) Iz", Kind::SecIner, []() -> double& { return PROPIN.CSTOP(1, 11); }},
      {"CSBOT(1,11) Iz", Kind::SecIner, []() -> double& { return PROPIN.CSBOT(1, 11); }},
      {"CSTOP(1,12) Iy", IY, []() -> double& { return PROPIN.CSTOP(1, 12); }},
      {"CSBOT(1,12) Iy", IY, []() -> double& { return PROPIN.CSBOT(1, 12); }},
      {"CSTOP(1,14) GJ", Kind::Kept, []() -> double& { return PROPIN.CSTOP(1, 14); }},
      {"CSTOP(1,17) E", Kind::Kept, []() -> double& { return PROPIN.CSTOP(1, 17); }},
      {"CSTOP(2,1) beyond NCROSS", Kind::Kept, []() -> double& { return PROPIN.CSTOP(2, 1); }},
      {"XSPERIM(1,1)", Kind::SecLen, []() -> double& { return PROPIN.XSPERIM(1, 1); }},
      {"XSPERIM(1,2)", Kind::SecLen, []() -> double& { return PROPIN.XSPERIM(1, 2); }},
      {"XSTHICK(1) pipe wall", Kind::Kept, []() -> double& { return PROPIN.XSTHICK(1); }},
      {"XSMNY(1,1)", Kind::Kept, []() -> double& { return PROPIN.XSMNY(1, 1); }},
      {"XSNLDIM(1,1) ext. width", Kind::SecLen, []() -> double& { return PROPIN.XSNLDIM(1, 1); }},
      {"XSNLDIM(1,10) steel diameter", Kind::SecLen, []() -> double& { return PROPIN.XSNLDIM(1, 10); }},
      {"XSNLMAT(1,1) steel thickness", Kind::SecLen, []() -> double& { return PROPIN.XSNLMAT(1, 1); }},
      {"XSNLMAT(1,2) fc", Kind::Kept, []() -> double& { return PROPIN.XSNLMAT(1, 2); }},
      {"XSRBAREA(1)", Kind::SecArea, []() -> double& { return PROPIN.XSRBAREA(1); }},
      {"XSRBDIAM(1)", Kind::SecLen, []() -> double& { return PROPIN.XSRBDIAM(1); }},
      {"XSRBCOVER(1)", Kind::SecLen, []() -> double& { return PROPIN.XSRBCOVER(1); }},
      {"XSRBFY(1)", Kind::Kept, []() -> double& { return PROPIN.XSRBFY(1); }},
      {"XSTRAREA(1)", Kind::SecArea, []() -> double& { return PROPIN.XSTRAREA(1); }},
      {"XSTRDIAM(1)", Kind::SecLen, []() -> double& { return PROPIN.XSTRDIAM(1); }},
      {"XSTRSPAC(1)", Kind::SecLen, []() -> double& { return PROPIN.XSTRSPAC(1); }},
      {"XSSTAREA(1)", Kind::SecArea, []() -> double& { return PROPIN.XSSTAREA(1); }},
      {"XSSTDIAM(1)", Kind::SecLen, []() -> double& { return PROPIN.XSSTDIAM(1); }},
      {"XSSTCOVER(1)", Kind::SecLen, []() -> double& { return PROPIN.XSSTCOVER(1); }},
      {"XSSTFAL(1) force", Kind::Kept, []() -> double& { return PROPIN.XSSTFAL(1); }},
      {"XSREBAR(1,100,1) area", Kind::SecArea, []() -> double& { return PROPIN.XSREBAR(1, 100, 1); }},
      {"XSREBAR(1,100,2) Y", Kind::SecLen, []() -> double& { return PROPIN.XSREBAR(1, 100, 2); }},
      {"XSREBAR(1,1,4) diameter", Kind::SecLen, []() -> double& { return PROPIN.XSREBAR(1, 1, 4); }},
      {"XSSTRAND(1,100,1) area", Kind::SecArea, []() -> double& { return PROPIN.XSSTRAND(1, 100, 1); }},
      {"XSSTRAND(1,50,3) Z", Kind::SecLen, []() -> double& { return PROPIN.XSSTRAND(1, 50, 3); }},
      {"XTIN(1)", Kind::Depth, []() -> double& { return SOILINP.XTIN(1); }},
      {"XBIN(2)", Kind::Depth, []() -> double& { return SOILINP.XBIN(2); }},
      {"XTIN(3) beyond NLAYIN", Kind::Kept, []() -> double& { return SOILINP.XTIN(3); }},
      {"SOILPAR(1,1,1) unit weight", Kind::UnitWt, []() -> double& { return SOILINP.SOILPAR(1, 1, 1); }},
      {"SOILPAR(1,2,1) unit weight", Kind::UnitWt, []() -> double& { return SOILINP.SOILPAR(1, 2, 1); }},
      {"SOILPAR(1,1,2) cohesion", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(1, 1, 2); }},
      {"SOILPAR(1,2,2) cohesion", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(1, 2, 2); }},
      {"SOILPAR(1,1,3) friction angle", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(1, 1, 3); }},
      {"SOILPAR(1,1,4) k", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(1, 1, 4); }},
      {"SOILPAR(1,1,6) e50", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(1, 1, 6); }},
      {"SOILPAR(1,1,8) side friction", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(1, 1, 8); }},
      {"SOILPAR(1,2,9) tip resistance", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(1, 2, 9); }},
      {"SOILPAR(1,1,10)", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(1, 1, 10); }},
      {"SOILPAR(2,1,2) weak rock q_u", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(2, 1, 2); }},
      {"SOILPAR(2,2,2) weak rock q_u", Kind::Kept, []() -> double& { return SOILINP.SOILPAR(2, 2, 2); }},
      {"SOILPAR(2,1,8) weak rock side friction", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(2, 1, 8); }},
      {"SOILPAR(2,2,9) weak rock tip", Kind::Stress, []() -> double& { return SOILINP.SOILPAR(2, 2, 9); }},
      {"SOILPAR(2,1,1) weak rock unit weight", Kind::UnitWt, []() -> double& { return SOILINP.SOILPAR(2, 1, 1); }},
      {"PYRQDEPTH(1)", Kind::Depth, []() -> double& { return PYREQUEST.PYRQDEPTH(1); }},
      {"PYRQDEPTH(2) beyond NPYREQ", Kind::Kept, []() -> double& { return PYREQUEST.PYRQDEPTH(2); }},
      {"PYRQY(1,1) deflection", Kind::Kept, []() -> double& { return PYREQUEST.PYRQY(1, 1); }},
      {"PYIDEPTH(1,1)", Kind::Depth, []() -> double& { return PYCURVIN.PYIDEPTH(1, 1); }},
      {"PYIDEPTH(1,2) beyond PYINCURV", Kind::Kept, []() -> double& { return PYCURVIN.PYIDEPTH(1, 2); }},
      {"PYIP(1,1,1)", Kind::Kept, []() -> double& { return PYCURVIN.PYIP(1, 1, 1); }},
      {"PYIY(1,1,1)", Kind::Kept, []() -> double& { return PYCURVIN.PYIY(1, 1, 1); }},
      {"PYMDEPTH(1,3)", Kind::Depth, []() -> double& { return PYMODTAB.PYMDEPTH(1, 3); }},
      {"PYMDEPTH(1,4) beyond PYMNPTS(1)", Kind::Kept, []() -> double& { return PYMODTAB.PYMDEPTH(1, 4); }},
      {"PYMDEPTH(2,5)", Kind::Depth, []() -> double& { return PYMODTAB.PYMDEPTH(2, 5); }},
      {"PYMDEPTH(2,6) beyond PYMNPTS(2)", Kind::Kept, []() -> double& { return PYMODTAB.PYMDEPTH(2, 6); }},
      {"PYMPFAC(1,1)", Kind::Kept, []() -> double& { return PYMODTAB.PYMPFAC(1, 1); }},
      {"SMVDEPTH(1)", Kind::Depth, []() -> double& { return SOILMOVE.SMVDEPTH(1); }},
      {"SMVDEPTH(2) beyond NMOVE", Kind::Kept, []() -> double& { return SOILMOVE.SMVDEPTH(2); }},
      {"SMVY(1)", Kind::Kept, []() -> double& { return SOILMOVE.SMVY(1); }},
      {"SMVZKEEP(1)", Kind::Kept, []() -> double& { return SOILMOVE.SMVZKEEP(1); }},
      {"CURVYLIST(1)", Kind::Kept, []() -> double& { return CURVOPTS.CURVYLIST(1); }},
      {"AXULOAD(1,1)", Kind::Kept, []() -> double& { return AXTABLES.AXULOAD(1, 1); }},
      {"AXUDISP(1,1)", Kind::Kept, []() -> double& { return AXTABLES.AXUDISP(1, 1); }},
      {"MCUMOM(1,1,1)", Kind::Kept, []() -> double& { return MCURVIN.MCUMOM(1, 1, 1); }},
  };
  // The arrangement table NDIM selects: its four length columns of rows
  // 1..2; row 3 and the other table stay.
  for (int r = 1; r <= 3; ++r) {
    // All nine columns are listed, not just the lengths, so scaling a wrong column of this table
    // fails too.
    for (int k = 1; k <= 9; ++k) {
      const bool len = !space && r <= 2 && (k == 2 || k == 6 || k == 7 || k == 9);
      // The indices are captured by value because the accessor is called after these loops have
      // ended; a reference to r or k would dangle by then.
      f.push_back({"GRPIN2R(" + std::to_string(r) + "," + std::to_string(k) + ")", len ? Kind::Depth : Kind::Kept,
                   [r, k]() -> double& { return PILEARR.GRPIN2R(r, k); }});
    }
    for (int k = 1; k <= 14; ++k) {
      // The mirror image of the plane table: with space false, all 14 columns are Kept, and with
      // space true, only these four in rows 1 and 2 change.
      const bool len = space && r <= 2 && (k == 8 || k == 9 || k == 10 || k == 14);
      f.push_back({"GRPIN3R(" + std::to_string(r) + "," + std::to_string(k) + ")", len ? Kind::Depth : Kind::Kept,
                   [r, k]() -> double& { return PILEARR.GRPIN3R(r, k); }});
    }
  }
  // Distinct values, none a multiple of another's conversion.
  for (std::size_t i = 0; i < f.size(); ++i) f[i].ref() = 100.0 + 7.0 * static_cast<double>(i);
  // The blocks now hold the inputs: entry 0 is 100, entry 1 is 107 and so on. In feet CAPLENGTH,
  // entry 0, should become 1200.
  return f;
}

// Every row of the conversion table, in each unit system and dimension;
// IUNSYS 3 and 5 are the open system.
TEST_F(UnitConv, EveryValueByItsFactorOverItsCount) {
  for (int iunsys : {1, 2, 3, 5}) {
    for (bool space : {false, true}) {
      // Adds the current combination to each failure message; the field name alone would not tell
      // which of the eight passes failed.
      SCOPED_TRACE("IUNSYS " + std::to_string(iunsys) + (space ? " space" : " plane"));
      // The preceding pass left converted values and an NGROUP of 2 behind, and that old 2 could
      // satisfy the check below by itself.
      reset_blocks();
      std::vector<Field> f = build_model(iunsys, space);
      std::vector<double> before;
      // Must be read before UNITCONV, which overwrites the slots in place; afterwards the inputs
      // can no longer be had from the blocks.
      for (auto& x : f) before.push_back(x.ref());
      int code = 0;
      UNITCONV(code);
      EXPECT_EQ(code, 0);
      EXPECT_EQ(GRPSCAL.NGROUP, 2);
      // Compared with exact equality, not a tolerance. This holds only while expected divides in
      // the same steps as the conversion, so a change to the arithmetic on one side has to be made
      // on the other.
      for (std::size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].ref(), expected(f[i].kind, before[i], iunsys)) << f[i].name;
    }
  }
}

// The hand-checked examples: SI section dimensions in millimetres, US feet
// and pounds per square and cubic foot.
TEST_F(UnitConv, SiSectionDimensions) {
  GRPSCAL.IUNSYS = 2;
  ANLFLAGS.NDIM = 3;
  PROPIN.NPROPIN = 1;
  // A length along the pile is already in metres and stays 18, while the section sizes below are
  // in millimetres: SI input mixes the two.
  PROPIN.PLENIN(1) = 18.0;
  PROPIN.NCROSS = 1;
  PROPIN.CSTOP(1, 1) = 610.0;
  PROPIN.CSTOP(1, 10) = 1.0e6;
  PROPIN.CSTOP(1, 11) = 1.0e12;
  SOILINP.NLAYIN = 1;
  SOILINP.SOILPAR(1, 1, 2) = 25.0;
  int code = 0;
  UNITCONV(code);
  // The expected numbers are typed in by hand here, so a few units in the last place are allowed:
  // 610 / 1000, 1.0e6 / 1000 / 1000, and 1.0e12 divided four times by 1000.
  EXPECT_DOUBLE_EQ(PROPIN.CSTOP(1, 1), 0.61);
  EXPECT_DOUBLE_EQ(PROPIN.CSTOP(1, 10), 1.0);
  EXPECT_DOUBLE_EQ(PROPIN.CSTOP(1, 11), 1.0);
  // Values that must not be touched are compared exactly, since no arithmetic should have reached
  // them.
  EXPECT_EQ(PROPIN.PLENIN(1), 18.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 2), 25.0);
}

TEST_F(UnitConv, UsFeetAndPounds) {
  GRPSCAL.IUNSYS = 1;
  ANLFLAGS.NDIM = 2;
  // Set so that the force of 5000 below is left alone and can be checked as unchanged.
  ANLFLAGS.IFORCEK = 1;
  PROPIN.NPROPIN = 1;
  PROPIN.PLENIN(1) = 60.0;
  PROPIN.NCROSS = 1;
  PROPIN.CSTOP(1, 1) = 24.0;
  SOILINP.NLAYIN = 2;
  SOILINP.KSOILIN(1) = 1;
  // 1728 is 12 cubed and 1440 is ten times 12 squared, so each intermediate quotient is a whole
  // number and the results can be compared exactly.
  SOILINP.SOILPAR(1, 1, 1) = 1728.0;
  SOILINP.SOILPAR(1, 1, 2) = 1440.0;
  SOILINP.KSOILIN(2) = 9;
  SOILINP.SOILPAR(2, 1, 2) = 1440.0;  // uniaxial strength, kept
  // Same layer and same input as the strength above, but this slot is converted: type 9 exempts
  // slot 2 only, not the layer's other stresses.
  SOILINP.SOILPAR(2, 1, 8) = 1440.0;
  LCASETAB.NLCASE = 1;
  LCASETAB.LCNLOAD(1) = 1;
  LOADTAB.LCLOAD(1, 1, 2) = 5000.0;
  int code = 0;
  UNITCONV(code);
  EXPECT_EQ(PROPIN.PLENIN(1), 720.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 2), 10.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 1), 1.0);
  EXPECT_EQ(PROPIN.CSTOP(1, 1), 24.0);
  EXPECT_EQ(SOILINP.SOILPAR(2, 1, 2), 1440.0);
  EXPECT_EQ(SOILINP.SOILPAR(2, 1, 8), 10.0);
  EXPECT_EQ(LOADTAB.LCLOAD(1, 1, 2), 5000.0);
}

// The optional tables are converted only when their switch is exactly 1.
TEST_F(UnitConv, OptionalTablesOnlyWhenSwitchIsOne) {
  // Has to be a system that scales depths. In SI the 2.0 would stay 2.0 whatever the switches do,
  // and the test would prove nothing.
  GRPSCAL.IUNSYS = 1;
  ANLFLAGS.NDIM = 2;
  // Each table gets a count of one and a depth of 2.0, so a conversion that ignored its switch
  // would reach the slot and turn it into 24.0.
  PYREQUEST.NPYREQ = 1;
  PYREQUEST.PYRQDEPTH(1) = 2.0;
  PYCURVIN.NPYSETS = 1;
  PYCURVIN.PYINCURV(1) = 1;
  PYCURVIN.PYIDEPTH(1, 1) = 2.0;
  PYMODTAB.NPYMOD = 1;
  PYMODTAB.PYMNPTS(1) = 1;
  PYMODTAB.PYMDEPTH(1, 1) = 2.0;
  SOILMOVE.NMOVE = 1;
  SOILMOVE.SMVDEPTH(1) = 2.0;
  // The value 2 tells a test for exactly 1 from a test for nonzero; a switch of 0 would pass under
  // either.
  RUNOPTS.PRNTPY = 2;
  ANLFLAGS.KUSERPY = 2;
  PYMODTAB.PYMODFLAG = 2;
  SOILMOVE.KMOVE = 2;
  int code = 0;
  UNITCONV(code);
  EXPECT_EQ(PYREQUEST.PYRQDEPTH(1), 2.0);
  EXPECT_EQ(PYCURVIN.PYIDEPTH(1, 1), 2.0);
  EXPECT_EQ(PYMODTAB.PYMDEPTH(1, 1), 2.0);
  EXPECT_EQ(SOILMOVE.SMVDEPTH(1), 2.0);
}

// NGROUP follows the table NDIM selects; no rows (or a negative count) is 0.
TEST_F(UnitConv, NgroupFromTheSelectedTable) {
  struct Case {
    int ndim, rows2d, rows3d, ngroup;
  };
  // The first two cases share their row counts and differ only in NDIM, giving 4 and 9. The next
  // two leave the selected table empty while the other has 5 rows, so falling back on the other
  // table would show. The last expects a count of -3 to give 0, not -3.
  for (const Case& c : {Case{2, 4, 9, 4}, Case{3, 4, 9, 9}, Case{2, 0, 5, 0}, Case{3, 5, 0, 0}, Case{2, -3, 0, 0}}) {
    // Keeps the result of one case from standing in for the next, which matters most for the three
    // in a row that expect 0.
    reset_blocks();
    GRPSCAL.IUNSYS = 1;
    ANLFLAGS.NDIM = c.ndim;
    GRPSCAL.NROWS2D = c.rows2d;
    GRPSCAL.NROWS3D = c.rows3d;
    int code = 0;
    UNITCONV(code);
    EXPECT_EQ(GRPSCAL.NGROUP, c.ngroup) << c.ndim << " " << c.rows2d << " " << c.rows3d;
  }
}

}  // namespace
}  // namespace klova
