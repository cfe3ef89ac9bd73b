// envewr.cpp - ENVEWR, the pile results of the space analysis: the current
// solve's tables and the envelopes over the load cases and over the load
// combinations.
#include "reports/envewr.hpp"

#include <string_view>
#include <utility>

#include "core/farray.hpp"
#include "core/vec.hpp"
#include "group/captabl.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "reports/envwrite.hpp"
#include "reports/ptoptabs.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr int kHalf = 6;  // pile-top values per half row: displacements and rotations, then reactions

// Table L of an envelope on `unit`: its heading, then the origin blocks in
// the layout of the file (results report 8 blanks and 18 columns with 5
// digits, summary report 5 blanks and 19 columns with 4 digits, short
// results six values a line, 18 columns with 8 digits, 5 blanks after each).
void envelope_cap_table(int unit, const FArray<double, E1<8>>& load, const FArray<double, E1<8>>& disp) {
  Vec6 l, d;
  for (int k = 1; k <= 6; ++k) {
    l(k) = load(k);
    d(k) = disp(k);
  }
  if (unit == SHORTRES) {
    seqio::write(SHORTRES, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    write_cap_origin_blocks(unit, CAPTABL_SHORT, l, d);
    return;
  }
  seqio::write(unit, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  write_cap_origin_blocks(unit, unit == RESFILE ? CAPTABL_ENVRES : CAPTABL_ENVSUM, l, d);
}

// A value line of the pile-top tables: 3 blanks, then values first..first+5
// of `v` (converted when `convert`), each in 13 columns with 4 digits.
void ptop_values(const PtopVals& v, int first, bool convert) {
  WRBLANKS(RESFILE, 3);
  for (int k = first; k < first + kHalf; ++k) WRREALG(RESFILE, 13, 4, convert ? CVOFORCE(v(k)) : v(k));
  WREOL(RESFILE);
}

// The stress heading and its value line (the global stress, converted).
void ptop_stress(const PileCopy& pc) {
  const auto& U = ULABELS;
  seqio::write(RESFILE, "(/,5X,'STR,',A3,A1,A2,A2,A1)",
               {U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(), U.ULPOW.view(), U.ULTWO.view()});
  WRBLANKS(RESFILE, 3);
  WRREALG(RESFILE, 13, 4, CVOFORCE(pc.glb(13)));
  WREOL(RESFILE);
}

// The headings of the pile-top tables in one coordinate system.
struct PtopHeads {
  const char* title;  // system title and its rule
  const char* disp;   // displacements and rotations
  const char* force;  // forces and moments
};

constexpr PtopHeads kGlobalHeads{
    "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)",
    "(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,'ROT. Y,',A3,3X,'ROT. "
    "Z,',A3,2X)",
    "(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,'MOM Y,',A3,A1,A2,1X,'MOM "
    "Z,',"
    "A3,A1,A2)"};
constexpr PtopHeads kLocalHeads{
    "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)",
    "(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,'ROT. "
    "z,',A3,2X)",
    "(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,1X,'MOM "
    "z,',"
    "A3,A1,A2)"};

// The pile-top displacements and reactions of one pile on the results report:
// the global then the local table, each closed by the (global) stress.
void report_ptop_tables(const PileCopy& pc) {
  const auto& U = ULABELS;
  const std::string_view len = U.ULLEN2.view(), rad = U.ULRAD.view(), f = U.ULFOROUT3.view();
  const std::string_view dash = U.ULDASH.view();
  seqio::write(RESFILE, "(/,/,7X,'* PILE GROUP *',I6)", {pc.pile});
  seqio::write(RESFILE, "(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
  for (const auto& [heads, vals] : {std::pair{&kGlobalHeads, &pc.glb}, std::pair{&kLocalHeads, &pc.loc}}) {
    seqio::write(RESFILE, heads->title);
    seqio::write(RESFILE, heads->disp, {len, len, len, rad, rad, rad});
    ptop_values(*vals, 1, false);
    seqio::write(RESFILE, heads->force, {f, f, f, f, dash, len, f, dash, len, f, dash, len});
    ptop_values(*vals, 7, true);
    ptop_stress(pc);
  }
}

}  // namespace

// ENVEWR(kind, env): the pile results of one space solve or of one space
// envelope.
//   kind  0 the current solve (called by GRPSOLV after its table L and, when
//         IPRINT > 0, its table M heading), 1 the load-case envelope, any
//         other value the combination envelope
//   env   0 current values (PTOPRES1/2, NODERES), 1 the minimum envelope
//         (PTOPENV3/4, NODEMIN, ENVMINLOAD/DISP), any other the maximum
//         (PTOPENV1/2, NODEMAX, ENVMAXLOAD/DISP)
// The steps are those of run_results_writer (envwrite.hpp) with the space table L, the
// space pile-top tables (13 global values, 12 local, the local tables
// repeating the global stress) and the space summary tables PTOPTABS.
// Raises NTHRUSED through SETTHRDS and adds each region's wall time to
// TPARREP. Runs on the calling thread, outside any parallel region; opening
// RESSCR may throw seqio::IoError (the run's file error).
void ENVEWR(int& kind, int& env) {
  EnvWriterParts parts;
  parts.half = kHalf;
  parts.captable = envelope_cap_table;
  parts.ptoptables = report_ptop_tables;
  parts.summary = PTOPTABS;
  run_results_writer(kind, env, parts);
}

}  // namespace klova
