// slabnames.hpp - the plate model's file names and the file list "gslab.dat".
//
// The plate files are named after the run's input data file (line 5 of
// "Names.dat"): its directory and name without extension followed by
//   "_plate.key"  keyword model file   ("gslab.dat" line 1)
//   "_plate.dat"  numeric model deck   (line 2)
//   "_plate.lst"  plate listing        (line 3)
//   "_plate.stp"  plate step results   (line 4)
//   "_plate.log"  plate log            (line 5)
//   "_plate.trc"  plate trace          (not in the list)
// so they never replace a file of the run. "gslab.dat", "fort2", "fort3"
// and "fort4" keep their fixed names in the working directory.
#pragma once

#include <array>
#include <string>

#include "core/fstr.hpp"

namespace klova {

// The plate files of the current run: [0] keyword file, [1] deck, [2]
// listing, [3] step results, [4] log ("gslab.dat" lines 1 to 5, in that
// order), [5] trace. Built from FILENAMES.INPFILE.
std::array<std::string, 6> plate_file_names();

// The first plate file (the five, the trace, "gslab.dat" or a scratch file)
// that is one of the run's files (lines 5 to 28 of "Names.dat", compared as
// full paths), as a message: "plate model deck 'model_plate.dat' is the file
// of line 8 of Names.dat; give the run's files other names"; "" when none
// is. Reads FILENAMES; opens nothing.
std::string plate_file_clash();

// SLABNAMES(deck, keys, code): writes "gslab.dat" in the working directory
// (replacing any earlier file): five lines naming the keyword file, the deck,
// the listing, the step results and the log, each the whole name padded with
// blanks to at least 75 characters. deck (out): the deck's name; keys (out):
// the keyword file's name, both blank-padded. code (in/out): when a plate file
// (the five, the trace, "gslab.dat" or a scratch file) would be one of the
// run's files (lines 5 to 28 of "Names.dat", compared as full paths), or
// "gslab.dat" cannot be written, the run ends with code 91 naming the files;
// nothing is written in the first case.
void SLABNAMES(FStr<256>& deck, FStr<256>& keys, int& code);

}  // namespace klova
