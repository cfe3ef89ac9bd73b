// redfac.cpp - REDFACY, REDFACZ, check_reduction_estimate, GFACTYZ (contracts in redfac.hpp).
#include "group/redfac.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/inplines.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Constants of the pair factor, single-precision values widened.
const double EPSSIDE = sp(1.0e-5f);  // |a| below it: side by side
const double EPSLINE = sp(1.0e-6f);  // |c| below it: in line
const double KSIDE = sp(0.64f), XSIDE = sp(0.34f);
const double KLEAD = sp(0.70f), XLEAD = sp(0.26f);
const double KTRAIL = sp(0.48f), XTRAIL = sp(0.38f);

// Work arrays of the estimate, one entry per pile of the arrangement (0-based
// pile j - 1). Sized by check_reduction_estimate once per run; grown by the estimate only
// when it meets more piles. Used on the calling thread only.
struct REDFACWRK_t {
  std::vector<double> ALONG;   // along coordinate (length)
  std::vector<double> ACROSS;  // across coordinate (length)
  std::vector<double> DHEAD;   // head diameter of the pile's property (length)
  std::vector<double> PPROD;   // product of the pile's pair factors
  std::vector<int> IGRP;       // row of the pile, 1..NGROUP
};
REDFACWRK_t REDFACWRK;

// The estimates already made. An estimate depends only on the layout of
// the piles (positions, diameters, rows) and on the sense of movement, both
// fixed for a run, while the space solver and the numerical tangent ask for
// it at every iteration and perturbation (quadratic in the pile count each
// time). So each of the four (Y and Z, each sense) is computed once for a
// layout and copied afterwards: the same bits as a fresh estimate. A
// layout that differs in any bit (another model) starts over.
struct REDFACMEMO_t {
  struct Direction {
    bool valid = false;  // the layout below is the one of the estimates
    int ngroup = 0;
    bool avg = false;  // IAVGDIAM = 1
    double d0 = 0.0;   // row 1's head diameter
    std::vector<double> along, across, dhead;
    std::vector<int> igrp;
    bool have[2] = {false, false};  // sense +1.0, -1.0 estimated
    std::vector<double> pm[2];      // its row factors, row g at g - 1
  };
  Direction dir[2];  // movement along Y, along Z
};
REDFACMEMO_t REDFACMEMO;

// Piles row g stands for: trunc(NPILEROW(g)), 0 when below 1.
std::int64_t row_piles(int g) {
  const double v = PILEARR.NPILEROW(g);
  if (!(v >= 1.0)) return 0;
  return static_cast<std::int64_t>(std::min(v, 1.0e18));
}

std::int64_t total_piles() {
  std::int64_t n = 0;
  for (int g = 1; g <= GRPSCAL.NGROUP; ++g) n += row_piles(g);
  return n;
}

void size_work(std::size_t n) {
  auto& W = REDFACWRK;
  W.ALONG.resize(n);
  W.ACROSS.resize(n);
  W.DHEAD.resize(n);
  W.PPROD.resize(n);
  W.IGRP.resize(n);
}

double head_diameter(int g) {
  return PILESECT.DIAMTOP(PILEARR.IPILEPROP(g), 1);
}

// Place in the line of a plane row of m piles spaced s, pile q = 0..m-1:
// m odd 0, +s, -s, +2s, -2s, ...; m even +s/2, -s/2, +3s/2, -3s/2, ...
double line_position(std::int64_t q, std::int64_t m, double s) {
  if (m % 2 == 1) {
    if (q == 0) return 0.0;
    const double k = static_cast<double>((q + 1) / 2);
    return (q % 2 == 1) ? k * s : -(k * s);
  }
  const double odd = static_cast<double>(2 * (q / 2) + 1);
  return (q % 2 == 0) ? odd * s / 2.0 : -(odd * s / 2.0);
}

// Lays out the piles for movement along Z (zdir) or Y; returns N.
std::size_t layout(bool zdir) {
  auto& W = REDFACWRK;
  const auto& A = PILEARR;
  const std::int64_t total = total_piles();
  if (W.ALONG.size() < static_cast<std::size_t>(total)) size_work(static_cast<std::size_t>(total));
  const bool plane = ANLFLAGS.NDIM == 2;
  std::size_t j = 0;
  for (int g = 1; g <= GRPSCAL.NGROUP; ++g) {
    const std::int64_t m = row_piles(g);
    const double d = m >= 1 ? head_diameter(g) : 0.0;
    for (std::int64_t q = 0; q < m; ++q, ++j) {
      if (zdir) {
        W.ALONG[j] = A.ZHEAD(g);
        W.ACROSS[j] = A.YHEAD(g);
      } else {
        W.ALONG[j] = A.YHEAD(g);
        W.ACROSS[j] = plane ? line_position(q, m, A.SPACING(g)) : A.ZHEAD(g);
      }
      W.DHEAD[j] = d;
      W.IGRP[j] = g;
    }
  }
  return j;
}

// Pair factor of pile j against pile k: a, c the signed along and across
// offsets of j from k in pair diameters, s the sense of movement.
double pair_factor(double a, double c, double s) {
  const double aa = std::abs(a);
  const double ac = std::abs(c);
  if (aa < EPSSIDE) {  // side by side
    if (ac > 5.0) return 1.0;
    return std::min(1.0, KSIDE * std::pow(ac, XSIDE));
  }
  if (ac < EPSLINE) {  // in line: j leads when it is ahead in the movement
    if (aa > 8.0) return 1.0;
    if (a * s > 0.0) return std::min(1.0, KLEAD * std::pow(aa, XLEAD));
    return std::min(1.0, KTRAIL * std::pow(aa, XTRAIL));
  }
  // Skewed: the side and line factors at the pair distance, weighted by
  // the angle between the pair's line and the movement.
  const double r = std::sqrt(a * a + c * c);
  if (r > 8.0) return 1.0;
  const double th = std::atan(ac / aa);
  const double fside = std::min(1.0, KSIDE * std::pow(r, XSIDE));
  const double fline = (a * s >= 0.0) ? std::min(1.0, KLEAD * std::pow(r, XLEAD))
                                      : std::min(1.0, KTRAIL * std::pow(r, XTRAIL));
  const double ws = fside * std::sin(th);
  const double wl = fline * std::cos(th);
  return std::min(1.0, std::sqrt(ws * ws + wl * wl));
}

// One estimate over the n piles as laid out: products of every pile, then
// the row means into PM, and 1.0 into YM, for rows 1..NGROUP.
void compute(double sign, std::size_t n, WrkArr<double, 1>& PM, WrkArr<double, 1>& YM) {
  const int NGROUP = GRPSCAL.NGROUP;
  const bool avg = PYMODTAB.IAVGDIAM == 1;
  const double d0 = NGROUP >= 1 ? head_diameter(1) : 0.0;
  auto& W = REDFACWRK;
  const double* al = W.ALONG.data();
  const double* ac = W.ACROSS.data();
  const double* dh = W.DHEAD.data();
  double* P = W.PPROD.data();
  for (std::size_t j = 0; j < n; ++j) {
    double prod = 1.0;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == j) continue;
      const double D = avg ? (dh[j] + dh[k]) / 2.0 : d0;
      prod *= pair_factor((al[j] - al[k]) / D, (ac[j] - ac[k]) / D, sign);
    }
    P[j] = prod;
  }
  // Row means; the piles of a row are consecutive, in row order.
  std::size_t j = 0;
  for (int g = 1; g <= NGROUP; ++g) {
    YM(g) = 1.0;
    const std::int64_t m = row_piles(g);
    if (m < 1) {
      PM(g) = 1.0;  // a row of no piles has no neighbours to reduce it
      continue;
    }
    double sum = 0.0;
    for (std::int64_t q = 0; q < m; ++q, ++j) sum += P[j];
    PM(g) = sum / static_cast<double>(m);
  }
}

template <class T>
bool same_bits(const std::vector<T>& kept, const std::vector<T>& now, std::size_t n) {
  return kept.size() == n && (n == 0 || std::memcmp(kept.data(), now.data(), n * sizeof(T)) == 0);
}

// One estimate into PM, YM: copied when this layout and sense were
// estimated before, else computed and kept.
void estimate(bool zdir, double sign, WrkArr<double, 1>& PM, WrkArr<double, 1>& YM) {
  const std::size_t n = layout(zdir);
  const int NGROUP = GRPSCAL.NGROUP;
  const bool avg = PYMODTAB.IAVGDIAM == 1;
  const double d0 = NGROUP >= 1 ? head_diameter(1) : 0.0;
  const int k = sign == 1.0 ? 0 : sign == -1.0 ? 1 : -1;
  if (k < 0) {  // not a sense the solvers pass: nothing to reuse
    compute(sign, n, PM, YM);
    return;
  }
  auto& M = REDFACMEMO.dir[zdir ? 1 : 0];
  const auto& W = REDFACWRK;
  const bool same = M.valid && M.ngroup == NGROUP && M.avg == avg &&
                    std::memcmp(&M.d0, &d0, sizeof d0) == 0 && same_bits(M.along, W.ALONG, n) &&
                    same_bits(M.across, W.ACROSS, n) && same_bits(M.dhead, W.DHEAD, n) &&
                    same_bits(M.igrp, W.IGRP, n);
  if (same && M.have[k]) {
    for (int g = 1; g <= NGROUP; ++g) {
      PM(g) = M.pm[k][g - 1];
      YM(g) = 1.0;
    }
    return;
  }
  compute(sign, n, PM, YM);
  try {
    if (!same) {
      M = REDFACMEMO_t::Direction{};
      M.ngroup = NGROUP;
      M.avg = avg;
      M.d0 = d0;
      M.along.assign(W.ALONG.begin(), W.ALONG.begin() + n);
      M.across.assign(W.ACROSS.begin(), W.ACROSS.begin() + n);
      M.dhead.assign(W.DHEAD.begin(), W.DHEAD.begin() + n);
      M.igrp.assign(W.IGRP.begin(), W.IGRP.begin() + n);
      M.valid = true;
    }
    M.pm[k].resize(static_cast<std::size_t>(NGROUP));
    for (int g = 1; g <= NGROUP; ++g) M.pm[k][g - 1] = PM(g);
    M.have[k] = true;
  } catch (const std::exception&) {
    M = REDFACMEMO_t::Direction{};  // no room to keep it: estimate afresh next time
  }
}

// Refuses two piles at one position for movement along Z (zdir) or Y: the
// pair would be side by side with no across offset, a factor of 0.
void check_positions(bool zdir) {
  const std::size_t n = layout(zdir);
  const bool avg = PYMODTAB.IAVGDIAM == 1;
  const double d0 = head_diameter(1);
  const auto& W = REDFACWRK;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t k = j + 1; k < n; ++k) {
      const double D = avg ? (W.DHEAD[j] + W.DHEAD[k]) / 2.0 : d0;
      const double a = (W.ALONG[j] - W.ALONG[k]) / D;
      if (std::abs(a) >= EPSSIDE || W.ACROSS[j] != W.ACROSS[k]) continue;
      // Piles are numbered in row order, so h is the later row: the refusal
      // stands at its line and names the earlier row's line too.
      const int g = W.IGRP[j], h = W.IGRP[k];
      const auto line = [](int r) { return INPLINES.ROWLINE[static_cast<std::size_t>(r)]; };
      const std::string which =
          g == h ? "two piles of row " + std::to_string(g) + " (SPACING " + msg_real(PILEARR.SPACING(g)) + ")"
                 : "the piles of rows " + std::to_string(g) + " (line " + std::to_string(line(g)) + ") and " +
                       std::to_string(h) + " (line " + std::to_string(line(h)) + ")";
      refuse_model_at(line(h), "section 7 (arrangement of pile groups), row " + std::to_string(h),
                      "piles at distinct head positions for the reduction factors of closely-spaced piles "
                      "(KREDFAC 1 or 3; two piles at one position would get a p-multiplier of 0)",
                      which + " at one head position");
    }
  }
}

// resolved_component(c, v): c, one of the force or displacement components
// v(1..3), or 0 where it lies at round-off beside the largest of them.
double resolved_component(const double c, const Vec6& v) {
  constexpr double kRoundOff = 1.0e-12;  // far below any solve's tolerance, far above round-off
  const double scale = std::max({std::abs(v(1)), std::abs(v(2)), std::abs(v(3))});
  return std::abs(c) > kRoundOff * scale ? c : 0.0;
}

}  // namespace

void REDFACY(const double& sign) {
  estimate(false, sign, PILEARR.PMULT, PILEARR.YMULT);
}

void REDFACZ(const double& sign) {
  estimate(true, sign, PILEARR.PMULTZ, PILEARR.YMULTZ);
}

void check_reduction_estimate() {
  const int NGROUP = GRPSCAL.NGROUP;
  if (NGROUP < 1) return;
  const std::string expected =
      "a head diameter greater than 0 for the reduction factors of closely-spaced piles (KREDFAC 1 or 3: the "
      "spacing is measured in head diameters)";
  auto diameter = [&](int g) {
    const double d = head_diameter(g);
    if (!(d > 0.0))
      refuse_model(expected, "row " + std::to_string(g) + ", pile property " + std::to_string(PILEARR.IPILEPROP(g)) +
                           ", head diameter " + msg_real(d));
  };
  if (PYMODTAB.IAVGDIAM == 1) {
    for (int g = 1; g <= NGROUP; ++g)
      if (row_piles(g) >= 1) diameter(g);
  } else {
    diameter(1);  // every pair is measured in it
  }

  // The work arrays for this run's piles, exactly.
  const std::int64_t total = total_piles();
  try {
    REDFACWRK = REDFACWRK_t{};
    REDFACMEMO = REDFACMEMO_t{};  // a new model: no estimate is kept
    size_work(static_cast<std::size_t>(total));
  } catch (const std::exception&) {
    refuse_model("a total pile count whose reduction-factor work arrays fit in memory",
           std::to_string(total) + " piles in the arrangement");
  }

  check_positions(false);
  if (ANLFLAGS.NDIM != 2) check_positions(true);
}

void GFACTYZ(const Vec6& u, const Vec6& p, const int& iter, const int& torsonly) {
  const int KREDFAC = GRPSCAL.KREDFAC;
  if (KREDFAC <= 0) return;  // no reduction factors: the arrangement's values stay
  const int NGROUP = GRPSCAL.NGROUP;
  auto& A = PILEARR;
  auto& PMULT = A.PMULT;
  auto& YMULT = A.YMULT;
  auto& PMULTY = A.PMULTIN;  // factors for movement along Y
  auto& YMULTY = A.YMULTIN;
  const auto& PMULTZ = A.PMULTZ;
  const auto& YMULTZ = A.YMULTZ;
  const double DEFMOVY = GRPSCAL.DEFMOVY;
  const double DEFMOVZ = GRPSCAL.DEFMOVZ;

  // Estimate both directions; REDFACY leaves the Y factors in the applied
  // arrays, so they are kept aside before the combination overwrites them.
  auto directions = [&](double sy, double sz) {
    REDFACY(sy);
    REDFACZ(sz);
    for (int i = 1; i <= NGROUP; ++i) {
      YMULTY(i) = YMULT(i);
      PMULTY(i) = PMULT(i);
    }
  };
  auto sense = [](double v) { return v >= 0.0 ? 1.0 : -1.0; };

  // The lateral displacement and load as the solve resolves them: a
  // component at round-off beside the largest of its vector (a cap pressed
  // straight down drifts sideways by 1E-20 m) has no direction of its own,
  // so a model and its mirror take the same factors for one state.
  const double uy = resolved_component(u(2), u);
  const double uz = resolved_component(u(3), u);
  const double py = resolved_component(p(2), p);
  const double pz = resolved_component(p(3), p);

  // KREDFAC 1: the senses of the cap's movement; while it has none, those of
  // the load (a cap at rest moves along its load), else +1.
  if (KREDFAC == 1) directions(sense(uy != 0.0 ? uy : py), sense(uz != 0.0 ? uz : pz));
  if (KREDFAC == 3) directions(sense(DEFMOVY), sense(DEFMOVZ));

  // Weights of the two directions: the lateral cap displacement, else the
  // lateral load, else Y alone; a defined movement replaces them.
  double wy = std::abs(uy);
  double wz = std::abs(uz);
  if (wy == 0.0 && wz == 0.0) {
    wy = std::abs(py);
    wz = std::abs(pz);
    if (wy == 0.0 && wz == 0.0) {
      wy = 1.0;
      wz = 0.0;
    }
  }
  if (KREDFAC == 3 || KREDFAC == 4) {
    wy = std::abs(DEFMOVY);
    wz = std::abs(DEFMOVZ);
    if (wy == 0.0 && wz == 0.0) wy = wz = 1.0;
  }
  // A torsion-only load that has not converged in 20 iterations: equal
  // weights, so the factors stop following the wandering lateral movement.
  if (iter > 20 && torsonly == 1) {
    if (KREDFAC == 1) {
      directions(1.0, 1.0);
      wy = wz = 1.0;
    } else if (KREDFAC == 2) {
      wy = wz = 1.0;
    }
  }

  const double c = std::sqrt(wy * wy + wz * wz);
  const double cy = wy / c;
  const double cz = wz / c;
  for (int i = 1; i <= NGROUP; ++i) {
    PMULT(i) = std::sqrt((PMULTY(i) * cy) * (PMULTY(i) * cy) + (PMULTZ(i) * cz) * (PMULTZ(i) * cz));
    YMULT(i) = std::sqrt((YMULTY(i) * cy) * (YMULTY(i) * cy) + (YMULTZ(i) * cz) * (YMULTZ(i) * cz));
  }
}

double resolved_sense(const double& v, const double& resolution, const double& previous) {
  if (!(std::abs(v) > resolution)) return previous;  // round-off or noise: no sense of its own
  return v < 0.0 ? -1.0 : 1.0;
}

double plane_movement_sense(const double& uy, const double& ures, const double& py, const double& pres,
                            const double& previous) {
  if (std::abs(uy) > ures) return resolved_sense(uy, ures, previous);
  return resolved_sense(py, pres, previous);
}

void movement_factors(const double& my, const double& mz) {
  Vec6 u{};
  u.fill(0.0);
  u(2) = my;
  u(3) = mz;
  GFACTYZ(u, u, 1, 0);
}

}  // namespace klova
