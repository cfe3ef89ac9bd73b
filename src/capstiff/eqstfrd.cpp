#include "capstiff/eqstfrd.hpp"

namespace klova {

// Placeholder until the equivalent-stiffness read-back is built: nothing is
// read and the pile arrays keep their values.
void EQSTFRD() {}

}  // namespace klova
