// echotables.hpp - the later tables of the input echo, each written by
// INPECHO at its place in the echo's order (see inpecho.cpp), with the model
// data it prepares. Each takes the run code: a routine that meets a fatal
// condition stores its code and INPECHO ends the echo at once.
#pragma once

namespace klova {

// The printed p-y curve requests and TABLE G, input p-y curves, with the
// user p-y curves in their analysis form (USERPYC).
void echo_user_py_curves(int& code);

// TABLE H, axial load versus displacement, and TABLE I, torsional moment
// versus angle of rotation, with the working tables of the user curves and
// the generated axial and torque curves.
void echo_axial_torque_curves(int& code);

// TABLE J, moment-curvature sets, with the tables MCTABLES and the copy of
// the moment-curvature listing.
void echo_mc_sets(int& code);

// TABLE J1, reduction factors along depth (p-y modification factors), and
// TABLE J2, soil movement data.
void echo_py_modifiers(int& code);

// TABLE K, reduction factors, with the starting p- and y-multipliers of the
// piles (estimated for KREDFAC 1 and 3, after check_reduction_estimate, which throws
// ModelRefused for a model the estimate cannot take).
void echo_reduction_factors(int& code);

}  // namespace klova
