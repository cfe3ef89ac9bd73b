// pilekfem.hpp - a pile's head stiffness from a chain of beam-column
// elements on the equivalent springs that the last solve left.
//
// One element per length increment h of the pile's property (N elements,
// nodes j = 1 at the head to N + 1 at the tip), axial force P = PTOPAXF of
// the pile in every element, lateral spring KSPRNODE(pile, j) at node j, the
// rigidity of node j taken at node max(j - 1, 1) and that of an element the
// mean of its two nodes, EA = GJ = 1. The chain is condensed from the tip up
// onto the head node, the head connection is applied (pinned, elastic
// rotational spring or fixed), and the head's axial (and torsional) entries
// become the pile-top equivalent stiffnesses. The work arrays are read under
// their storage names: KSPRNODE = WRKARR.NODESPRK, PTOPKAX = TOPEQK1,
// PTOPKTOR = TOPEQK2, PTOPAXF = TOPEQK3; node depths XNODE (plane, with the
// batter factor) and positions along the pile XNODE2 (space).
//
// Everything here runs inside the parallel pile loop of CAPTSTF, one pile per
// call: the routines read shared arrays and write only their arguments.
#pragma once

#include <string>

#include "core/farray.hpp"
#include "core/matvec.hpp"

namespace klova {

using Mat12 = FArray<double, E1<12>, E1<12>>;  // 12x12 matrix, column order

// Outcome of a pile model.
inline constexpr int PILEMODEL_OK = 0;
inline constexpr int PILEMODEL_FAILED = 1;  // a zero pivot with stiffness left in its row, a zero
                                            // denominator of the spring rule, or a value not finite

// BEAMCOLK2D(EI, EA, L, P, s, E): the plane element matrix in E(1..6, 1..6)
// (u, v, theta of the lower node, then of the upper node), symmetric:
//   EA/L on the axial pair; 12 EI/L^3 - P/L, -6 EI/L^2 + P/10,
//   4 EI/L - 2 P L/15 and 2 EI/L + P L/30 for bending; the P terms only
//   when s = 1. Entries of E outside 1..6 are not touched.
void BEAMCOLK2D(const double& EI, const double& EA, const double& L, const double& P, const int& s, Mat12& E);

// BEAMCOLK(EIz, EIy, EA, GJ, L, P, s, E): the space element matrix
// (u, v, w, phi, theta_y, theta_z of the lower node, then of the upper
// node): bending in v-theta_z with EIz, in w-theta_y with EIy (signs of the
// coupling terms opposite), torsion GJ/L; the P terms only when s = 1.
void BEAMCOLK(const double& EIz, const double& EIy, const double& EA, const double& GJ, const double& L,
              const double& P, const int& s, Mat12& E);

// CONDENSE(E, n, m, C, flag): eliminates degrees of freedom 1 .. n - m of
// the n x n matrix E (n <= 12, m <= 6) in order, by Gaussian elimination
// without pivoting (row r -= E(r,d)/E(d,d) row d, columns d..n), and returns
// in C(1..m, 1..m) the block left on the last m. A pivot that is exactly 0
// while its remaining row and column are exactly 0 is a degree of freedom
// without stiffness: it is dropped and the rest is unchanged. flag (out):
// PILEMODEL_OK, or PILEMODEL_FAILED for an exactly zero pivot with a non-zero
// row or column, or a result that is not finite. E is overwritten.
void CONDENSE(Mat12& E, const int& n, const int& m, Mat6& C, int& flag);

// PNODEWR2D(pile, s, K, records, flag): the 3x3 head stiffness (u, v, theta)
// of plane pile row `pile` in its own axes, s the axial-force switch.
// records (appended): the pile's records for the cap points file ("PILE=",
// "NNODES=", PTOPKAX, one spring per node). flag (out): PILEMODEL_OK or
// PILEMODEL_FAILED (K then holds no usable matrix).
void PNODEWR2D(const int& pile, const int& s, Mat3& K, std::string& records, int& flag);

// PILEKFEM(pile, s, K, records, flag): the 6x6 head stiffness (u, v, w,
// phi, theta_y, theta_z) of space pile `pile` in its own axes; the same
// spring in both lateral directions; the connection about z, then about y.
// records: as PNODEWR2D, the pile-top line holding PTOPKAX and PTOPKTOR.
void PILEKFEM(const int& pile, const int& s, Mat6& K, std::string& records, int& flag);

}  // namespace klova
