// The cross-section tables of the input echo: the block of each cross
// section and the properties tables, in the plane and in space, in US and
// SI units. Every expected line is written by hand from the report formats:
// labels "(5X,' LABEL : ',\)", values WRREALG(13, 5), units "(' ',A2)" and
// the like; WRREALG(w, n) prints n decimals in (0.1, 1), n+2 in (0.01, 0.1],
// n+1 significant digits above 1 (F13.4 for 24), and the exponent form at
// 0.01 and below and from 10^n on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "echo/echoprep.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

constexpr int kUnit = 32;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// A label line piece: 5X and the quoted label text.
std::string lab(const std::string& text) { return blanks(5) + " " + text; }
// A value line: label, the value field, the unit format's blank and unit.
std::string val(const std::string& label, const std::string& field, const std::string& unit) {
  return lab(label) + field + " " + unit + "\n";
}
// A name in A32.
std::string a32(const std::string& s) { return s + blanks(32 - static_cast<int>(s.size())); }
std::string block_head(int c, const std::string& name) {
  return "\n" + lab("CROSS SECTION       : ") + blanks(4) + std::to_string(c) + "\n" +
         lab("SECTION NAME        : ") + a32(name) + "\n";
}

class CrossEcho : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    units(1);
    ANLFLAGS.NDIM = 2;
    path_ = ::testing::TempDir() + "crossecho_" + std::to_string(getpid()) + ".txt";
    seqio::open(kUnit, path_);
  }
  void TearDown() override {
    seqio::close(kUnit);
    std::remove(path_.c_str());
  }
  static void units(int iunsys) {
    GRPSCAL.IUNSYS = iunsys;
    UNITLAB(iunsys == 1 ? 1 : -1, 0);
  }
  std::string text() {
    seqio::close(kUnit);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string path_;
};

void name(int c, const char* s) { PROPIN.XSNAME(c).assign(s); }

// Plane, US: a pipe with a specified moment capacity, a tapered general
// section and a confined round concrete shaft with two rebars and strain
// hardening.
void plane_us_model() {
  auto& P = PROPIN;
  P.NCROSS = 3;
  name(1, "PIPE 24");
  P.XSSHAPE(1) = 1;
  P.XSMNFLAG(1) = 1;
  P.CSTOP(1, 1) = 24.0;
  P.CSTOP(1, 2) = 23.0;
  P.CSTOP(1, 10) = 36.9;
  P.CSTOP(1, 11) = 2500.0;
  P.CSTOP(1, 15) = 5.0e6;
  P.CSTOP(1, 16) = 2.0e5;
  P.CSTOP(1, 17) = 29.0e6;
  P.XSPERIM(1, 1) = 75.4;

  name(2, "TAPERED");
  P.XSSHAPE(2) = 0;
  P.XSTAPER(2) = 1;
  P.CSTOP(2, 1) = 30.0;
  P.CSBOT(2, 1) = 20.0;
  P.CSTOP(2, 10) = 700.0;
  P.CSBOT(2, 10) = 314.0;
  P.CSTOP(2, 11) = 39760.0;
  P.CSBOT(2, 11) = 7850.0;
  P.CSTOP(2, 17) = P.CSBOT(2, 17) = 4.0e6;
  P.XSPERIM(2, 1) = 94.2;
  P.XSPERIM(2, 2) = 62.8;

  name(3, "SHAFT");
  P.XSNONLIN(3) = 1;
  P.XSNLTYPE(3) = 2;
  P.CSTOP(3, 1) = 36.0;
  P.CSTOP(3, 10) = 1017.9;
  P.CSTOP(3, 11) = 82448.0;  // not printed: a concrete shaft bends by its sets
  P.CSTOP(3, 17) = 3.6e6;
  P.XSPERIM(3, 1) = 113.1;
  P.XSNLDIM(3, 3) = 36.0;
  P.XSNLMAT(3, 2) = 4000.0;
  P.XSNREBAR(3) = 2;
  P.XSRBLAY(3) = 0;
  P.XSRBDIAM(3) = 1.128;
  P.XSRBAREA(3) = 1.0;
  P.XSRBE(3) = 29.0e6;
  P.XSRBFY(3) = 60000.0;
  P.XSRBCOVER(3) = 3.0;
  P.XSREBAR(3, 1, 2) = 14.436;
  P.XSREBAR(3, 2, 2) = -14.436;
  P.XSCONF(3) = 1;
  P.XSTRTYPE(3) = 0;
  P.XSNTR(3) = 20;
  P.XSTRDIAM(3) = 0.5;
  P.XSTRAREA(3) = 0.2;
  P.XSTRSPAC(3) = 6.0;
  P.XSTRFY(3) = 60000.0;
  P.XSHARDEN(3) = 1;
  P.XSESH(3) = 0.008;
  P.XSESU(3) = 0.09;
  P.XSFUFY(3) = 1.5;
  P.XSMCZ(3) = 4;  // assigned set: not printed for a concrete shaft
}

TEST_F(CrossEcho, PlaneUsBlocks) {
  plane_us_model();
  echo_cross_sections(kUnit);
  const std::string psi = "LBS/IN**2";
  std::string e = "\n     * PILE CROSS SECTIONS *\n";
  // 1: elastic with specified moment capacity, circular pipe.
  e += block_head(1, "PIPE 24");
  e += lab("TYPE") + blanks(16) + ":  ELASTIC WITH\n";
  e += blanks(28) + " SPEC. MOMENT CAPACITY\n";
  e += lab("CROSS SECTION TYPE  :") + " CIRCULAR PIPE    \n";
  e += val("EXTERNAL DIAMETER   : ", "      24.0000", "IN");
  e += val("INTERNAL DIAMETER   : ", "      23.0000", "IN");
  e += val("YOUNG MODULUS       : ", "  2.90000E+07", psi);
  e += val("PLASTIC MOMENT      : ", "  5.00000E+06", "LBS-IN");
  // 2: tapered general section, top and bottom on each line.
  e += block_head(2, "TAPERED");
  e += lab("TYPE                : ") + " ELASTIC\n";
  e += lab("CROSS SECTION TYPE  :") + " GENERAL SECTION  \n";
  e += lab("TAPERED SECTION       ") + "         TOP                  BOTTOM\n";
  e += lab("EQUIVALENT DIAMETER : ") + "      30.0000" + " IN" + blanks(7) + "      20.0000" + " IN\n";
  e += lab("YOUNG MODULUS       : ") + "  4.00000E+06" + " " + psi + "  4.00000E+06" + " " + psi + "\n";
  // 3: nonlinear round shaft.
  e += block_head(3, "SHAFT");
  e += lab("TYPE                : ") + " NONLINEAR\n";
  e += lab("CROSS SECTION TYPE  :") + " ROUND CONCRETE SHAFT       \n";
  e += val("EXTERNAL DIAMETER   : ", "      36.0000", "IN");
  e += val("CONCRETE FC         : ", "      4000.00", psi);
  e += lab("NUMBER REBARS       : ") + blanks(12) + "2" + " \n";
  e += val("DIAMETER REINF.     : ", "      1.12800", "IN");
  e += val("AREA REINFORCEMENT  : ", "      1.00000", "IN**2");
  e += val("ES REINFORCEMENT    : ", "  2.90000E+07", psi);
  e += val("FY REINFORCEMENT    : ", "      60000.0", psi);
  e += lab("REINF. LAYOUT       : ") + blanks(5) + " CIRCULAR    \n";
  e += val("COVER               : ", "      3.00000", "IN");
  e += lab("REINF. COORDS       : ") + blanks(7) + " IN" + blanks(13) + " IN" + " \n";
  e += lab("- REBAR ") + "   1" + blanks(7) + " : " + "      14.4360" + blanks(3) + "      0.00000" + " \n";
  e += lab("- REBAR ") + "   2" + blanks(7) + " : " + "     -14.4360" + blanks(3) + "      0.00000" + " \n";
  e += val("EQ. YOUNG MODULUS   : ", "  3.60000E+06", psi);
  e += lab("CONFINED SECTION      ") + " \n";
  e += lab("TRANSV. REINF. TYPE : ") + blanks(5) + " SPIRAL      \n";
  e += lab("NUMBER TR. REBARS   : ") + blanks(11) + "20" + " \n";
  e += val("DIAMETER TR. REINF. : ", "      0.50000", "IN");
  e += val("AREA TRANSV. REINF. : ", "      0.20000", "IN**2");
  e += val("SPACING TR. REINF.  : ", "      6.00000", "IN");
  e += val("FY TRANSV. REINF.   : ", "      60000.0", psi);
  e += lab("USE STRAIN HARDENING MODEL ") + "\n";
  e += lab("ESH                 : ") + "  8.00000E-03" + " \n";
  e += lab("ESU                 : ") + "    0.0900000" + " \n";
  e += lab("FU/FY               : ") + "      1.50000" + " \n";
  EXPECT_EQ(text(), e);
}

// The specified-moment-capacity flag: above 0 is a capacity (type lines
// and plastic moment), 0 or below is none.
TEST_F(CrossEcho, MomentCapacityFlagAboveZeroActsAsOneAndZeroOrBelowAsZero) {
  const std::string with = lab("TYPE") + blanks(16) + ":  ELASTIC WITH\n" + blanks(28) + " SPEC. MOMENT CAPACITY\n";
  const std::string plain = lab("TYPE                : ") + " ELASTIC\n";
  const std::string plastic = val("PLASTIC MOMENT      : ", "  5.00000E+06", "LBS-IN");
  for (const int flag : {1, 2, 0, -1}) {
    SCOPED_TRACE(flag);
    TearDown();
    SetUp();
    plane_us_model();
    PROPIN.NCROSS = 1;
    PROPIN.XSMNFLAG(1) = flag;
    echo_cross_sections(kUnit);
    const std::string t = text();
    const bool capacity = flag > 0;
    EXPECT_EQ(t.find(with) != std::string::npos, capacity) << t;
    EXPECT_EQ(t.find(plain) != std::string::npos, !capacity) << t;
    EXPECT_EQ(t.find(plastic) != std::string::npos, capacity) << t;
  }
}

TEST_F(CrossEcho, PlaneUsPropertiesTables) {
  plane_us_model();
  echo_cross_section_properties(kUnit);
  std::string e = "\n     * PILE CROSS SECTIONS PROPERTIES *\n";
  e += "\n" + blanks(5) + "         ELASTIC SECTIONS         \n";
  // (/5X,'  SECT',11X,'DIAM,',A2,5X,3X,'PERIM,',A2,4X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,' Mn,',A3,A1,A2,5X,' Vn,',A3)
  e += "\n" + blanks(5) + "  SECT" + blanks(11) + "DIAM,IN" + blanks(8) + "PERIM,IN" + blanks(4) + "AREA,IN**2" +
       blanks(4) + "  I,IN**4" + blanks(4) + " Mn,LBS-IN" + blanks(5) + " Vn,LBS\n";
  // Rows: 5X, I5, 1X, then 5X (or 1X 'TOP' 1X), six F14-wide values, WREOL.
  e += blanks(5) + "    1" + blanks(1) + blanks(5) + "       24.0000" + "       75.4000" + "       36.9000" +
       "       2500.00" + "   5.00000E+06" + "   2.00000E+05" + " \n";
  e += blanks(5) + "    2" + blanks(1) + " TOP " + "       30.0000" + "       94.2000" + "       700.000" +
       "       39760.0" + "       0.00000" + "       0.00000" + " \n";
  e += blanks(11) + " BOT " + "       20.0000" + "       62.8000" + "       314.000" + "       7850.00" +
       "       0.00000" + "       0.00000" + " \n";
  e += "\n" + blanks(5) + "         NONLINEAR SECTIONS       \n";
  // (/5X,'  SECT',11X,'DIAM,',A2,5X,'PERIM,',A2,4X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,' EI INDEX ',4X,' Mn,',A3,A1,A2,5X,' Vn,',A3)
  e += "\n" + blanks(5) + "  SECT" + blanks(11) + "DIAM,IN" + blanks(5) + "PERIM,IN" + blanks(4) + "AREA,IN**2" +
       blanks(4) + "  I,IN**4" + blanks(4) + " EI INDEX " + blanks(4) + " Mn,LBS-IN" + blanks(5) + " Vn,LBS\n";
  // 5X, I5, 1X, 5X, diam, perim, area, I (0: not a user-EI section), 5X, set (0), Mn, Vn.
  e += blanks(5) + "    3" + blanks(1) + blanks(5) + "       36.0000" + "       113.100" + "       1017.90" +
       "       0.00000" + blanks(5) + "    0" + "       0.00000" + "       0.00000" + " \n";
  EXPECT_EQ(text(), e);
}

TEST_F(CrossEcho, WithoutCrossSectionsOnlyTheHeadingsAppear) {
  echo_cross_sections(kUnit);
  echo_cross_section_properties(kUnit);
  EXPECT_EQ(text(),
            "\n     * PILE CROSS SECTIONS *\n"
            "\n     * PILE CROSS SECTIONS PROPERTIES *\n");
}

// Space, SI (internal metres and kilonewtons, section items printed in
// millimetres): an H section with both plastic moments and a user-defined
// EI section with a set about z only.
void space_si_model() {
  auto& P = PROPIN;
  P.NCROSS = 2;
  name(1, "HP 310");
  P.XSSHAPE(1) = 4;
  P.XSMNFLAG(1) = 1;
  P.CSTOP(1, 1) = 0.35;
  P.CSTOP(1, 3) = 0.3;
  P.CSTOP(1, 4) = 0.31;
  P.CSTOP(1, 7) = 0.02;
  P.CSTOP(1, 8) = 0.012;
  P.CSTOP(1, 9) = 7.7e7;
  P.CSTOP(1, 10) = 0.01;
  P.CSTOP(1, 11) = 2.0e-4;
  P.CSTOP(1, 12) = 7.0e-5;
  P.CSTOP(1, 14) = 500.0;
  P.CSTOP(1, 15) = 400.0;
  P.CSTOP(1, 16) = 300.0;
  P.CSTOP(1, 17) = 2.0e8;
  P.XSPERIM(1, 1) = 1.8;
  P.XSMNY(1, 1) = 150.0;

  name(2, "USER EI");
  P.XSNONLIN(2) = 1;
  P.XSNLTYPE(2) = 10;
  P.XSMCZ(2) = 1;
  P.XSMCY(2) = 0;
  P.CSTOP(2, 1) = 0.6;
  P.CSTOP(2, 10) = 0.25;
  P.CSTOP(2, 11) = 0.0064;
  P.CSTOP(2, 12) = 0.005;
  P.CSTOP(2, 14) = 1.0e5;
  P.CSTOP(2, 15) = 2000.0;
  P.CSTOP(2, 16) = 800.0;
  P.CSTOP(2, 17) = 2.5e7;
  P.XSPERIM(2, 1) = 2.0;
}

TEST_F(CrossEcho, SpaceSiBlocks) {
  units(2);
  ANLFLAGS.NDIM = 3;
  space_si_model();
  echo_cross_sections(kUnit);
  const std::string kpa = " KN/ M**2";
  std::string e = "\n     * PILE CROSS SECTIONS *\n";
  e += block_head(1, "HP 310");
  e += lab("TYPE") + blanks(16) + ":  ELASTIC WITH\n";
  e += blanks(28) + " SPEC. MOMENT CAPACITY\n";
  e += lab("CROSS SECTION TYPE  :") + " H SECTION        \n";
  e += val("EQUIVALENT DIAMETER : ", "      350.000", "MM");
  e += val("EXTERNAL WIDTH      : ", "      300.000", "MM");
  e += val("EXTERNAL DEPTH      : ", "      310.000", "MM");
  e += val("FLANGE THICKNESS    : ", "      20.0000", "MM");
  e += val("WEB THICKNESS       : ", "      12.0000", "MM");
  e += val("YOUNG MODULUS       : ", "  2.00000E+08", kpa);
  e += val("SHEAR MODULUS       : ", "  7.70000E+07", kpa);
  e += val("PLASTIC MOMENT ZZ   : ", "      400.000", " KN- M");
  e += val("PLASTIC MOMENT YY   : ", "      150.000", " KN- M");
  e += block_head(2, "USER EI");
  e += lab("TYPE                : ") + " NONLINEAR\n";
  e += lab("CROSS SECTION TYPE  :") + " USER DEFINED EI            \n";
  e += val("EQUIVALENT DIAMETER : ", "      600.000", "MM");
  // No set about y: the section bends elastically about y, so its modulus
  // is shown.
  e += val("YOUNG MODULUS       : ", "  2.50000E+07", kpa);
  EXPECT_EQ(text(), e);
}

TEST_F(CrossEcho, SpaceSiPropertiesTables) {
  units(2);
  ANLFLAGS.NDIM = 3;
  space_si_model();
  echo_cross_section_properties(kUnit);
  std::string e = "\n     * PILE CROSS SECTIONS PROPERTIES *\n";
  e += "\n" + blanks(5) + "         ELASTIC SECTIONS         \n";
  // (/2X,'  SECT',9X,'DIAM,',A2,3X,2X,'PERIM,',A2,1X,2X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,3X,
  //  ' Iy,',A2,A2,A1,2X,' GJ,',A3,A1,A2,A2,A1,2X,' Mn,',A3,A1,A2,3X,' Vn,',A3)
  e += "\n" + blanks(2) + "  SECT" + blanks(9) + "DIAM,MM" + blanks(5) + "PERIM,MM" + blanks(3) + "AREA,MM**2" +
       blanks(2) + " Iz,MM**4" + blanks(3) + " Iy,MM**4" + blanks(2) + " GJ, KN- M**2" + blanks(2) +
       " Mn, KN- M" + blanks(3) + " Vn, KN\n";
  // 2X, I5, 1X, 4X, (12,4) diam, (14,5) perim, (12,4) area, Iz, Iy, 1X, (12,4) GJ, Mn, Vn.
  e += blanks(2) + "    1" + blanks(1) + blanks(4) + "      350.00" + "       1800.00" + "  1.0000E+04" +
       "  2.0000E+08" + "  7.0000E+07" + blanks(1) + "      500.00" + "      400.00" + "      300.00" + " \n";
  e += "\n" + blanks(5) + "         NONLINEAR SECTIONS       \n";
  // (/2X,'  SECT',4X,'DIAM,',A2,3X,'PERIM,',A2,1X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,2X,' Iy,',A2,A2,A1,1X,
  //  ' GJ,',A3,A1,A2,A2,A1,2X,' EIz IND ',' EIy IND ',1X,' Mn,',A3,A1,A2,3X,' Vn,',A3)
  e += "\n" + blanks(2) + "  SECT" + blanks(4) + "DIAM,MM" + blanks(3) + "PERIM,MM" + blanks(1) + "AREA,MM**2" +
       blanks(2) + " Iz,MM**4" + blanks(2) + " Iy,MM**4" + blanks(1) + " GJ, KN- M**2" + blanks(2) +
       " EIz IND " + " EIy IND " + blanks(1) + " Mn, KN- M" + blanks(3) + " Vn, KN\n";
  // 2X, I5, 1X, (11,4) diam, perim, area, Iz (0: bends by set 1), Iy, 2X, GJ, 2X, set z, 4X, set y, 4X, Mn, Vn.
  e += blanks(2) + "    2" + blanks(1) + "     600.00" + "     2000.0" + " 2.5000E+05" + "     0.0000" +
       " 5.0000E+09" + blanks(2) + " 1.0000E+05" + blanks(2) + "    1" + blanks(4) + "    0" + blanks(4) +
       "     2000.0" + "     800.00" + " \n";
  EXPECT_EQ(text(), e);
}

// Strains and the strength ratio of the hardening model have no unit: in SI
// they print as entered, not scaled by the section-area conversion (10^6).
TEST_F(CrossEcho, StrainHardeningValuesPrintUnconverted) {
  units(2);
  auto& P = PROPIN;
  P.NCROSS = 1;
  name(1, "PILE 400");
  P.XSNONLIN(1) = 1;
  P.XSNLTYPE(1) = 1;
  P.CSTOP(1, 1) = 0.45;
  P.CSTOP(1, 17) = 2.5e7;
  P.XSNLDIM(1, 1) = P.XSNLDIM(1, 2) = 0.4;
  P.XSNLMAT(1, 2) = 35000.0;
  P.XSCONF(1) = 1;
  P.XSNTR(1) = 12;
  P.XSNLEGY(1) = 2;
  P.XSNLEGZ(1) = 3;
  P.XSTRDIAM(1) = 0.012;
  P.XSTRAREA(1) = 1.13e-4;
  P.XSTRSPAC(1) = 0.15;
  P.XSTRFY(1) = 414000.0;
  P.XSHARDEN(1) = 1;
  P.XSESH(1) = 0.008;
  P.XSESU(1) = 0.09;
  P.XSFUFY(1) = 1.25;
  echo_cross_sections(kUnit);
  const std::string kpa = " KN/ M**2";
  std::string e = "\n     * PILE CROSS SECTIONS *\n";
  e += block_head(1, "PILE 400");
  e += lab("TYPE                : ") + " NONLINEAR\n";
  e += lab("CROSS SECTION TYPE  :") + " RECTANGULAR CONCRETE PILE  \n";
  e += val("EQUIVALENT DIAMETER : ", "      450.000", "MM");
  e += val("EXTERNAL WIDTH      : ", "      400.000", "MM");
  e += val("EXTERNAL DEPTH      : ", "      400.000", "MM");
  e += val("CONCRETE FC         : ", "      35000.0", kpa);
  e += val("EQ. YOUNG MODULUS   : ", "  2.50000E+07", kpa);  // once, without rebars
  e += lab("CONFINED SECTION      ") + " \n";
  e += lab("NUMBER TR. REBARS   : ") + blanks(11) + "12" + " \n";
  e += lab("NUMBER LEGS Y       : ") + blanks(12) + "2" + " \n";
  e += lab("NUMBER LEGS Z       : ") + blanks(12) + "3" + " \n";
  e += val("DIAMETER TR. REINF. : ", "      12.0000", "MM");
  e += val("AREA TRANSV. REINF. : ", "      113.000", "MM**2");
  e += val("SPACING TR. REINF.  : ", "      150.000", "MM");
  e += val("FY TRANSV. REINF.   : ", "  4.14000E+05", kpa);
  e += lab("USE STRAIN HARDENING MODEL ") + "\n";
  e += lab("ESH                 : ") + "  8.00000E-03" + " \n";
  e += lab("ESU                 : ") + "    0.0900000" + " \n";
  e += lab("FU/FY               : ") + "      1.25000" + " \n";
  EXPECT_EQ(text(), e);
}

// A square prestressed pile with a manual strand layout: the strand lines
// and the four-column strand list.
TEST_F(CrossEcho, PrestressedPileWithManualStrands) {
  auto& P = PROPIN;
  P.NCROSS = 1;
  name(1, "PS 14");
  P.XSNONLIN(1) = 1;
  P.XSNLTYPE(1) = 5;
  P.CSTOP(1, 1) = 15.8;
  P.CSTOP(1, 17) = 4.5e6;
  P.XSNLDIM(1, 1) = 14.0;
  P.XSNLDIM(1, 5) = 0.75;
  P.XSNLDIM(1, 4) = 0.0;
  P.XSNLMAT(1, 2) = 6000.0;
  P.XSNSTRAND(1) = 2;
  P.XSSTLAY(1) = 2;
  P.XSSTTYPE(1) = 2;
  P.XSSTFU(1) = 270000.0;
  P.XSSTES(1) = 2.85e7;
  P.XSFUFY(1) = 30000.0;
  P.XSPLOSS(1) = 0.2;
  P.XSSTFAL(1) = 24000.0;
  for (int k = 1; k <= 2; ++k) {
    P.XSSTRAND(1, k, 1) = 0.153;
    P.XSSTRAND(1, k, 4) = 0.5;
    P.XSSTRAND(1, k, 2) = k == 1 ? 5.0 : -5.0;
    P.XSSTRAND(1, k, 3) = 5.0;
  }
  echo_cross_sections(kUnit);
  const std::string psi = "LBS/IN**2";
  std::string e = "\n     * PILE CROSS SECTIONS *\n";
  e += block_head(1, "PS 14");
  e += lab("TYPE                : ") + " NONLINEAR\n";
  e += lab("CROSS SECTION TYPE  :") + " SQUARE PRESTRESSED PILE    \n";
  e += val("EQUIVALENT DIAMETER : ", "      15.8000", "IN");
  e += val("EXTERNAL WIDTH      : ", "      14.0000", "IN");
  e += val("CORNER CHAMFER      : ", "      0.75000", "IN");
  e += val("VOID DIAMETER       : ", "      0.00000", "IN");
  e += val("CONCRETE FC         : ", "      6000.00", psi);
  e += lab("NUMBER STRANDS      : ") + blanks(12) + "2" + " \n";
  e += lab("STRAND TYPE         : ") + blanks(5) + " GRADE 270 LO-LAX      \n";
  e += val("FU STRAND           : ", "  2.70000E+05", psi);
  e += val("ES STRAND           : ", "  2.85000E+07", psi);
  e += val("INITIAL PRESS. FORCE: ", "      30000.0", "LBS");
  e += lab("FRACT. PRESS. LOSSES: ") + "      0.20000" + " \n";
  e += val("FORCE AFTER LOSSES  : ", "      24000.0", "LBS");
  e += lab("STRAND LAYOUT       : ") + blanks(5) + " MANUAL      \n";
  // Header: 6X, (' ',A2,'^2',\), 12X, (' ',A2,\), 13X, (' ',A2,\), 13X, (' ',A2,\), WREOL.
  e += lab("STRAND A , D, COORDS: ") + blanks(6) + " IN^2" + blanks(12) + " IN" + blanks(13) + " IN" +
       blanks(13) + " IN" + " \n";
  e += lab("- STRAND ") + "   1" + blanks(6) + " : " + "      0.15300" + blanks(3) + "      0.50000" + blanks(3) +
       "      5.00000" + blanks(3) + "      5.00000" + " \n";
  e += lab("- STRAND ") + "   2" + blanks(6) + " : " + "      0.15300" + blanks(3) + "      0.50000" + blanks(3) +
       "     -5.00000" + blanks(3) + "      5.00000" + " \n";
  e += val("EQ. YOUNG MODULUS   : ", "  4.50000E+06", psi);
  EXPECT_EQ(text(), e);
}

}  // namespace
}  // namespace klova
