// casewords.hpp - the current-case words: a load case's or combination's
// control settings copied into GRPDATA, RUNOPTS and ESTCTRL, where the
// solvers, the pile analyses and the report writers read them. The input
// echo copies them before it prints a case's control block, the main loop
// before the case's solves.
#pragma once

namespace klova {

// copy_case_settings(i): load case i (1..NLCASE) into the current-case
// words: cycles, load type, thread count, print options, iteration limits,
// tolerances and load-step factors, the convergence alternative with its
// deflection and rotation tolerances, the axial-variation and previous-EI
// switches; the bending and shear reduction factors 1.0 (a case has none);
// the estimation option KFSTIFF and its outputs ESTOUT1, ESTOUT2.
void copy_case_settings(int i);

// copy_comb_settings(m): combination m (1..NLCOMB) into the same words, with
// its bending and shear reduction factors; ESTCOUNT := 1 (a combination has
// one pass). KFSTIFF and the estimation outputs are left to the caller.
void copy_comb_settings(int m);

}  // namespace klova
