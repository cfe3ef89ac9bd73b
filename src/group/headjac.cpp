// headjac.cpp - HEADJAC, PERTSTEP: the space tangent of the cap springs by
// central differences.
#include "group/headjac.hpp"

#include <cmath>

#include "core/sp.hpp"
#include "group/capspring.hpp"
#include "group/centraldiff.hpp"
#include "group/fvec.hpp"
#include "model/blocks.hpp"

namespace klova {

void PERTSTEP(const Vec6& du, double& h, double& hr, const int& flag, const int& it) {
  // Steps shrink by single-precision factors widened to double.
  const double shrink = sp(1.0e-4f);
  const double shrink_r = sp(0.01f);
  // 1. A prescribed point or a soil-movement table keeps the initial steps.
  if (flag == 1) return;
  // 2. The first two iterations: only the translation step shrinks.
  if (it <= 2) {
    h = h * shrink;
    return;
  }
  // 3. Later: each step shrinks while it is not small beside the last
  // correction of its kind.
  const double dt = std::sqrt(du(1) * du(1) + du(2) * du(2) + du(3) * du(3));
  const double dr = std::sqrt(du(4) * du(4) + du(5) * du(5) + du(6) * du(6));
  if (100.0 * h > dt) h = h * shrink;
  if (100.0 * hr > dr) hr = hr * shrink_r;
}

void tangent_steps(const Vec6& du, const int& it, const int& flag, double& h, double& hr) {
  h = GRPSCAL.IUNSYS == 2 ? sp(1.0e-7f) * sp(0.0254f) : sp(1.0e-7f);
  hr = sp(1.0e-7f) * sp(1.0e-4f);
  PERTSTEP(du, h, hr, flag, it);
}

void HEADJAC(Mat6& K, Vec6& u, const Vec6& du, const int& it, const int& flag, int& code) {
  // 1. The displacement to come back to.
  const Vec6 u0 = u;

  // 2. The steps.
  double h = 0.0, hr = 0.0;
  tangent_steps(du, it, flag, h, hr);

  // 3.-4. Twelve evaluations: the plus side of every component, then the
  // minus side. The pile group is evaluated first at each point, as in the
  // solver's iterations; its result is not used.
  central_differences(K, u0, h, hr, [&](Vec6& F, const Vec6& w) {
    Vec6 scratch;
    FVEC(scratch, w, code);
    CAPSPRING(F, w, code);
  });

  // 5. Bitwise the entry values.
  u = u0;
}

}  // namespace klova
