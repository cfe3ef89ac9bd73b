// pyprint.hpp - PYPRINT, the tabulated p-y curve of the current node in the
// curve-file phase, and the curves that the nodal-spring writer combines.
//
// Written only after the analysis, on the run's single thread: the p-y
// criteria store the tabulated curve (PYY1, PYP1) and the node's depth below
// the ground surface (PYDEPTHGS) when CURVOPTS.CURVPHASE = 1; the curve data
// file writer keeps its carried, saved and work curves here. The parallel pile
// loops never touch it. Index i = 1..25, the points of one curve.
#pragma once

#include "core/farray.hpp"

namespace klova {

inline constexpr int MAXPYPRT = 25;  // points of a tabulated p-y curve

struct PYPRINT_t {
  using PT = FArray<double, E1<MAXPYPRT>>;
  PT PYY1;                 // tabulated curve: deflection of point i (length), y x YMULT x fy
  PT PYP1;                 // tabulated curve: reaction of point i (force / length), p x PMULT x fp
  PT PYY2;                 // carried curve of the nodal-spring writer: deflection (length)
  PT PYP2;                 // carried curve: force (force)
  PT PYY3;                 // saved half-division curve: deflection (length)
  PT PYP3;                 // saved half-division curve: force (force)
  PT PYY4;                 // work curve: deflection (length)
  PT PYP4;                 // work curve: force (force)
  double PYDIVLEN = 0.0;   // division length of the nodal-spring writer (length)
  double PYDEPTHGS = 0.0;  // depth below the ground surface of the last node a criterion reached (length)
};

inline PYPRINT_t PYPRINT{};

}  // namespace klova
