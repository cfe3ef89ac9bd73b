// envwrite.hpp - the steps every pile results writer call takes, plane or
// space, with the parts that differ handed in by the writer.
#pragma once

#include <functional>

#include "core/farray.hpp"
#include "reports/pilesections.hpp"
#include "reports/tablerows.hpp"

namespace klova {

// What a writer adds to the common steps.
struct EnvWriterParts {
  int half = 3;  // pile-top values per half row: 3 plane, 6 space
  // Table L of an envelope on `unit` (RESFILE, SUMFILE or SHORTRES) from the
  // extreme cap loads and displacements at the origin.
  std::function<void(int unit, const FArray<double, E1<8>>& load, const FArray<double, E1<8>>& disp)>
      captable;
  PtopTables ptoptables;  // the pile-top tables of one pile on the results report
  // The pile-top summary tables: (table flag, pile count, IRESCASE, axial-curve
  // flag, NDIM, column selection), as PTOPTABS2D and PTOPTABS take them.
  std::function<void(const int&, const int&, const int&, const int&, const int&, const ColMask&)> summary;
};

// run_results_writer(kind, env, parts): one results-writer call (kind, env as
// ENVEWR2D and ENVEWR take them).
//  1. the axial-curve flag ALLLSCURVE;
//  2. an envelope call (env not 0): write_envelope_heading, table L on RESFILE and SUMFILE,
//     write_table_m_heading, table L on SHORTRES, from the cap minima (env 1) or
//     maxima (any other);
//  3. the table M heading on SHORTRES;
//  4. RESSCR opened afresh;
//  5. write_pile_results over piles 1..NGROUP with write_short_section and write_report_section;
//  6. RESSCR closed; COLSET with the call's table flag and ALLLSCURVE; the
//     summary tables.
// Runs on the calling thread; opening RESSCR may throw seqio::IoError.
void run_results_writer(const int& kind, const int& env, const EnvWriterParts& parts);

}  // namespace klova
