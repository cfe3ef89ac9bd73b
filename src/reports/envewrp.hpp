// envewrp.hpp - the pile results of one pushover step.
//
// Names: the pile-top arrays PTOPRES1, PTOPRES2 and the node results NODERES
// are the writers' PTOPGLB, PTOPLOC and NODETAB source; ILSUSER is their
// ILSCURVE; PILESECT.NINC and HINC their NINCPROP and HINCPROP.
#pragma once

namespace klova {

// ENVEWR2DP(): the pile results of the current plane pushover step, called by
// GRPSOLV2D right after PUSHWR once the step's result pass has stored
// PTOPRES1/2 and NODERES:
//   - SHORTRES: "* COMPUTATION ON INDIVIDUAL PILE *", then per pile its
//     pile-top lines and along-pile listing (internal units);
//   - RESSCR: rewritten, eight records per pile;
//   - HINGEZ, NHINGEZ: the z hinge zones of every pile;
//   - SUMFILE (and RESFILE by GRPDATA.IPRINT): the four pushover pile-top
//     tables, and the hinge table when any pile has a hinge.
// One two-section region per pile (at most two threads, their wall time
// added to RUNOPTS.TPARREP). Runs on the calling thread, outside any region;
// opening or reading RESSCR may throw seqio::IoError.
void ENVEWR2DP();

// ENVEWRP(): the space twin of ENVEWR2DP: six pile-top values per half row,
// hinge zones in z (HINGEZ, NHINGEZ) and in y (HINGEY, NHINGEY), the hinge
// rows labelled "Z-DIR" and then "Y-DIR".
void ENVEWRP();

// run_pushover_writer(half): the writer both share; half 3 (plane) or 6 (space).
void run_pushover_writer(const int& half);

}  // namespace klova
