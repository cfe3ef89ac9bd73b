// laycheck.cpp - check_py_layers: soil layers refused when the model is prepared.
#include "soil/laycheck.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"

namespace klova {

namespace {

// A value of the message, short and exact enough to find in the input.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Whether some t in [0, 1] has f(t) <= 0 and g(t) > 0, for f and g linear
// between their end values (f0, f1) and (g0, g1). {f <= 0} is one closed
// interval [a, b]; g, linear too, is largest over it at a or at b.
bool nonpositive_where_positive(double f0, double f1, double g0, double g1) {
  double a = 0.0;
  double b = 1.0;
  if (f0 > 0.0 && f1 > 0.0) return false;
  if (f0 > 0.0 || f1 > 0.0) {
    const double root = f0 / (f0 - f1);  // f(root) = 0
    if (f0 <= 0.0) {
      b = root;
    } else {
      a = root;
    }
  }
  const auto g = [&](double t) { return g0 + t * (g1 - g0); };
  return g(a) > 0.0 || g(b) > 0.0;
}

[[noreturn]] void refuse(int L, const char* soil, const std::string& expected, const std::string& found) {
  ModelRefused e(run_file_name(INPFILE), 0, 0, expected, found);
  e.set_context("soil layer " + std::to_string(L) + " (" + soil + ")");
  throw e;
}

}  // namespace

void check_py_layers() {
  const auto& S = SOILLAYR;
  for (int L = 1; L <= S.NLAYER; ++L) {
    const int top = 2 * L - 1;
    const int bot = 2 * L;
    switch (S.KSOIL(L)) {
      case 12: {
        // COHPRF holds the maximum stress transfer, KPYPRF the modulus k.
        const double k0 = S.KPYPRF(top), k1 = S.KPYPRF(bot);
        const double s0 = S.COHPRF(top), s1 = S.COHPRF(bot);
        if (nonpositive_where_positive(k0, k1, s0, s1)) {
          refuse(L, "elastic subgrade",
                 "a subgrade modulus k above 0 wherever the maximum stress transfer is above 0",
                 "k " + num(k0) + " (top), " + num(k1) + " (bottom) with maximum stress transfer " +
                     num(CVOSTRESS(s0)) + " (top), " + num(CVOSTRESS(s1)) + " (bottom)");
        }
        break;
      }
      case 9: {
        // E50PRF holds krm.
        const double k0 = S.E50PRF(top), k1 = S.E50PRF(bot);
        if (std::min(k0, k1) <= 0.0) {
          refuse(L, "weak rock", "a strain factor krm above 0 at the top and bottom of the layer",
                 "krm " + num(k0) + " (top), " + num(k1) + " (bottom)");
        }
        break;
      }
      case 6: {
        // COHPRF holds the uniaxial compressive strength qu.
        const double q0 = S.COHPRF(top), q1 = S.COHPRF(bot);
        if (std::min(q0, q1) <= 0.0) {
          refuse(L, "vuggy limestone", "a uniaxial compressive strength above 0 at the top and bottom of the layer",
                 "strength " + num(CVOSTRESS(q0)) + " (top), " + num(CVOSTRESS(q1)) + " (bottom)");
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace klova
