// profrowchk.hpp - the model check of the distributed-load and soil-movement
// rows of the load cases, made once when the model is prepared.
#pragma once

namespace klova {

// check_profile_rows: refuses the model (throws ModelRefused naming the input file,
// the load case, the kind and number of the row and the value at fault)
// when a distributed-load or soil-movement row of a load case 1..NLCASE
//   - has a negative pile step INC_PILE: the row walk would run down from
//     its first pile to pile 1, below the range the row names;
//   - has an axis code AXIS other than 0 and 1 (distributed loads: 0 pile
//     axes, 1 global; soil movements: 1 pile axes, 0 global): the echo and
//     the profile builders would read such a code differently.
// Every case is checked, skipped or not, since a combination may still use
// its rows. Call it on the calling thread after the input has been read.
void check_profile_rows();

}  // namespace klova
