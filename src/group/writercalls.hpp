// writercalls.hpp - the report writers that the group solvers call.
//
// The writers live in reports/, a room above the solvers, so the solvers
// reach them through this table of calls. The reports room fills it
// (install_group_writers, reports/groupwriters.hpp); the run driver does
// that before its first solve, and so must any program that runs a solver
// on its own (each test program that does, once).
#pragma once

#include <cassert>

#include "core/vec.hpp"

namespace klova {

struct GroupWriters {
  void (*ENVEWR2D)(int&, int&) = nullptr;  // pile result tables of the plane analysis
  void (*ENVEWR2DP)() = nullptr;           // pushover tables of the current plane point
  void (*PUSHWR)(const int&, const int&, const double&, const Vec6&,
                 const Vec6&) = nullptr;  // report of one pushover point: ndim, point, factor, load, disp
  void (*EQSTFWR2D)() = nullptr;          // equivalent-stiffness file of the plane analysis
  void (*ENVEWR)(int&, int&) = nullptr;   // pile result tables of the space analysis
  void (*ENVEWRP)() = nullptr;            // pushover tables of the current space point
  void (*EQSTFWR)() = nullptr;            // equivalent-stiffness file of the space analysis
};

inline GroupWriters group_writers{};

// The table, once the reports room has filled it.
inline const GroupWriters& writers() {
  assert(group_writers.ENVEWR2D != nullptr && "install_group_writers() was not called");
  return group_writers;
}

}  // namespace klova
