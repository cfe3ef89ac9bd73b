// pycriteria.hpp - the soil criteria of the p-y dispatch, one per soil code.
//
// Each has the criterion signature of pynode.hpp and is called only through
// PYNODE's table.
#pragma once

#include "soil/pynode.hpp"

namespace klova {

#define KLOVA_PY_CRITERION(NAME)                                                                           \
  void NAME(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy, \
            NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z)

KLOVA_PY_CRITERION(PYSCLAY);     // 1  soft clay (and every code outside 1..14)    softclay.cpp
KLOVA_PY_CRITERION(PYSTCLAYW);   // 2  stiff clay with free water                    stiffclayw.cpp
KLOVA_PY_CRITERION(PYSTCLAY);    // 3  stiff clay without free water                 stiffclay.cpp
KLOVA_PY_CRITERION(PYSAND);      // 4  sand                                          sand.cpp
KLOVA_PY_CRITERION(PYUSERNODE);  // 5  interpolation between user p-y curves         userpy.cpp
KLOVA_PY_CRITERION(PYVUGLIME);   // 6  vuggy limestone                               vuggylime.cpp
KLOVA_PY_CRITERION(PYSILT);      // 7  silt                                          silt.cpp
KLOVA_PY_CRITERION(PYAPISAND);   // 8  API sand                                      apisand.cpp
KLOVA_PY_CRITERION(PYWROCK);     // 9  weak rock                                     weakrock.cpp
KLOVA_PY_CRITERION(PYSTCLAYK);   // 10 stiff clay without free water, initial k      stiffclay.cpp
KLOVA_PY_CRITERION(PYLIQSAND);   // 11 liquefied sand                                liqsand.cpp
KLOVA_PY_CRITERION(PYELASUB);    // 12 elastic subgrade                              elasticsub.cpp
KLOVA_PY_CRITERION(PYSCLAYJ);    // 13 soft clay with user J                         softclay.cpp
KLOVA_PY_CRITERION(PYMSCLAYK);   // 14 modified soft clay with initial k             softclay.cpp

#undef KLOVA_PY_CRITERION

}  // namespace klova
