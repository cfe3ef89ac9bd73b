// frontsol.hpp - the frontal equation solver of the plate analysis.
#pragma once

#include <cstddef>

#include "capplate/capctrl.hpp"

namespace klova {

using PlateReal2 = PLATESTORE_t::View<double, 2>;
using PlateReal3 = PLATESTORE_t::View<double, 3>;
using PlateInt1 = PLATESTORE_t::View<int, 1>;
using PlateInt2 = PLATESTORE_t::View<int, 2>;

// FRONTSOL(FIXVAL, DSDIS, ELVEC, FIXNOD, GLVEC, ELSTF, FIXCOD, ELNOD, code):
// solves one iteration's system K u = f, K the sum of the element matrices
// ELSTF (each by its symmetric part, (K + K') / 2), f the sum of the element
// vectors ELVEC, by the frontal method in element order without pivoting:
// a variable is eliminated when the element of its node's last appearance
// has been assembled; the eliminated equations are read back last to first.
// Global variable v = (node - 1) NDOFN + k. Restraint codes (FIXCOD of the
// restrained nodes FIXNOD, the later of two records of a node):
//   1  prescribed: DSDIS(v) = FIXVAL, GLVEC(v) = its reaction;
//   2  free, GLVEC(v) = solved value x FIXVAL;
//   other  free, GLVEC(v) = FIXVAL (0 for a node without restraint record).
// DSDIS (out): the solution; variables of a node in no element keep their
// value. ELNOD: its entries are marked during the solve and restored.
// code (in/out): an exactly zero or not-a-number pivot writes "NEGATIVE OR
// ZERO PIVOT ENCOUNTERED FOR VARIABLE NO." on the plate listing and ends the
// run with code 90 (variable, node, component and pivot); a front larger
// than FRONTCAP ends it the same way. Negative and tiny pivots are used.
// Reads NPOIN, NELEM, NNODE, NDOFN, NEVAB, NVFIX, FRONTCAP of CAPCTRL.
void FRONTSOL(const PlateReal2& FIXVAL, const PlateReal2& DSDIS, const PlateReal2& ELVEC,
              const PlateInt1& FIXNOD, const PlateReal2& GLVEC, const PlateReal3& ELSTF,
              const PlateInt2& FIXCOD, const PlateInt2& ELNOD, int& code);

// Hands back the memory of the calling thread's equation store and front
// matrix, which FRONTSOL keeps from one solve to the next (called when a
// plate analysis ends).
void free_front_memory() noexcept;

// The eliminated equations are kept in memory up to this many bytes and
// go to the framed scratch file "fort2" (unit 2) beyond; tests lower it to
// run both stores.
inline std::size_t FRONT_MEMORY_LIMIT = std::size_t{256} << 20;

// The last-appearance marks: for each node the last (element, local node)
// entry of ELNOD where it occurs, in element order, is set to -node; a node
// in no element is never marked. One backward pass over ELNOD. Returns how
// many entries were marked.
int mark_last_appearances(const PlateInt2& ELNOD, int nnode, int nelem, int npoin);

}  // namespace klova
