// envewr2d.cpp - ENVEWR2D, the pile results of the plane analysis: the
// current solve's tables and the envelopes over the load cases and over the
// load combinations.
#include <span>
#include <string_view>

#include "core/farray.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/nodetab.hpp"
#include "reports/envewr.hpp"
#include "reports/envwrite.hpp"
#include "reports/ptoptabs.hpp"
#include "reports/resscr.hpp"
#include "reports/tablerows.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr int kHalf = 3;  // pile-top values per half row: displacements, then reactions

// ------------------------------------------------------------ envelope heading

// One line of the three cap values, converted or not, after `lead` blanks,
// each in `w` columns with `n` significant digits and followed by `gap`
// blanks.
void cap_values_line(int unit, int lead, const FArray<double, E1<8>>& v, bool convert, int w, int n,
                     int gap) {
  WRBLANKS(unit, lead);
  for (int k = 1; k <= 3; ++k) {
    WRREALG(unit, w, n, convert ? CVOFORCE(v(k)) : v(k));
    WRBLANKS(unit, gap);
  }
  WREOL(unit);
}

// Table L of an envelope (the extreme cap loads and displacements at the
// origin) as the results and the summary report print it.
void cap_table(int unit, const FArray<double, E1<8>>& load, const FArray<double, E1<8>>& disp) {
  const auto& U = ULABELS;
  seqio::write(unit, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  seqio::write(unit, "(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  seqio::write(
      unit, "(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A3,A1,A2)",
      {U.ULFOROUT4.view(), U.ULFOROUT4.view(), U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view()});
  cap_values_line(unit, 8, load, true, 18, 5, 0);
  seqio::write(unit, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  seqio::write(unit, "(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,4X,'ROTATION,',A3)",
               {U.ULLEN2.view(), U.ULLEN2.view(), U.ULRAD.view()});
  cap_values_line(unit, 8, disp, false, 18, 5, 0);
}

// Table L of an envelope on `unit`: the full table on the results and the
// summary report (the plane analysis prints both with the same fields), the
// internal values with eight digits on the short results.
void envelope_cap_table(int unit, const FArray<double, E1<8>>& load, const FArray<double, E1<8>>& disp) {
  if (unit != SHORTRES) {
    cap_table(unit, load, disp);
    return;
  }
  seqio::write(SHORTRES, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  seqio::write(SHORTRES, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  cap_values_line(SHORTRES, 0, load, false, 18, 8, 5);
  seqio::write(SHORTRES, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  cap_values_line(SHORTRES, 0, disp, false, 18, 8, 5);
}

// ------------------------------------------------------------ one pile

// A pile-top line of the results report: values 1-3 as stored, 4-6
// converted, then the stress converted.
void report_ptop_line(const PtopVals& v, double stress) {
  WRBLANKS(RESFILE, 6);
  for (int k = 1; k <= 3; ++k) WRREALG(RESFILE, 12, 4, v(k));
  for (int k = 4; k <= 6; ++k) WRREALG(RESFILE, 12, 4, CVOFORCE(v(k)));
  WRBLANKS(RESFILE, 4);
  WRREALG(RESFILE, 12, 4, CVOFORCE(stress));
  WREOL(RESFILE);
}

// The pile-top displacements and reactions of one pile on the results report.
void report_ptop_tables(const PileCopy& pc) {
  const auto& U = ULABELS;
  const std::string_view len = U.ULLEN2.view();
  const std::string_view sf = U.ULFOROUT3.view();
  seqio::write(RESFILE, "(/,/,7X,'* PILE GROUP *',I6)", {pc.pile});
  seqio::write(RESFILE, "(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
  seqio::write(
      RESFILE,
      "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)");
  seqio::write(
      RESFILE,
      "(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,'BM,',A3,A1,A2,3X,"
      "'STRESS,',A3,A1,A2,A2,A1,/)",
      {len, len, sf, sf, sf, U.ULDASH.view(), len, sf, U.ULSLASH.view(), len, U.ULPOW.view(),
       U.ULTWO.view()});
  report_ptop_line(pc.glb, pc.glb(7));
  seqio::write(
      RESFILE,
      "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)");
  seqio::write(RESFILE,
               "(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,'BM,',A3,A1,A2,3X,"
               "'STRESS,',A3,A1,A2,A2,A1,/)",
               {len, len, sf, sf, sf, U.ULDASH.view(), len, sf, U.ULSLASH.view(), len, U.ULPOW.view(),
                U.ULTWO.view()});
  // The local line repeats the stress of the global one.
  report_ptop_line(pc.loc, pc.glb(7));
}

}  // namespace

// ENVEWR2D(kind, env): the pile results of one plane solve or of one plane
// envelope.
//   kind  0 the current solve (called by GRPSOLV2D after its table L and,
//         when IPRINT > 0, its table M heading), 1 the load-case envelope,
//         any other value the combination envelope
//   env   0 current values (PTOPRES1/2, NODERES), 1 the minimum envelope
//         (PTOPENV3/4, NODEMIN, ENVMINLOAD/DISP), any other the maximum
//         (PTOPENV1/2, NODEMAX, ENVMAXLOAD/DISP)
// An envelope call first writes its heading (units 16, 18, 14, 19), table L
// (16, 18, 14) and the table M headings (16, 18, 30). Every call writes the
// table M heading to unit 14, rewrites RESSCR, then per pile one parallel
// region of two sections: section 0 the short results (14), section 1 the
// scratch records (13) and, as the print option allows, the pile-top and
// along-pile tables (16). Last the pile-top summary tables (18, 30).
// Raises NTHRUSED through SETTHRDS and adds each region's wall time to
// TPARREP. Runs on the calling thread, outside any parallel region; opening
// RESSCR may throw seqio::IoError (the run's file error).
void ENVEWR2D(int& kind, int& env) {
  EnvWriterParts parts;
  parts.half = kHalf;
  parts.captable = envelope_cap_table;
  parts.ptoptables = report_ptop_tables;
  parts.summary = PTOPTABS2D;
  run_results_writer(kind, env, parts);
}

}  // namespace klova
