// estpasschk.hpp - refusal of load cases whose estimation, target or
// pushover passes would index outside their tables or read files no solve
// wrote.
#pragma once

namespace klova {

// check_estimation_options(): once, when the model is prepared (the echo calls it), for
// every load case that is analysed. Refuses (ModelRefused, code 90; the
// message names the case and the entry of its level list):
//   - an estimation option KFSTIFF >= 1 together with pushover steps
//     (LCPUSH > 0): the estimation passes would run on as pushover steps
//     and the stiffness report would read records no solve wrote;
//   - KFSTIFF >= 1 in a space model whose cap is a plate (IPLATE > 0): the
//     plate path leaves no records, target results or stiffness file;
//   - KFSTIFF >= 11 with a basis L(m+1) other than 0 or 1 (m = n - 12);
//   - basis 1 with a target degree of freedom L(m+2) outside 1..6 (4 and 5
//     in the plane, which has no such component), or an iteration limit
//     L(m+10) below 2 or above the history's room (20 pairs with one
//     level, 19 with more: a later level starts with the carried pair).
// Reals of the list are truncated toward zero as the passes truncate them.
void check_estimation_options();

}  // namespace klova
