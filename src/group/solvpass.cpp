// solvpass.cpp - the solvers' shared pass helpers (contracts in
// solvpass.hpp).
#include "group/solvpass.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "core/runminmax.hpp"
#include "group/fvec.hpp"
#include "group/profstep.hpp"
#include "group/solvlines.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

using seqio::write;

// Brackets the end of a cap solve: loads along the piles are rescaled to a fraction, the group
// force routine is run once for its stored results, and the outcome is reported. The fraction
// helpers rewrite the working soil-movement table from the case table, so they can be called
// repeatedly. For a target deflection, check_target_deflection must run before
// write_target_pass_status, which reads the TGTREACH and TGTSTATE it leaves. Most state lives in
// shared blocks such as SOILMOVE, TGTHIST and CAPENVS, so call order matters.
bool partial(const double tprev) {
  return tprev < 1.0 - GRPSCAL.EPS14;
}

void write_fraction_status(const double tprev) {
  if (partial(tprev))
    write_status_line(STAT_PARTIAL, 100.0 * tprev);
  else
    write_status_line(STAT_COMPLETED);
}

void set_fraction(const double t) {
  auto& M = SOILMOVE;
  for (int k = 1; k <= M.NMOVE; ++k) {
    // Scaled from the case table, not from the current SMVY, so going from a failed 0.8 back to
    // 0.6 gives 0.6 of the case and not 0.48.
    M.SMVY(k) = M.SMVYCASE(k) * t;
    M.SMVZ(k) = M.SMVZCASE(k) * t;
  }
  DLOADFRAC(t);
  SMOVEFRAC(t);
}

// The force vector F is discarded: the call is made for what the evaluation stores under IRESPASS,
// which therefore has to be set first.
bool pass_evaluation(const int pass, const Vec3& u, int& code) {
  ANLFLAGS.IRESPASS = pass;
  if (!open_scratch(RESSCR, code)) return false;
  Vec3 F;
  FVEC2D(F, u, code);
  // Closed before code is tested, so a failed evaluation does not leave the scratch file open for
  // the next pass.
  seqio::close(RESSCR);
  return code == 0;
}

bool pass_evaluation(const int pass, const Vec6& u, int& code) {
  ANLFLAGS.IRESPASS = pass;
  if (!open_scratch(RESSCR, code)) return false;
  Vec6 F;
  FVEC(F, u, code);
  seqio::close(RESSCR);
  return code == 0;
}

void step_pile_profiles(const double tcur, const double tprev, const int iter) {
  auto& M = SOILMOVE;
  // The table of the case (already scaled by its factor) follows the load
  // fraction; SMTABPILE reads it as SMVY, SMVZ.
  for (int k = 1; k <= M.NMOVE; ++k) {
    M.SMVY(k) = M.SMVYCASE(k) * tcur;
    M.SMVZ(k) = M.SMVZCASE(k) * tcur;
  }
  // From 0.4 to 0.6, iteration 5 gives 0.5 and iteration 10 gives 0.6. Later iterations take tcur
  // itself, so the ramp never passes the step's end.
  const double ramp = iter <= 10 ? tprev + iter * (tcur - tprev) / 10.0 : tcur;
  DLOADFRAC(tcur);
  SMOVEFRAC(ramp);
}

// Any other IERRCODE, nonzero ones included, does not count as a failure here.
bool pile_failure() {
  const int e = ANLFLAGS.IERRCODE;
  return e == 1 || e == 5;
}

double push_factor(const int p) {
  // The range test comes before the lookup, so a point outside the list never indexes PUSHFAC.
  return p >= 1 && p <= 25 ? ESTCTRL.PUSHFAC(p) : 0.0;
}

void report_no_solution() {
  auto& E = ESTCTRL;
  write_status_line(STAT_NOCONVCAP);
  if (E.PUSHOVER > 0) {
    // For a pushover run ESTDOF holds the point number, so it serves both as the printed N and as
    // the index of the factor.
    write(SUMFILE, "(/4X,'   N:',I5,'  FACTOR :',F10.4)", {E.ESTDOF, push_factor(E.ESTDOF)});
    for (const int unit : {SUMFILE, RESFILE}) {
      write(unit, "('    ** SOLUTION NOT ACHIEVED ')");
      write(unit, "('    ** NO CONVERGENCE ON PILE CAP')");
    }
  }
  if (TGTHIST.TGTMODE == 1) TGTHIST.TGTSTATE = -1;
}

void write_partial_warning(const int unit, const double t) {
  const std::string_view blanks15("               ");  // 15 blanks
  write(unit,
        "(/5X,'** WARNING **  ','  GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD'/5X,A15,"
        "'  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD'/)",
        {blanks15, 100.0 * t});
}

void warn_partial_load(const double t) {
  for (const int unit : {RUNLOG, RESFILE, SUMFILE}) write_partial_warning(unit, t);
  seqio::flush(RUNLOG);
}

namespace {

// The error of the deflection reached against the target: relative to the
// target, absolute against a target of 0 (a relative one would divide by
// zero).
double target_error(const double reached, const double target) {
  // The absolute value covers the whole quotient, so negative targets work: -2.5 reached against
  // -2.0 gives 0.25. With a target of 0 the result is a plain difference, which callers still
  // multiply by 100 and compare with TGTTOL / 100.
  return target != 0.0 ? std::fabs((reached - target) / target) : std::fabs(reached - target);
}

}  // namespace

bool check_target_deflection(const double reached) {
  auto& T = TGTHIST;
  const double target = T.TGTDISP;
  const double err = target_error(reached, target);
  T.TGTREACH = reached;
  // State 1 is left as it is, because write_target_pass_status needs it later to tell a missed
  // target from a completed one.
  if (T.TGTSTATE == 1) {
    write(RUNLOG,
          "(/5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: "
          "',F11.4,' ERROR(%): ',F11.4)",
          {reached, target, 100.0 * err});
  } else if (T.TGTSTATE == 2) {
    write(
        RUNLOG,
        "(/5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
        {reached, target, 100.0 * err});
    // TGTTOL is in percent and err is a fraction: with TGTTOL 5 and target 2.0, reaching 2.08
    // gives 0.04 and passes, while 2.2 gives 0.1 and returns false with TGTSTATE still 2.
    if (err > T.TGTTOL / 100.0) {
      // Outside the tolerance: the main loop corrects the load factor and
      // solves again.
      write_status_line(STAT_TGTOUTSIDE);
      return false;
    }
    T.TGTSTATE = 0;
  } else if (T.TGTSTATE == 3) {
    T.TGTSTATE = 0;
  }
  return true;
}

void write_target_pass_status(const double tprev) {
  auto& T = TGTHIST;
  // A partial load is reported first and hides the target result, since the deflection reached
  // then belongs to a reduced load.
  if (partial(tprev)) {
    write_status_line(STAT_PARTIAL, 100.0 * tprev);
    return;
  }
  // The last solve the level allows has no further trial to correct its
  // factor: outside the tolerance, the level stopped short of its target.
  // Written so that a NaN error counts as missed.
  const double err = target_error(T.TGTREACH, T.TGTDISP);
  if (T.TGTSTATE == 1 && !(err <= T.TGTTOL / 100.0))
    write_status_line(STAT_TGTMISSED, 100.0 * err, T.TGTREACH, T.TGTDISP);
  else
    write_status_line(STAT_COMPLETED);
}

void update_cap_envelopes(std::span<const double> load, std::span<const double> disp) {
  auto& E = CAPENVS;
  // The count comes from load alone, so disp must hold at least as many components. The envelopes
  // count from 1 and the spans from 0, hence k - 1.
  const int n = static_cast<int>(load.size());
  // Seeding with the first values drops the extremes of an earlier series. Starting from zero
  // instead would give a false minimum of 0 for a component that stays positive.
  if (E.KSTORE == 1) {
    for (int k = 1; k <= n; ++k) {
      E.ENVMAXLOAD(k) = E.ENVMINLOAD(k) = load[static_cast<std::size_t>(k - 1)];
      E.ENVMAXDISP(k) = E.ENVMINDISP(k) = disp[static_cast<std::size_t>(k - 1)];
    }
  }
  for (int k = 1; k <= n; ++k) {
    RUNMAX(E.ENVMAXLOAD(k), load[static_cast<std::size_t>(k - 1)]);
    RUNMIN(E.ENVMINLOAD(k), load[static_cast<std::size_t>(k - 1)]);
    RUNMAX(E.ENVMAXDISP(k), disp[static_cast<std::size_t>(k - 1)]);
    RUNMIN(E.ENVMINDISP(k), disp[static_cast<std::size_t>(k - 1)]);
  }
}

void refuse_steps(double dlfac, double dlfmin) {
  ModelRefused e(std::string(FILENAMES.INPFILE.trimmed()), 0, 0, "positive load-step factors",
                 "first step " + std::to_string(dlfac) + ", smallest step " + std::to_string(dlfmin));
  // The case is attached before the throw, so the handler receives it together with the file name
  // and both factors.
  e.set_context("load case or combination " + std::to_string(LCASETAB.ILCASE));
  throw e;
}

void write_reduction_factors(const int& ndim, const bool plate) {
  // Space factors combine the two horizontal directions.
  const std::string_view groups = ndim == 2 ? "GROUPS" : "GROUPS, COMBINED Y AND Z DIRECTIONS";
  const std::string_view blanks33("                                 ");  // 33 blanks
  const int KREDFAC = GRPSCAL.KREDFAC;
  // What the factors follow: a plane analysis has one direction, so its
  // entered factors (every option but the estimates 1 and 3) act as entered.
  std::string_view how = "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS";
  // Option 4 shows the split: in a plane analysis it is reported as entered, in space it falls
  // under the predefined movement below.
  if (ndim == 2 && KREDFAC != 1 && KREDFAC != 3)
    how = "AS ENTERED IN THE ARRANGEMENT OF PILE GROUPS";
  else if (plate)
    how = "FOR MOVEMENT IN THE DIRECTION OF THE PILE-HEAD DISPLACEMENTS OF THE PLATE CAP";
  // When this is true the heading carries its own wording and the text chosen in how is not
  // printed.
  const bool predefined = KREDFAC == 3 || (KREDFAC == 4 && ndim != 2);
  for (const int unit : {RESFILE, SUMFILE}) {
    if (predefined) {
      write(unit,
            "(/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,A/7X,'USING A PREDEFINED MOVEMENT',7X,"
            "A33/7X,'     GROUP NO     P-FACTOR     Y-FACTOR        '/)",
            {groups, blanks33});
    } else {
      write(unit,
            "(/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,A/7X,A/7X,A33/7X,'     GROUP NO     P-FACTOR     "
            "Y-FACTOR        '/)",
            {groups, how, blanks33});
    }
  }
  write(SHORTRES, "(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");
  const auto& PMULT = PILEARR.PMULT;
  const auto& YMULT = PILEARR.YMULT;
  // Each row is built piece by piece and ended by WREOL on one unit before the next unit starts.
  // SHORTRES gets the same factors in wider fields with more digits.
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    for (const int unit : {RESFILE, SUMFILE}) {
      WRBLANKS(unit, 12);
      WRINT(unit, 5, i);
      WRBLANKS(unit, 5);
      WRREALG(unit, 12, 4, PMULT(i));
      WRBLANKS(unit, 1);
      WRREALG(unit, 12, 4, YMULT(i));
      WREOL(unit);
    }
    WRINT(SHORTRES, 10, i);
    WRBLANKS(SHORTRES, 4);
    WRREALG(SHORTRES, 18, 8, PMULT(i));
    WRBLANKS(SHORTRES, 4);
    WRREALG(SHORTRES, 18, 8, YMULT(i));
    WREOL(SHORTRES);
  }
}

}  // namespace klova
