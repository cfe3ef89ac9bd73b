// chksoilcrit.hpp - the soil data that the sand, silt and stiff clay
// criteria cannot work with, refused once when the model is prepared.
#pragma once

namespace klova {

// Refuses the model (throws ModelRefused naming the input data file, the
// layer or the load case, what was expected and what was found) when
//   - a sand layer (soil code 4) has a friction angle of 0 or less at its top
//     or bottom: its resistance and curve would be undefined;
//   - a layer of sand, API sand, silt or stiff clay that uses a subgrade
//     modulus k (codes 2, 4, 7, 8, 10) leaves k at 0 or less at its top or
//     bottom in a unit system without default moduli (IUNSYS not 1 or 2):
//     the layer would have no initial stiffness;
//   - a stiff clay layer (codes 2, 3, 10) leaves e50 at 0 or less at its top
//     or bottom in a unit system without default strains: y50 = e50 b would
//     be 0, and every curve divides by it;
//   - a load case or combination to be analysed has cyclic loading
//     (ILOADTYP 0) with a number of cycles of 0 or less while a stiff clay
//     layer without free water (code 3 or 10) exists: its curve takes
//     log10 of the number of cycles.
// Reads SOILLAYR (as the soil profile step leaves it: friction angles in
// radians, internal units), GRPSCAL.IUNSYS, LCASETAB and COMBTAB. Runs on
// the calling thread after the soil profile is built, before the analysis.
void check_soil_criteria();

}  // namespace klova
