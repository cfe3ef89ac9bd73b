// steps.hpp - the steps of one run, in the order the run driver calls them.
// Each takes the run's completion code by reference: a step that meets a
// fatal condition stores a non-zero code and returns.
#pragma once

namespace klova {

void READINP(int& code);            // read the input data file into the input blocks
void UNITCONV(int& code);           // convert the input to internal units in place
void INPECHO(int& code);            // write the input echo, derive the model data
void ANALDRV(int prntpy, int& code);  // walk the load cases and combinations

}  // namespace klova
