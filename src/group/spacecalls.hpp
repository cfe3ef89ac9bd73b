// spacecalls.hpp - the routines the space cap solver reaches through a table
// of calls: the tangent stiffness of the pile group and of the embedded cap,
// the numerical group stiffness, and the plate model of the cap (a room
// above the solver, which fills its entry when it is built).
//
// The table starts with the group's own routines; a test puts a double in an
// entry to reach a path it cannot build from a model (a code set inside a
// tangent evaluation, a plate hand-off) and restores the table afterwards.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

struct SpaceSolverCalls {
  // STIFF(K, u, du, it, sw, code): the pile-group tangent.
  void (*STIFF)(Mat6&, const Vec6&, const Vec6&, const int&, const int&, int&) = nullptr;
  // NUMSTIFF(K, u, du, p, it, sw, torsonly, code): the central-difference
  // derivative of the group force vector with the reduction factors.
  void (*NUMSTIFF)(Mat6&, const Vec6&, const Vec6&, const Vec6&, const int&, const int&, const int&,
                   int&) = nullptr;
  // CAPPASV(F, u, code) and NUMSTIFFP(K, u, du, it, sw, code): the passive
  // resistance of the embedded cap as a load and its derivative.
  void (*CAPPASV)(Vec6&, const Vec6&, int&) = nullptr;
  void (*NUMSTIFFP)(Mat6&, const Vec6&, const Vec6&, const int&, const int&, int&) = nullptr;
  // CAPSPRING(F, u, code) and HEADJAC(K, u, du, it, sw, code): the embedded
  // cap as springs and their tangent.
  void (*CAPSPRING)(Vec6&, const Vec6&, int&) = nullptr;
  void (*HEADJAC)(Mat6&, Vec6&, const Vec6&, const int&, const int&, int&) = nullptr;
  // CAPPLATE(P): the plate model of the cap under the cap load P. Empty
  // until the plate model is built: model preparation refuses plate models
  // so far, and a solve handed to the plate writes nothing.
  void (*CAPPLATE)(Vec6&) = nullptr;
};

// The table the space solver calls through, holding the group's routines.
SpaceSolverCalls& space_calls();

}  // namespace klova
