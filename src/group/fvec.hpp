// fvec.hpp - the group force vector: the resultant at the cap origin of the
// head forces of all pile rows for given cap displacements, each row
// evaluated by a full single-pile analysis in a parallel loop.
//
// Both routines are called on the calling thread, never inside a parallel
// region; each opens one region. The rows are shared among the threads by a
// static schedule; each row's result is stored in its own row of PILEFORCE
// (PILEARR.HEADFORCE) and the rows are summed after the loop in pile order,
// so F is bit-identical whatever the number of threads.
#pragma once

#include "core/farray.hpp"
#include "core/vec.hpp"

namespace klova {

// FVEC2D(F, u, code): plane force vector F (3, out: X force, Y force,
// moment about Z) at the cap displacements u (3, in: DISP X, DISP Y, ROT Z).
// F = sum over rows i = 1..NGROUP of PILEHEAD2D(i, u): the forces that the
// cap applies to the pile heads, each row counting its NPILEROW piles.
// Sets the team size by SETTHRDS (NTHRUSER, NGROUP, report flag 0) and adds
// the region's wall time, sum included, to TPARSOLV (to TPARREP in a result
// pass, IRESPASS not 0).
//   code  in/out run code. Each row runs with its own code word, starting
//         from the code on entry; a row adds to F only when its word is
//         still 0 after its evaluation. On return code keeps a non-zero
//         entry value, else becomes the code of the lowest-numbered row that
//         failed (0 when none did), whatever the thread timing. Every row is
//         evaluated; the loop is never cut short.
void FVEC2D(Vec3& F, const Vec3& u, int& code);

// FVEC(F, u, code): space force vector F (6, out: forces along X, Y, Z,
// moments about X, Y, Z) at the cap displacements u (6, in: translations,
// then rotations). For every row i: d = B u (head displacements, PILETRAN),
// P = PILEHEAD(i, d), row = A P; F = the sum of the rows: the forces that
// the pile heads apply to the cap. Team size as FVEC2D; the loop's wall time
// always goes to TPARSOLV. code as FVEC2D.
void FVEC(Vec6& F, const Vec6& u, int& code);

// The per-row code words of one pile loop, rows 1..2500.
using PileCodes = FArray<int, E1<2500>>;

// The run code after a pile loop that ran its rows 1..n with their own code
// words pcode(i), each started from `entry`: entry when it is not 0, else
// the first non-zero pcode(i) in row order, else 0.
int lowest_pile_code(const int entry, const PileCodes& pcode, const int n);

}  // namespace klova
