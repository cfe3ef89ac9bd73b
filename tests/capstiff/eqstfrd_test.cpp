// eqstfrd_test.cpp - the equivalent-stiffness file read back: hand-written
// files in the writer's layout, plane and space.
#include "capstiff/eqstfrd.hpp"

#include <gtest/gtest.h>

#include "capstiff/eqstf_fixture.hpp"
#include "model/filenames.hpp"

namespace klova {
namespace {

class EqStiffRead : public test::EqStiff {
 protected:
  // The fixture's own SetUp runs first, so the file name set here is the last word on it. It has
  // to match the name the tests pass to write_file, because EQSTFRD takes no argument and finds
  // its input through shared state.
  void SetUp() override {
    EqStiff::SetUp();
    FILENAMES.EQSTFFILE = "eqstf.out";
  }
};

TEST_F(EqStiffRead, PlaneFileWithTributaryLengths) {
  // Pile 1: N = 1 (two nodes, h/2 each); pile 2: N = 3. The spacing is
  // printed over its whole field.
  property(1, 1, 12.3456789, 1.0, 1.0);
  property(2, 3, 0.001, 1.0, 1.0);
  // Each pile is tied to the property of the same number, which gives it its increments: pile 1
  // has 1 and so two node lines, pile 2 has 3 and so four.
  pile(1, 1, 0, 0, 0, 0);
  pile(2, 2, 0, 0, 0, 0);
  WRKARR.TOPEQK2(1) = 77.0;  // the plane read leaves the torsional value alone
  // In each node line the first column is the depth and the second the stiffness per length. The
  // spacings test the field width: cut at column 17, the first would read as 12.34 and the second
  // would lose its exponent.
  write_file("eqstf.out",
             "LOAD CASE :     1 \n"
             "     * EQV. STIFFNESS MATRIX AT ORIGIN * \n"
             "     row 1\n     row 2\n     row 3\n"
             "* PILE GROUP *     1 \n"
             "       * PILE TOP EQUIVALENT STIFFNESSES \n"
             "      -1.2345678E+03    4.5000000E+05 \n"
             "       * EQUIVALENT STIFFNESSES ALONG PILE \n"
             "            12.3456789 \n"
             "       0.0000000E+00    1.0000000E+02 \n"
             "        12.3456789    3.0000000E+02 \n"
             "* PILE GROUP *     2 \n"
             "       * PILE TOP EQUIVALENT STIFFNESSES \n"
             "        10.000000        2.0000000 \n"
             "       * EQUIVALENT STIFFNESSES ALONG PILE \n"
             "      1.00000000E-03 \n"
             "       0.0000000E+00    1.0000000E+00 \n"
             "      1.00000000E-03    2.0000000E+00 \n"
             "      2.00000000E-03    4.0000000E+00 \n"
             "      3.00000000E-03    8.0000000E+00 \n");
  EQSTFRD();
  const auto& W = WRKARR;
  EXPECT_EQ(W.TOPEQK3(1), -1234.5678);  // PTOPAXF
  EXPECT_EQ(W.TOPEQK1(1), 450000.0);    // PTOPKAX
  // The plane pile-top line holds two values only, so storing anything here, even a zero, would
  // replace the 77.
  EXPECT_EQ(W.TOPEQK2(1), 77.0);
  EXPECT_EQ(W.NODESPRK(1, 1), 100.0 * 0.5 * 12.3456789);
  EXPECT_EQ(W.NODESPRK(1, 2), 300.0 * 0.5 * 12.3456789);
  EXPECT_EQ(W.TOPEQK3(2), 10.0);
  EXPECT_EQ(W.TOPEQK1(2), 2.0);
  EXPECT_EQ(W.NODESPRK(2, 1), 1.0 * 0.5 * 0.001);
  // An inner node takes half of the increment on either side, so its full length is h; the two end
  // nodes take h/2. Pile 2 thus gets factors 0.5, 1, 1, 0.5 on 1, 2, 4, 8.
  EXPECT_EQ(W.NODESPRK(2, 2), 2.0 * 0.001);
  EXPECT_EQ(W.NODESPRK(2, 3), 4.0 * 0.001);
  EXPECT_EQ(W.NODESPRK(2, 4), 8.0 * 0.5 * 0.001);
  EXPECT_FALSE(seqio::is_open(EQSTFFILE));
}

TEST_F(EqStiffRead, SpaceKeepsTheLargerSpringAndTheTorsion) {
  ANLFLAGS.NDIM = 3;
  property(1, 1, 2.0, 1.0, 1.0);
  pile(1, 1, 0, 0, 0, 0);
  std::string text = "LOAD CASE :     1 \n     * EQV. STIFFNESS MATRIX AT ORIGIN * \n";
  // Space has six matrix lines before the first pile group where the plane has three. Their text
  // is not numeric, so they can only be passed over by count.
  for (int r = 1; r <= 6; ++r) text += "     a matrix row\n";
  text +=
      "* PILE GROUP *     1 \n       * PILE TOP EQUIVALENT STIFFNESSES \n"
      "      5.0000000E+02    6.0000000E+04    7.0000000E+03 \n"
      "       * EQUIVALENT STIFFNESSES ALONG PILE \n"
      "       2.0000000 \n"
      "       0.0000000E+00    3.0000000E+01    3.0000000E+01 \n"
      "       2.0000000        4.0000000E+01    9.0000000E+01 \n";
  write_file("eqstf.out", text);
  EQSTFRD();
  const auto& W = WRKARR;
  EXPECT_EQ(W.TOPEQK3(1), 500.0);
  EXPECT_EQ(W.TOPEQK1(1), 60000.0);
  EXPECT_EQ(W.TOPEQK2(1), 7000.0);
  EXPECT_EQ(W.NODESPRK(1, 1), 30.0);  // 30 x h/2
  // The two directions differ only at this node, 40 against 90. With h = 2 the tributary length is
  // 1, so taking the first column would give 40.
  EXPECT_EQ(W.NODESPRK(1, 2), 90.0);  // the larger, 90 x h/2
}

TEST_F(EqStiffRead, AFileCutInTheMiddleOfAPileIsAFileError) {
  // Four increments call for five node lines, but the file below ends after two.
  property(1, 4, 1.0, 1.0, 1.0);
  pile(1, 1, 0, 0, 0, 0);
  write_file("eqstf.out",
             "LOAD CASE :     1 \n     * EQV. STIFFNESS MATRIX AT ORIGIN * \n r\n r\n r\n"
             "* PILE GROUP *     1 \n       * PILE TOP EQUIVALENT STIFFNESSES \n"
             "      1.0    2.0 \n       * EQUIVALENT STIFFNESSES ALONG PILE \n       1.0 \n"
             "       0.0    1.0 \n       1.0    1.0 \n");
  EXPECT_THROW(EQSTFRD(), seqio::IoError);
  // The unit must be closed on the error path too, as the same unit is used again for the second
  // file.
  EXPECT_FALSE(seqio::is_open(EQSTFFILE));
  // A field that is not a number, the same.
  write_file("eqstf.out",
             "LOAD CASE :     1 \n     * EQV. STIFFNESS MATRIX AT ORIGIN * \n r\n r\n r\n"
             "* PILE GROUP *     1 \n       * PILE TOP EQUIVALENT STIFFNESSES \n"
             "      *********    2.0 \n");
  EXPECT_THROW(EQSTFRD(), seqio::IoError);
}

}  // namespace
}  // namespace klova
