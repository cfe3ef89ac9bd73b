// skintipest.hpp - estimates of the maximum unit side friction and of the
// maximum unit tip resistance where the soil table leaves them at zero.
//
// SKINTIPEST gives the four estimates of one depth that TABLE F of the echo
// prints beside a layer's input values, marked; they are shown only, never
// stored. (The curve builders estimate the side friction of their nodes by
// the same rules with their own depths: build_tz_node.)
//
// Stresses are in internal units: lb/in^2 (IUNSYS 1), kN/m^2 (2), or the
// open system's units (3, where no unit-dependent rule applies). It reads
// the soil lookups only; the run code is the run's completion code, into
// which a failing lookup stores its code (22..27) before the routine returns.
#pragma once

namespace klova {

// The four estimates at depth z (the echo passes XT(L), then XB(L)) of a
// layer with soil code `code` (KSOIL, 1..14).
//   sideflag (out): 1 when the input maximum side friction at z is below
//     1e-10 and was estimated; then fside_p (driven piles, "(P)") and fside_s
//     (drilled shafts, "(S)") hold the estimates; else 0 and both 0.
//   tipflag (out): 1 when the input maximum tip resistance is below 1e-10;
//     then qtip_p (driven, "(R)") and qtip_s (drilled, "(T)"); else 0, 0, 0.
//   runcode (in/out): a failing lookup stores its code; the routine then
//     returns with the outputs set so far (every output starts at 0).
// Side friction (zb = z - XT(1), one inch (0.0254 m in SI) when below 1e-10; g average unit
// weight, c cohesion, phi friction angle):
//   alpha = 0.5/psi^0.25 (psi > 1) or 0.5/sqrt(psi), psi = max(1e-10, c/zb/g),
//           1.0 when alpha < 0.5 and c < 3.47 psi (US; SI: 3.47 psi in kPa,
//           23.925); the open system never resets alpha;
//   beta  = 1.5 - 0.135 sqrt(max(1e-7, zb in feet)), within 0.25..1.2;
//   codes 1-3, 10, 11, 13, 14: alpha c / 0.55 c; 6, 9: 0.1 c / 0.1 c;
//   4, 8: 0.8 g zb tan(phi - 0.087) / beta g zb; 7: the sums of both rules;
//   5, 12 and unknown codes: the input value (below 1e-10) for both.
// Tip resistance (a cohesive soil of c > 0.1 and phi < 1e-4 counts as clay):
//   9 c for clays, codes 5, 6, 9, 11; sands 4, 8: Nq g zb (driven) and a
//   limit by phi (drilled: 0.1; 222.2 psi / 1530 kPa from 30 degrees;
//   555.56 psi / 3830 kPa from 36 degrees); silt 7: those plus 9 c.
void SKINTIPEST(const int& code, const double& z, int& sideflag, double& fside_p, double& fside_s,
                int& tipflag, double& qtip_p, double& qtip_s, int& runcode);

}  // namespace klova
