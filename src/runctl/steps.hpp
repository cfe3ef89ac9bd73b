// steps.hpp - the steps of one run, in the order the run driver calls them.
// Each takes the run's completion code by reference: a step that meets a
// fatal condition stores a non-zero code and returns.
#pragma once

#include "echo/inpecho.hpp"   // INPECHO: write the input echo, derive the model data
#include "input/readinp.hpp"  // READINP, UNITCONV: read the input, convert it to internal units

namespace klova {

void ANALDRV(int prntpy, int& code);  // walk the load cases and combinations

}  // namespace klova
