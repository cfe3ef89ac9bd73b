// soilzerochk.hpp - the soil parameters a layer leaves at 0 on one row only.
//
// A 0 for k, e50, the ultimate unit side friction or the ultimate unit tip
// resistance asks for the program's default or estimate, which TABLE F
// prints beside the 0 row. The profile lookups, however, run the value
// linearly between the two rows as entered: with the other row given, the
// value runs from 0 at the 0 row across the layer, and the criteria replace
// it only where the looked-up value itself is 0. The echo therefore warns of
// each such layer and parameter.
#pragma once

#include <vector>

namespace klova {

// Parameters of a layer row where 0 asks for a default or an estimate, by
// their item number in a parameter row.
enum ZeroParam : int { ZP_K = 4, ZP_E50 = 6, ZP_SIDE = 8, ZP_TIP = 9 };

// What the check needs of one layer (values in internal units).
struct ZeroRowLayer {
  int ksoil = 0;              // soil code
  int iunsys = 1;             // unit system: 1 US, 2 SI, other the open system
  bool generated = false;     // some pile's axial curve is generated from the soil profile
  bool tip_in_layer = false;  // some pile tip lies in the layer
  double k[2] = {0, 0};       // p-y subgrade modulus at the top and the bottom
  double e50[2] = {0, 0};     // strain at 50 percent stress
  double side[2] = {0, 0};    // ultimate unit side friction
  double tip[2] = {0, 0};     // ultimate unit tip resistance
};

// One finding: parameter `param` is taken as not given on row `row` (1 top,
// 2 bottom) and given on the other.
struct ZeroRow {
  int param = 0;
  int row = 0;
  bool operator==(const ZeroRow&) const = default;
};

// The parameters of the layer that are 0 on one row only, in item order.
// A parameter counts where 0 asks for something other than 0:
//   k     codes 2, 4, 7, 8, 10, 14 in the US and SI systems (the criteria's
//         default moduli); taken as not given at 0 or below;
//   e50   codes 1, 2, 3, 7, 10, 13, 14 (the criteria's and the axial
//         curves' default strains); not given at 0 or below;
//   side friction  every code with an estimate rule (not 5, 11, 12), when
//         some axial curve is generated; not given below 1e-10;
//   tip resistance the same codes, when some axial curve is generated and a
//         pile tip lies in the layer; not given below 1e-10.
// The thresholds are those of the criteria and of the axial-curve builders.
std::vector<ZeroRow> zero_rows(const ZeroRowLayer& layer);

// Writes the warning of every finding of layer L (1..NLAYER of SOILLAYR) on
// the echo file `unit`, and each, naming the input line of the 0 row, to the
// runtime log and the run's kept warnings (warn_input). itip: 1 when some
// pile tip lies in the layer. Calling thread only.
void warn_zero_rows(const int& unit, const int& L, const int& itip);

}  // namespace klova
