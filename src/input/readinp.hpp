// readinp.hpp - the input reader READINP, the unit conversion UNITCONV (the
// first two steps of a run) and the path split of its file list.
//
// READINP(code): reads the input data file (unit 15) into the input blocks,
// in this order: the file list at the head of the results report, the short
// results and the echo report; the run heading (DATEHDR); constants and
// defaults (ENDMARK, PIVAL, the GRPSCAL tolerances, the six per-pile
// reduction-factor arrays := 1.0); the two titles; section 1 (control line
// and, for KREDFAC 3 or 4, the two movements); the curve data file (unit 28,
// opened in every run, unformatted when CURVUNF is non-zero, CURVREC := 19);
// the unit and column labels; KFSTIFF := 1; sections 2 to 10, then 11 to 22
// (read_curve_sections); the index checks that need the whole file, then the piles
// against the depth of the soil profile (check_pile_tips_in_profile). code: out, 0 when
// the file was read. A refused file throws seqio::IoError (section, group,
// item, what was expected and found); a curve data file that cannot be
// created ends the run with code 91 (refuse_run). The work arrays must be
// allocated and the run's files open.
#pragma once

#include <string>
#include <string_view>

namespace klova {

void READINP(int& code);   // read the input data file into the input blocks
void UNITCONV(int& code);  // convert the input to internal units in place

// A file name made a full path and split: drive (empty on this platform),
// directory ending with "/", name and extension (with its point, "" when
// none): "/w/m/model.inp" gives "", "/w/m/", "model", ".inp".
struct PathParts {
  std::string drive;
  std::string dir;
  std::string name;
  std::string ext;
};
PathParts split_path(std::string_view name);

}  // namespace klova
