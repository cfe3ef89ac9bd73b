// axcheck.hpp - the model check of the axial and torsional head responses
// and the axial load-transfer routines, made once when the model is
// prepared, so that nothing inside the parallel pile loops divides by zero
// or reads a curve that is not there.
#pragma once

namespace klova {

// check_axial_model: refuses the model (throws ModelRefused naming the input file,
// the pile group or pile property and the value at fault) when
//   - a pile group 1..NGROUP has no load-settlement curve the analysis can
//     read: neither a user curve (KUSERAX = 1, 1..NAXUSER) of at least two
//     points nor a generated curve (ILSGEN > 0 with at least one soil
//     layer); in space the same for its torque-rotation curve (a generated
//     one needs KUSERTQ other than 1). Checked when a load case or a load
//     combination is to be analysed.
//   - the axial curves of a pile are built (the piles of the axial-curve
//     generation list when the generation runs; every pile with a generated
//     curve when an analysed case or combination varies the axial load) and
//       * its property has no section, or E x A is 0 or less at the middle
//         of a segment of the load-transfer march;
//       * its tip curve scales with the diameter D of the first section's
//         top (drilled shafts; driven piles with a user-curve or sand-like
//         tip) and D is 0 or less;
//       * a driven pile has a cohesive tip with e50 and capacity not zero
//         (those two give the warnings of codes 32 and 33 instead) and the
//         tip diameter times e50 is 0 or less (the square-root curve
//         q = a sqrt(w), a = 0.5 Q / sqrt(2 Dtip e50), has no value).
//     The tip is judged only where its soil lookups succeed: a depth beyond
//     an input curve ends the build with its own code before any division.
// Call it on the calling thread after the arrangement table (per-pile
// arrays), the pile sections (PILESECT) and the soil profile (SOILLAYR) are
// prepared and before the axial curves are generated. It reads ILSUSER
// either before the echo redirects the piles to their generated curves (0
// and ILSGEN) or after it (negative).
void check_axial_model();

}  // namespace klova
