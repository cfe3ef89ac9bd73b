// Tests of the pile groups of the equivalent-stiffness file: the plane and
// space lines by hand from the layout, a pile without increments, no piles.
#include "reports/eqstfwr.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/filenames.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

class EqstfWr : public WriterFiles {
 protected:
  void SetUp() override {
    WriterFiles::SetUp();
    seqio::open(EQSTFFILE, "eqstf.out");
  }
  static std::vector<std::string> file() { return lines_of(EQSTFFILE, "eqstf.out"); }
};

TEST_F(EqstfWr, PlaneAndSpaceGroups) {
  // Pile 1: one increment of 12 in; pile 2: no increment (the head alone).
  // Pile-top: axial force 1500, axial stiffness 25000, (space) torsional
  // stiffness 0.5, then h; nodes: depth, stiffness 100 (250 at the tip) and,
  // in space, -0.004.
  property(1, 1, 12.0);
  property(2, 0, 0.0);
  GRPSCAL.NGROUP = 2;
  PILEARR.IPILEPROP(1) = 1;
  PILEARR.IPILEPROP(2) = 2;
  auto& W = WRKARR;
  struct Case {
    const char* name;
    int ndim;
    std::vector<std::string> want;
  };
  // Widths 17 (pile top), 16 (h and depth), 17 (stiffness), 8 digits,
  // WREOL's blank; -0.004 lies below 0.01 and takes the 1PE form.
  const std::vector<Case> cases{
      {"plane",
       2,
       {"* PILE GROUP *     1", B(7) + "* PILE TOP EQUIVALENT STIFFNESSES",
        B(7) + "1500.00000" + B(7) + "25000.0000" + " ", B(7) + "* EQUIVALENT STIFFNESSES ALONG PILE",
        B(6) + B(6) + "12.0000000" + " ", B(6) + B(6) + "0.00000000" + B(7) + "100.000000" + " ",
        B(6) + B(6) + "12.0000000" + B(7) + "250.000000" + " ", "* PILE GROUP *     2",
        B(7) + "* PILE TOP EQUIVALENT STIFFNESSES", B(7) + "1500.00000" + B(7) + "25000.0000" + " ",
        B(7) + "* EQUIVALENT STIFFNESSES ALONG PILE", B(6) + B(6) + "0.00000000" + " ",
        B(6) + B(6) + "0.00000000" + B(7) + "100.000000" + " "}},
      {"space",
       3,
       {"* PILE GROUP *     1", B(7) + "* PILE TOP EQUIVALENT STIFFNESSES",
        B(7) + "1500.00000" + B(7) + "25000.0000" + B(7) + "0.50000000" + " ",
        B(7) + "* EQUIVALENT STIFFNESSES ALONG PILE", B(6) + B(6) + "12.0000000" + " ",
        B(6) + B(6) + "0.00000000" + B(7) + "100.000000" + B(2) + "-4.00000000E-03" + " ",
        B(6) + B(6) + "12.0000000" + B(7) + "250.000000" + B(2) + "-4.00000000E-03" + " ",
        "* PILE GROUP *     2", B(7) + "* PILE TOP EQUIVALENT STIFFNESSES",
        B(7) + "1500.00000" + B(7) + "25000.0000" + B(7) + "0.50000000" + " ",
        B(7) + "* EQUIVALENT STIFFNESSES ALONG PILE", B(6) + B(6) + "0.00000000" + " ",
        B(6) + B(6) + "0.00000000" + B(7) + "100.000000" + B(2) + "-4.00000000E-03" + " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seqio::close(EQSTFFILE);
    std::remove("eqstf.out");
    seqio::open(EQSTFFILE, "eqstf.out");
    for (int i : {1, 2}) {
      const double h = PILESECT.HINC(i);
      const double top[3] = {1500.0, 25000.0, 0.5};
      const int ntop = c.ndim == 2 ? 2 : 3;
      for (int k = 1; k <= ntop; ++k) W.PTOPEQST(i, k) = top[k - 1];
      W.PTOPEQST(i, ntop + 1) = h;
      for (int s = 4; s <= 5; ++s) {
        W.NODEEQST(i, s, 1) = (s - 4) * h;
        W.NODEEQST(i, s, 2) = s == 4 ? 100.0 : 250.0;
        W.NODEEQST(i, s, 3) = -0.004;
      }
    }
    if (c.ndim == 2)
      EQSTFWR2D();
    else
      EQSTFWR();
    EXPECT_EQ(file(), c.want);
  }
}

TEST_F(EqstfWr, NoPilesWritesNothing) {
  GRPSCAL.NGROUP = 0;
  EQSTFWR2D();
  EQSTFWR();
  EXPECT_TRUE(file().empty());
}

}  // namespace
}  // namespace klova::test
