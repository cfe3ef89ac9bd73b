// numstiff.cpp - NUMSTIFF, NUMSTIFFP: space tangents by central differences
// of whole group evaluations (contracts in numstiff.hpp).
#include "group/numstiff.hpp"

#include "group/cappasv.hpp"
#include "group/centraldiff.hpp"
#include "group/fvec.hpp"
#include "group/headjac.hpp"
#include "group/redfac.hpp"

namespace klova {

void NUMSTIFF(Mat6& K, const Vec6& u, const Vec6& du, const Vec6& p, const int& it, const int& sw,
              const int& torsonly, int& code) {
  double h = 0.0, r = 0.0;
  tangent_steps(du, it, sw, h, r);
  // The factors follow every perturbed displacement, so K carries their
  // change with the direction of the lateral movement. The last evaluation
  // (u(6) - r) has the lateral components of u: the factors are left as at
  // u.
  central_differences(K, u, h, r, [&](Vec6& F, const Vec6& w) {
    GFACTYZ(w, p, it, torsonly);
    FVEC(F, w, code);
  });
}

void NUMSTIFFP(Mat6& K, const Vec6& u, const Vec6& du, const int& it, const int& sw, int& code) {
  double h = 0.0, r = 0.0;
  tangent_steps(du, it, sw, h, r);
  central_differences(K, u, h, r, [&](Vec6& F, const Vec6& w) { CAPPASV(F, w, code); });
}

}  // namespace klova
