// laycheck.hpp - the soil layers that the p-y criteria cannot analyse,
// refused when the model is prepared.
#pragma once

namespace klova {

// Checks every layer of the analysis soil profile SOILLAYR for the values
// that would make its p-y criterion divide by zero or turn against the pile.
// Within a layer each value runs linearly from its top point (2L-1) to its
// bottom point (2L), as the depth lookups read it; a layer is refused when
// somewhere in it
//   elastic subgrade (code 12): the subgrade modulus k is 0 or less while the
//       maximum stress transfer ST is above 0 (the limit would be reached at
//       ST / k);
//   weak rock (code 9): the strain factor krm is 0 or less (the reference
//       deflection krm b would vanish);
//   vuggy limestone (code 6): the uniaxial strength qu is 0 or less (the
//       curve divides by c = qu / 2).
// A refusal throws klova::ModelRefused with the input file's name, the layer
// and the values found; the run then ends with code 90. Called once by the
// echo after the soil profile is built (build_soil_profile), on the calling thread;
// reads SOILLAYR only.
void check_py_layers();

}  // namespace klova
