// smtab.hpp - the soil-movement table of the current load case or
// combination (SOILMOVE: SMVYCASE, SMVZCASE from the kept profile).
#pragma once

namespace klova {

// Scales the soil-movement table for the current solve:
//   SMVYCASE(k) = SMVYKEEP(k) * f,  SMVZCASE(k) = SMVZKEEP(k) * f,  k = 1..NMOVE,
// with f = LCSCALE(icase) for a load case (icase >= 1) and f = 1.0 in the
// combination phase (icase = 0). Always starts from the kept profile, so the
// table is scaled once per solve whatever ran before. Nothing when NMOVE <= 0.
// icase: the case number word, 0..NLCASE.
void SMTABSCALE(int& icase);

// The table of the current solve times `f` (no unit):
//   SMVYCASE(k) *= f,  SMVZCASE(k) *= f,  k = 1..NMOVE,
// after SMTABSCALE, for a solve that carries a part of the case's loads: 0
// at a load level of a stiffness estimation (the cap loads alone), the
// point's factor at a pushover point. Nothing when NMOVE <= 0.
void scale_soil_movement_table(double f);

// Fills pile `pile`'s rows 1..NMOVE of the per-pile soil-movement table from
// the current table (SMVDEPTH, SMVY, SMVZ): SMTABDEP(pile, i) = SMVDEPTH(i),
// and the movements turned into the pile's axes:
//   space (NDIM = 3), A = ALPHA, B = BETA, T = THETA of the pile (rad),
//     y = SMVY(i), z = SMVZ(i):
//     W = y cos A + z sin A;  V = z cos A - y sin A;  U = W sin B;
//     SMTABY(pile, i) = U cos T + V sin T;  SMTABZ(pile, i) = V cos T - U sin T
//   plane: SMTABY(pile, i) = SMVY(i) sin(pi/2 - b), b = BATANG(pile) the
//     batter; SMTABZ(pile, i) = 0.
// Rows after NMOVE are not touched; nothing when NMOVE <= 0. The input
// reader keeps NMOVE within the 25 rows of the table. Runs inside the
// per-pile loops: it reads the table and the pile's angles, which nothing
// writes while they run, and writes only the pile's own rows. No failure.
// pile: 1..NGROUP+1.
void SMTABPILE(int& pile);

}  // namespace klova
