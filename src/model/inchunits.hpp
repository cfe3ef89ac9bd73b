// inchunits.hpp - rule constants stated in inches and pounds per square
// inch, in the model's internal units.
//
// Several rules of the axial curves carry a constant of the US customary
// system (a movement tolerance in inches, a cohesion threshold in lb/in^2).
// A model entered in SI must meet the same rule, so the constant is taken in
// metres or kN/m^2 there with the exact factors (1 in = 0.0254 m, 1 lb =
// 4.4482216152605 N). Every other unit system keeps the inch and lb/in^2
// values, as the length conversions do.
#pragma once

#include "model/blocks.hpp"

namespace klova {

inline constexpr double kMetrePerInch = 0.0254;                                     // exact
inline constexpr double kKpaPerPsi = 4.4482216152605e-3 / (0.0254 * 0.0254);  // kN/m^2 per lb/in^2

// v inches as a length of the model: v x 0.0254 (m) in SI, else v.
inline double model_inches(const double v) { return GRPSCAL.IUNSYS == 2 ? v * kMetrePerInch : v; }

// v square inches as an area of the model: v x 0.0254^2 (m^2) in SI, else v.
inline double model_square_inches(const double v) {
  return GRPSCAL.IUNSYS == 2 ? v * (kMetrePerInch * kMetrePerInch) : v;
}

// v lb/in^2 as a stress of the model: v x 6.894757... (kN/m^2) in SI, else v.
inline double model_psi(const double v) { return GRPSCAL.IUNSYS == 2 ? v * kKpaPerPsi : v; }

}  // namespace klova
