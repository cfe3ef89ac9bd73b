// capfem.hpp - the plate analysis: the file list, the deck, the load steps
// with their iterations, and the small vector routines it uses.
#pragma once

#include "capplate/capctrl.hpp"

namespace klova {

// CAPFEM(code): one plate analysis. Reads "gslab.dat" (lines 2 to 5: deck,
// listing, step results, log, each line whole, trailing blanks removed),
// opens the files (the trace named after the input data file) and empties
// every one but the deck, reads the deck (read_plate_head, storage, CAPREAD),
// and steps the load factor from TINI + DT to TEND (a step that would pass
// TEND, or end within 1E-9 of its increment short of it, ends at TEND, its
// increment cut to what is left):
// With KREDFAC > 0 every attempt first sets the reduction factors of
// closely-spaced piles (movement_factors) for the mean lateral movement of
// the pile heads at its start, or, while it is within the larger of TOLLLP
// and TOLER of the heads' largest movement, for the step's lateral load (the
// deck's, deck_lateral_load, and the piles', dload_lateral_resultant)
// above round-off, else as they were; with KREDFAC 1 a converged step whose
// heads end moving the other way along Y or Z is solved again once from its
// start with the factors of that movement (a line on PLATELOG and RUNLOG),
// and the heads' report has the factors of the last converged step.
// every attempt iterates (CAPSTIFF, CAPELFOR, FRONTSOL)
// at least twice and at most max(2, MAXITER + 1) times until the corrections
// pass the tolerance 1.0E-4 (or 1.0E-10 absolute) for translations and
// rotations, or their floors: a translation correction within the piles'
// tolerance TOLLLP times the square root of NPOIN (with pile heads, once
// the residual has settled), a correction within 1.0E-4 of the step's
// motion of the other kind carried over the plate's plan diagonal; and a
// step is accepted only when its supports at the accepted state (the pile
// heads' forces, the deck's springs' and the elements' drilling
// stiffness's forces, and the restraints' reactions) balance the step's load about the origin to 1.0E-5 of it
// (plate_out_of_balance). An attempt stalled in the piles' noise (its
// corrections pass while the imbalance twice fails to fall below its least,
// or at the iteration limit with corrections within ten times the noise)
// is solved again with TOLLLP a hundredth, down to 1.0E-4 of the case's
// (PLATE_PILE_TIGHTENINGS), each retry one line on the plate log and the
// runtime log ("RETRY WITH PILE TOLERANCE LCTOLLLP = ...", CBTOLLLP for a
// combination); stalled at that floor, it halves the increment as any
// failed attempt does, and the halved attempts keep the floor. A stepping
// that ends below the full load after any such retry writes the lines of
// write_pile_tolerance_stop (every tolerance tried; the last failed
// attempt's last correction as CAP CORRECTION, unless it is not finite,
// and whether that attempt diverged; pile analyses of an attempt with a
// tightened tolerance that did not close within LCMAXITP or CBMAXITP; the
// floor, when a stall came back there) on the plate log and the runtime
// log and into the run's notes of the solve, which the klova command prints
// after that solve's line. GRPDATA.TOLLLP is set
// only through a ScopedPileTolerance: the case's again after every
// converged step and on every way out. A converged step
// writes CAPDISP, CAPSTRES and the pile-head table (write_plate_head_table)
// on the listing; a failed attempt (also any attempt whose residual or
// displacement norms are not finite, at once) halves the increment and
// retries from the last converged time (capped at TEND); two steps in a row
// converged with a halved increment double it again, never beyond DT. An
// increment below DTMIN, or more than PLATE_MAX_ATTEMPTS attempts, ends the
// stepping (its message, KSHORT 1). After the stepping: CAPPILEOUT (trace, and the pile-head table on the
// results report) when a step converged, "END_STEP_DATA",
// storage released and files closed. A code-1 restraint moves to LFAC times
// its value: the solver receives the part still missing. The case's loads
// along the piles follow LFAC likewise: their profiles of the whole load
// are kept at the start (DLOADSAVE, SMOVESAVE), and every attempt sets the
// distributed loads, the soil movements and the soil-movement profile to
// its LFAC (set_fraction); after the stepping they stand at the factor of
// the last converged time (0 when none converged), the state CAPPILEOUT
// reports.
// code (in/out): 91 a missing or short "gslab.dat" or a missing deck; 90 a
// refused deck (also one whose plate nothing holds, before any step), an
// element of zero area, a zero pivot, storage that cannot be obtained; a pile routine's code (3); 4 a stop
// request (the stop-flag file holds 1), checked before every iteration. On these the files are closed with
// what they hold and the storage released. TCONV and KSHORT of CAPCTRL tell
// the caller where the stepping ended.
void CAPFEM(int& code);

// check_plate_deck(code): in an analysis mode of a space model (IPLATE 1,
// or 3 and more), reads and checks the deck the analysis will read (the
// input data file's "_plate.dat") as the analysis does, writing nothing
// (its echo and diagnoses go nowhere), so that a deck the analysis would
// refuse is refused with the input, before any output is written. code
// (in/out): 91 a missing deck or one that cannot be read, 90 a refused
// deck, with the analysis's message; unchanged otherwise and in other modes.
void check_plate_deck(int& code);

// VNORMN6(V, TNORM, RNORM, N): the norms of the translations (values 1..3)
// and of the rotations (4..6) of the N / 6 whole nodes of V; 0 for none.
void VNORMN6(const double* V, double& TNORM, double& RNORM, const int& N);

// VECADD(A, B, N): A(i) += B(i), i = 1..N.
void VECADD(double* A, const double* B, const int& N);

// ELASSEMB(ELVEC, GLVEC, ELNOD): adds every element vector into GLVEC at
// its nodes (GLVEC is not cleared).
void ELASSEMB(const PLATESTORE_t::View<double, 2>& ELVEC, const PLATESTORE_t::View<double, 2>& GLVEC,
              const PLATESTORE_t::View<int, 2>& ELNOD);

// VECFILL(A, N, VALUE): A(i) = VALUE, i = 1..N.
void VECFILL(double* A, const int& N, const double& VALUE);

namespace testhooks {
// Called after the result tables of every converged step, while PLATESTORE
// holds the step's state; nullptr (the default) calls nothing.
void plate_step_hook(void (*hook)()) noexcept;
// The most step attempts of an analysis; 0 or less restores the engine's
// own bound (PLATE_MAX_ATTEMPTS).
void plate_max_attempts(int n) noexcept;
}  // namespace testhooks

}  // namespace klova
