// solvpass.hpp - what the plane and space cap solvers share around their end
// passes: whether a solve reports less than the full load, bringing the
// loads along the piles back to the reported fraction, the one force
// evaluation of a pass, and the refusal of load-step factors that could
// never end the stepping.
//
// Everything here runs on the solver's (calling) thread.
#pragma once

#include <span>

#include "core/vec.hpp"

namespace klova {

// partial(tprev): true when the reported fraction tprev lies below the full
// load (by more than EPS14).
bool partial(const double tprev);

// write_fraction_status(tprev): the status line of a pass that reports the fraction
// tprev: "2 SOLUTION AT 100 tprev % OF THE TOTAL LOAD" when it is partial,
// else "1 ANALYSIS COMPLETED" (write_status_line).
void write_fraction_status(const double tprev);

// set_fraction(t): the soil-movement table of the case, the distributed
// loads and the soil movements of the profiles go to the fraction t, so a
// pass evaluates the piles under the load it reports. The stepping may have
// left them at the fraction of a step that failed.
void set_fraction(const double t);

// pass_evaluation(pass, u, code): one force evaluation (FVEC2D for three
// components, FVEC for six) with IRESPASS := pass (1 results stored,
// 2 equivalent stiffnesses stored) and the result scratch file open around
// it. True when it succeeded (code 0); IRESPASS stays at pass either way.
// A scratch file that cannot be opened ends the run (code 91, open_scratch).
bool pass_evaluation(const int pass, const Vec3& u, int& code);
bool pass_evaluation(const int pass, const Vec6& u, int& code);

// step_pile_profiles(tcur, tprev, iter): the loads along the piles for iteration
// `iter` of the step to fraction tcur from tprev: the case's soil-movement
// table (SMVY, SMVZ) and the distributed loads follow tcur at once, the
// soil movements of the profiles reach it over the first ten iterations
// (tprev + iter (tcur - tprev) / 10).
void step_pile_profiles(const double tcur, const double tprev, const int iter);

// pile_failure(): the warning word of a pile analysis that did not close,
// or of user p-y curves shorter than a pile (IERRCODE 1 or 5): the step
// fails at once.
bool pile_failure();

// push_factor(p): the load factor of pushover point p, 0 outside the
// case's factor list (1..25).
double push_factor(const int p);

// report_no_solution(): the end of a solve in which no step converged, after the
// estimation failure records: status 3; for a pushover point the point's
// line to SUMFILE and "SOLUTION NOT ACHIEVED" / "NO CONVERGENCE ON PILE
// CAP" to SUMFILE and then RESFILE; a target level fails (TGTSTATE := -1).
void report_no_solution();

// warn_partial_load(t): the warning of a solve that reports the fraction t < 1 of the
// load, to RUNLOG, RESFILE and SUMFILE ("GROUP COULD NOT GET SOLUTION FOR
// 100% OF THE LOAD", "RESULTS ARE FOR", 100 t F8.2, "% OF THE TOTAL LOAD").
void warn_partial_load(const double t);

// write_partial_warning(unit, t): the warning of warn_partial_load on one unit.
void write_partial_warning(const int unit, const double t);

// check_target_deflection(reached): the target-deflection check of a solve that reached
// `reached` in the target degree of freedom (TGTREACH := reached). By
// TGTSTATE: 1 the line "MAX. ITER. REACHED" to RUNLOG; 2 the error line,
// then status 10 when the error exceeds TGTTOL percent (result false: the
// main loop solves again), else TGTSTATE := 0; 3 TGTSTATE := 0. The error
// is relative to the target, absolute against a target of 0. Result true
// when the equivalent-stiffness pass follows.
bool check_target_deflection(const double reached);

// write_target_pass_status(tprev): the status line of the equivalent-stiffness pass of a
// target-deflection solve that reported the fraction tprev, after check_target_deflection:
// "2 SOLUTION AT ..." when tprev is partial; status 11 (write_status_line, with the
// error in percent, TGTREACH and TGTDISP) when the solve was the last the
// level allows (TGTSTATE 1) and its error exceeds TGTTOL percent, or is not
// a number; else "1 ANALYSIS COMPLETED".
void write_target_pass_status(const double tprev);

// update_cap_envelopes(load, disp): the cap envelopes of CAPENVS for the first n
// components, n the size of the spans (3 plane, 6 space). When KSTORE is 1
// (first stored solve of a series) ENVMAXLOAD and ENVMINLOAD first take
// load, ENVMAXDISP and ENVMINDISP take disp; then each component is raised
// into the maxima and lowered into the minima (RUNMAX, RUNMIN). The other
// entries are not touched.
void update_cap_envelopes(std::span<const double> load, std::span<const double> disp);

// refuse_steps(dlfac, dlfmin): the refused-run path for load-step factors
// that are not positive (ModelRefused naming the input file and the case).
[[noreturn]] void refuse_steps(double dlfac, double dlfmin);

// write_reduction_factors(ndim, plate): the reduction factors of the pile rows (KREDFAC > 0) as
// applied (PMULT, YMULT): headings to RESFILE and SUMFILE saying what they
// follow: KREDFAC 3 or 4 "USING A PREDEFINED MOVEMENT"; in a plane analysis
// (ndim 2) every option but 1 and 3 "AS ENTERED IN THE ARRANGEMENT OF PILE
// GROUPS" (one direction: 2 and 4 have nothing to combine); a plate cap
// (plate true, space) "FOR MOVEMENT IN THE DIRECTION OF THE CAP LOAD OF THE
// PLATE MODEL"; else "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP
// DISPLACEMENTS". In space, ndim other than 2, the first heading line adds
// "COMBINED Y AND Z DIRECTIONS". The short heading to SHORTRES, then per row
// i: RESFILE and SUMFILE 12X, i I5, 5X, PMULT(i) and YMULT(i) (WRREALG
// 12.4, one blank between); SHORTRES i I10, 4X, the two 18.8.
void write_reduction_factors(const int& ndim, bool plate = false);

}  // namespace klova
