// eqstfrd.hpp - read-back of the equivalent-stiffness file after the last
// solve of a target-deflection level.
#pragma once

namespace klova {

// EQSTFRD(): reads EQSTFFILE, which the equivalent-stiffness pass of the
// level's last solve wrote, into the pile-top equivalent stiffnesses
// (PTOPAXF, PTOPKAX, PTOPKTOR) and the nodal lateral springs KSPRNODE of
// every pile (the per-length values times the node's tributary length).
// No arguments; opens and closes EQSTFFILE itself.
void EQSTFRD();

}  // namespace klova
