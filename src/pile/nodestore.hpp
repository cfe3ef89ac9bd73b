// nodestore.hpp - assembly of a pile's along-pile table (NODETAB, see
// nodetab.hpp) from the arrays of a lateral analysis.
//
// Each routine first sets all 207 x 29 entries of the table to zero, then
// copies the 207 entries of each argument array into its column; hinge flags
// are turned into reals. Every array argument holds the 207 working points.
// Column of each argument in brackets.
#pragma once

#include "pile/nodetab.hpp"

namespace klova {

// PILESTORE2D: plane table. y [2], M [9], V [12], PE [15], stress [19],
// EI [20], ratioM [24], ratioV [25], axdisp [1], axforce [18], X [5], Y [6],
// W [22], slope [26], hinge [28]; every other column 0.
void PILESTORE2D(NodeTab& table, const NodeVec& y, const NodeVec& M, const NodeVec& V, const NodeVec& PE,
                 const NodeVec& stress, const NodeVec& EI, const NodeVec& ratioM, const NodeVec& ratioV,
                 const NodeVec& axdisp, const NodeVec& axforce, const NodeVec& X, const NodeVec& Y,
                 const NodeVec& W, const NodeVec& slope, const NodeIVec& hinge);

// NODESTORE: space table. y [2], z [3], Mz [9] (moment of the y deflection),
// My [10], Vy [12], Vz [13], PEy [15], PEz [16], stress [19], EIz [20],
// EIy [21], defl |(y,z)| [4], mres |M| [11], peres |PE| [17], vres |V| [14],
// ratioM [24], ratioV [25], axdisp [1], axforce [18], X [5], Y [6], Z [7],
// yzres |(Y,Z)| [8], Wy [22], Wz [23], slopey [26], slopez [27],
// hingey [28] (hinge of the y deflection, bending about z), hingez [29].
void NODESTORE(NodeTab& table, const NodeVec& y, const NodeVec& z, const NodeVec& Mz, const NodeVec& My,
               const NodeVec& Vy, const NodeVec& Vz, const NodeVec& PEy, const NodeVec& PEz,
               const NodeVec& stress, const NodeVec& EIz, const NodeVec& EIy, const NodeVec& defl,
               const NodeVec& mres, const NodeVec& peres, const NodeVec& vres, const NodeVec& ratioM,
               const NodeVec& ratioV, const NodeVec& axdisp, const NodeVec& axforce, const NodeVec& X,
               const NodeVec& Y, const NodeVec& Z, const NodeVec& yzres, const NodeVec& Wy, const NodeVec& Wz,
               const NodeVec& slopey, const NodeVec& slopez, const NodeIVec& hingey, const NodeIVec& hingez);

}  // namespace klova
