// userpy.cpp - PYUSERNODE, interpolation between user-defined p-y curves (soil code 5).
#include "soil/pycriteria.hpp"
#include "soil/userpy.hpp"

namespace klova {

// Not available yet (filled by the issue of this criterion): does nothing, so the
// nodes of the layer keep the values the caller's arrays hold.
void PYUSERNODE(int& /*iprop*/, int& /*layer*/, int& /*code*/, int& /*pile*/, int& /*mpile*/, NodeVec& /*y*/,
       NodeVec& /*E*/, NodeVec& /*sy*/, NodeVec& /*sz*/, NodeVec& /*Es*/, NodeVec& /*p*/) {}

// Not available yet (filled by the issue of the user p-y curves): does nothing,
// so the caller's arrays keep their values.
void PYUSERPILE(int& /*pile*/, NodeVec& /*y*/, NodeVec& /*E*/, NodeVec& /*sy*/, NodeVec& /*sz*/, NodeVec& /*Es*/,
                NodeVec& /*p*/) {}

}  // namespace klova
