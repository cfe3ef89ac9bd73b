// curvrec.hpp - the record layouts of the curve data file (CURVDATA, unit
// 28) shared by its block writers: section profile and p-y springs (soil),
// axial and torque curves (load transfer).
//
// Each record is one write: a text line in the formatted file (CURVUNF = 0),
// one framed binary record otherwise, holding the same items in the same
// order (integers as 32-bit, reals as 64-bit little-endian values). Values
// are written in internal units, never converted.
//
// A block is written whole or not at all. Its writer runs it twice: first
// dry (a CurvRecords that writes nothing) to learn whether every lookup of
// the block succeeds, then live. A block whose dry run fails is left out of
// the file and reported with report_dropped_curve_block. Both runs take the same steps from
// the same data, so the live run writes what the dry run checked.
//
// Calling thread only, after the analysis (end of the run).
#pragma once

#include <initializer_list>
#include <string_view>

namespace klova {

class CurvRecords {
 public:
  // live = false: nothing is written (the dry run of a block).
  explicit CurvRecords(bool live);

  // Integers, each right-justified in 10 columns: "(3I10)", "(2I10)".
  void ints(std::initializer_list<int> v);
  // A point or division record "(I10,F10.4)": number i and coordinate x.
  void point(int i, double x);
  // Up to six reals "(1P,10X,6(1X,G15.8))" (length, coordinates, axes,
  // section values).
  void reals(std::initializer_list<double> v);
  // A spring point of the p-y block "(1P,I10,2(1X,G15.8))": index, deflection, force.
  void pypoint(int j, double y, double f);
  // A point of the axial or torque block "(I10,2(1X,D15.8))": index, movement
  // or rotation, force or torque ("0.12500000D+02" for 12.5).
  void ltpoint(int m, double x, double y);

 private:
  bool live_;
};

// Reports a block left out of the curve data file: on the results report
// and then the runtime log, a blank line, 29 blanks and "**** WARNING ****",
// then 5 blanks and "CURVE DATA FILE: <block> OF PILE GROUP <pile> NOT
// WRITTEN, RUN CODE <code>". block: "P-Y SPRINGS", "AXIAL CURVES", ...
void report_dropped_curve_block(std::string_view block, int pile, int code);

// Value at x of a tabulated curve (xs(k), ys(k)), k = 1..n, n >= 2: linear
// between points k - 1 and k, k the first index from 2 with xs(k) >= x; the
// last segment extended when no point reaches x; ys(k) where the two points
// coincide.
template <class A>
double interpolate_curve(const A& xs, const A& ys, int n, double x) {
  int k = n;
  for (int i = 2; i <= n; ++i) {
    if (xs(i) >= x) {
      k = i;
      break;
    }
  }
  const double width = xs(k) - xs(k - 1);
  if (width == 0.0) return ys(k);
  return ys(k - 1) + (x - xs(k - 1)) * (ys(k) - ys(k - 1)) / width;
}

// -v, with 0 for v = 0: the mirrored branch of a curve shows no negative zeros.
inline double mirrored_value(double v) {
  return 0.0 - v;
}

}  // namespace klova
