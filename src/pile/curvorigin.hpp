// curvorigin.hpp - the slope at the origin of a pile's axial load-settlement
// curve and of its torque-rotation curve: the head stiffness that the
// equivalent-stiffness pass reports when the head has not moved.
#pragma once

namespace klova {

// AXORIGIN: slope of the axial curve of `pile` (force per length).
// The curve is c = ILSUSER(pile) (the curve selection after the echo): c > 0
// the user working table c of AXTABLES (AXWNPTS, AXWDISP, AXWLOAD), c < 0
// the generated curve -c of AXGENCURV (AXGENNPT, AXGENDISP, AXGENLOAD).
//   flag 0: the secant over the whole curve, (load_n - load_1) / (disp_n - disp_1);
//   other:  the slope of the first segment whose upper end has displacement
//           >= 0 (the last segment when none has).
// slope out: that slope; 0 when the pile has no curve (c = 0), the curve
// has fewer than two points or the segment has no width.
void AXORIGIN(const int& pile, const int& flag, double& slope);

// TQORIGIN: the same for the torque-rotation curve (torque per radian):
// c = ITRUSER(pile), user working table c of TQTABLES (TQWNPTS, TQWROT,
// TQWTORQ) or generated curve -c of TQGENCURV (TQGENNPT, TQGENROT, TQGENTORQ).
void TQORIGIN(const int& pile, const int& flag, double& slope);

}  // namespace klova
