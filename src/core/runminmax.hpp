// runminmax.hpp - running minimum and maximum of stored results: the result
// envelopes over the load cases and over the load combinations.
#pragma once

namespace klova {

// RUNMIN: a (in/out) := b when a > b. Equal values leave a as it is (the
// first of equal values stays), and so does a comparison with a NaN.
void RUNMIN(double& a, const double& b);

// RUNMAX: a (in/out) := b when b > a; ties and NaN as RUNMIN.
void RUNMAX(double& a, const double& b);

}  // namespace klova
