// loadtypnam.hpp - the printed name of a load case's load-type code.
#pragma once

#include "core/fstr.hpp"

namespace klova {

// Name of load-type code `code` (the case's LCTYPE), blank-padded to 32
// characters, as printed under "LOAD TYPE : " in the case headings and the
// input echo. Codes 0..11 have their own names; every other value, negative
// ones included, is "Special, Sp".
void LOADTYPNAM(const int& code, FStr<32>& name);

}  // namespace klova
