// plateunits.hpp - the unit numbers of the plate cap model's files.
//
// The plate model runs on the calling thread inside one space solve and uses
// units 1 to 9, which meet none of the run's own units (10 to 34,
// model/units_table.hpp). Its file names come from "gslab.dat" (slabnames.hpp);
// the scratch files have fixed names in the working directory.
#pragma once

namespace klova {

inline constexpr int PLATEKEYS = 1;   // "gslab.dat" line 1: keyword model file, written by plate mode 2
inline constexpr int PLATEFRONT = 2;  // "fort2": equation file of the frontal solver (unformatted)
inline constexpr int PLATEELEM = 3;   // "fort3": element stress records (unformatted)
inline constexpr int PLATEGSLAB = 4;  // "gslab.dat" itself, while it is written or read
inline constexpr int PLATEFORT4 =
    4;  // "fort4": opened and rewound, never written (after "gslab.dat" is closed)
inline constexpr int PLATEDECK = 5;   // "gslab.dat" line 2: numeric model deck
inline constexpr int PLATELIST = 6;   // "gslab.dat" line 3: plate listing
inline constexpr int PLATESTEP = 7;   // "gslab.dat" line 4: plate step results
inline constexpr int PLATELOG = 8;    // "gslab.dat" line 5: plate log
inline constexpr int PLATETRACE = 9;  // the plate trace, named after the input data file (slabnames.hpp)

}  // namespace klova
