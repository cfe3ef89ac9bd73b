// headjac.hpp - the tangent of the cap passive-resistance springs of the
// space analysis (CAPSPRING) by central differences, for the space solver.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// HEADJAC(K, u, du, it, flag, code): space tangent of CAPSPRING by central
// differences. K (out, 6x6 column order): column j = (F(u + s ej) -
// F(u - s ej)) / s(j) x 0.5, s = h for the translations, hr for the
// rotations (initial h = 1e-7, x 0.0254 in SI; hr = 1e-11, shrunk by
// PERTSTEP). Each of the twelve evaluations is preceded by an FVEC at the
// same displacement whose result is not used. u (in/out) is bitwise
// unchanged on return. du (in) the last Newton correction, it (in) the
// iteration number, flag (in) 1 keeps the initial steps. code (in/out).
void HEADJAC(Mat6& K, Vec6& u, const Vec6& du, const int& it, const int& flag, int& code);

// PERTSTEP(du, h, hr, flag, it): the difference steps of HEADJAC. flag 1:
// unchanged. it <= 2: h x 1e-4. Otherwise h x 1e-4 when 100 h exceeds the
// norm of du(1..3), and hr x 0.01 when 100 hr exceeds the norm of du(4..6).
void PERTSTEP(const Vec6& du, double& h, double& hr, const int& flag, const int& it);

// tangent_steps(du, it, flag, h, hr): the translation step h and rotation
// step hr (out) of every central-difference tangent of the space analysis
// (HEADJAC, PILESTIF, NUMSTIFF, NUMSTIFFP): the initial steps h = 1e-7
// (inch; 1e-7 x 0.0254 metre with IUNSYS 2) and hr = 1e-7 x 1e-4 radian,
// each factor a single-precision value widened, then PERTSTEP(du, h, hr,
// flag, it). In inches: h is 1e-7 or 1e-11, hr is 1e-11 or 1e-13.
void tangent_steps(const Vec6& du, const int& it, const int& flag, double& h, double& hr);

}  // namespace klova
