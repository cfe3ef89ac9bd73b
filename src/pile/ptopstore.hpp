// ptopstore.hpp - the pile-top results of a result pass and their running
// maxima and minima.
//
// Per pile p (1..2501), 13 columns each, in the work arrays:
//   PTOPRES1(p, q)  current values in structure axes
//   PTOPRES2(p, q)  current values in pile axes
//   PTOPENV1 / PTOPENV3  running maximum / minimum of PTOPRES1
//   PTOPENV2 / PTOPENV4  running maximum / minimum of PTOPRES2
// (The single-pile analyses name these tables PTCURG, PTCURL, PTMAXG, PTMING,
// PTMAXL, PTMINL and the result writers PTOPGLB, PTOPLOC, PTOPGLBMAX,
// PTOPGLBMIN, PTOPLOCMAX, PTOPLOCMIN, in that order; the envelope tables of
// the space analysis call them PTOPRES, PTOPRESL, PTOPMAX, PTOPMIN,
// PTOPMAXL, PTOPMINL.)
//
// Columns, plane: structure axes 1 displacement along X, 2 along Y,
// 3 rotation, 4 force along X, 5 force along Y, 6 moment, 7 stress; pile
// axes 1 axial displacement, 2 lateral deflection, 3 rotation, 4 axial force,
// 5 lateral force, 6 moment, 7 stress; columns 8..13 are not written.
// Space: 1..6 the head displacements (three translations, three rotations),
// 7..12 the head forces (three forces, three moments), 13 the stress; in pile
// axes the order is axial, y, z, twist, about y, about z. The head moments are
// those the pile routines return, -EI y'' at the head.
//
// While CAPENVS.KSTORE is 1 (first stored solve of a series) the running
// maximum and minimum of the pile first take the current values; then each is
// raised (lowered) by RUNMAX (RUNMIN), so a tie keeps the first value.
// Called inside the parallel pile loops: each call writes only row p.
#pragma once

#include "core/vec.hpp"

namespace klova {

// PTOPSTORE2D: plane store. (X, Y, rot, FX, FY, M, stress) is the
// structure-axis row, (u, y, rot2, P, V, M2, stress) the pile-axis row,
// columns 1..7.
void PTOPSTORE2D(const int& pile, const double& X, const double& Y, const double& rot, const double& u,
                 const double& y, const double& rot2, const double& FX, const double& FY, const double& M,
                 const double& P, const double& V, const double& M2, const double& stress);

// PTOPSTORE: space store. Structure-axis row (Dg, Fg, stress), pile-axis row
// (Dl, Fl, stress), columns 1..13.
void PTOPSTORE(const int& pile, const double& stress, const Vec6& Dg, const Vec6& Dl, const Vec6& Fg,
               const Vec6& Fl);

}  // namespace klova
