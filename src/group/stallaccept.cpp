// stallaccept.cpp - acceptance of a step stalled at the iteration limit
// (contracts in stallaccept.hpp).
#include "group/stallaccept.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

double STALLLEVER() {
  const auto& A = PILEARR;
  double lever = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    const double x = A.XHEAD(i), y = A.YHEAD(i), z = A.ZHEAD(i);
    lever = std::max(lever, std::sqrt(x * x + y * y + z * z));
  }
  return lever;
}

bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> dup, const double& h,
                 const double& hr, const double& lever) {
  assert((n == 3 || n == 6) && static_cast<std::size_t>(n) <= du.size() &&
         static_cast<std::size_t>(n) <= dup.size());
  const int ntran = n == 3 ? 2 : 3;
  const double rotmax = lever > 0.0 ? std::max(h / lever, hr) : hr;
  const double scale = lever > 0.0 ? lever : 1.0;
  double last = 0.0, sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const bool rot = k >= ntran;
    const double a = du[static_cast<std::size_t>(k)], b = dup[static_cast<std::size_t>(k)];
    // Written so that a NaN refuses the step.
    if (!(std::fabs(a) <= (rot ? rotmax : h)) || !std::isfinite(b)) return false;
    const double s = rot ? scale : 1.0;
    last += (s * a) * (s * a);
    sum += (s * (a + b)) * (s * (a + b));
  }
  return std::sqrt(sum) <= 0.5 * std::sqrt(last);
}

void STALLWARN(const int& step, const double& tcur) {
  static constexpr const char* kFmt =
      "(/5X,'** WARNING **  ','LOAD STEP',I5,', TCUR',F10.4,': ACCEPTED AT THE ITERATION LIMIT, "
      "LATERAL DISPLACEMENTS RESOLVED ONLY TO ABOUT THE DIFFERENCE STEP')";
  if (GRPDATA.KFSTIFF <= 0 && ESTCTRL.PUSHOVER <= 0) seqio::write(RESFILE, kFmt, {step, tcur});
  seqio::write(RUNLOG, kFmt, {step, tcur});
  seqio::flush(RUNLOG);
}

}  // namespace klova
