// stallaccept.cpp - acceptance of a step stalled at the iteration limit
// (contracts in stallaccept.hpp).
#include "group/stallaccept.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

double STEPWORK(const int& n, std::span<const double> du, std::span<const double> r) {
  assert(n >= 1 && static_cast<std::size_t>(n) <= du.size() && static_cast<std::size_t>(n) <= r.size());
  double w = 0.0;
  for (int k = 0; k < n; ++k) w += du[k] * r[k];
  return std::fabs(w);
}

double STALLREF(const int& n, std::span<const double> u, std::span<const double> p0, const double& tcur,
                const double& work1) {
  const double whole = STEPWORK(n, u, p0) / tcur;
  if (!std::isfinite(whole) || !std::isfinite(work1)) return std::numeric_limits<double>::quiet_NaN();
  return std::max(work1, whole);
}

bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> r, const double& ref,
                 const double& tolcap) {
  const double w = STEPWORK(n, du, r);
  // Written so that a NaN on either side refuses the step.
  return std::isfinite(w) && std::isfinite(ref) && w <= tolcap * ref;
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
