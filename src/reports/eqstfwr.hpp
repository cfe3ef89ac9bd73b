// eqstfwr.hpp - the writer of the equivalent-stiffness file.
#pragma once

namespace klova {

// EQSTFWR2D(): the equivalent stiffnesses along each pile and at the pile
// tops of the plane analysis to EQSTFFILE, from the results that the
// equivalent-stiffness pass of the solver (IRESPASS 2) stored.
void EQSTFWR2D();
// EQSTFWR(): the space twin of EQSTFWR2D.
void EQSTFWR();

}  // namespace klova
