// solvpass.hpp - what the plane and space cap solvers share around their end
// passes: whether a solve reports less than the full load, bringing the
// loads along the piles back to the reported fraction, the one force
// evaluation of a pass, and the refusal of load-step factors that could
// never end the stepping.
//
// Everything here runs on the solver's (calling) thread.
#pragma once

#include "core/vec.hpp"

namespace klova {

// partial(tprev): true when the reported fraction tprev lies below the full
// load (by more than EPS14).
bool partial(const double tprev);

// set_fraction(t): the soil-movement table of the case, the distributed
// loads and the soil movements of the profiles go to the fraction t, so a
// pass evaluates the piles under the load it reports. The stepping may have
// left them at the fraction of a step that failed.
void set_fraction(const double t);

// pass_evaluation(pass, u, code): one force evaluation (FVEC2D for three
// components, FVEC for six) with IRESPASS := pass (1 results stored,
// 2 equivalent stiffnesses stored) and the result scratch file open around
// it. True when it succeeded (code 0); IRESPASS stays at pass either way.
// A scratch file that cannot be opened ends the run (code 91, SCROPEN).
bool pass_evaluation(const int pass, const Vec3& u, int& code);
bool pass_evaluation(const int pass, const Vec6& u, int& code);

// refuse_steps(dlfac, dlfmin): the refused-run path for load-step factors
// that are not positive (ModelRefused naming the input file and the case).
[[noreturn]] void refuse_steps(double dlfac, double dlfmin);

// REDFACTAB(ndim): the reduction factors of the pile rows (KREDFAC > 0) of
// the last iteration: headings to RESFILE and SUMFILE (KREDFAC 3 or 4 "USING
// A PREDEFINED MOVEMENT", else "ESTIMATED USING MOVEMENT IN THE DIRECTION OF
// PILE CAP DISPLACEMENTS"; in space, ndim other than 2, the first heading
// line adds "COMBINED Y AND Z DIRECTIONS"), the short heading to SHORTRES,
// then per row i: RESFILE and SUMFILE 12X, i I5, 5X, PMULT(i) and YMULT(i)
// (WRREALG 12.4, one blank between); SHORTRES i I10, 4X, the two 18.8.
void REDFACTAB(const int& ndim);

}  // namespace klova
