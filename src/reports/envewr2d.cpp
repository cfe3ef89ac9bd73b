// envewr2d.cpp - ENVEWR2D, the pile results of the plane analysis: the
// current solve's tables and the envelopes over the load cases and over the
// load combinations.
#include <exception>
#include <span>
#include <string_view>

#include "core/farray.hpp"
#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/nodetab.hpp"
#include "reports/envewr.hpp"
#include "reports/ptoptabs.hpp"
#include "reports/resscr.hpp"
#include "reports/tablerows.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr int kHeadRow = 4;    // node-table row of the pile head
constexpr int kPtopPlane = 7;  // pile-top values of the plane analysis per coordinate system

using PtopVals = FArray<double, E1<kPtopPlane>>;

// What one call reads and prints, chosen from its two arguments.
struct CallPlan {
  int kind = 0;            // 0 current solve, 1 load-case envelope, else combination envelope
  int env = 0;             // 0 current values, 1 minimum, else maximum
  int iprt = 0;            // print option of the call
  int nprstep = 0;         // node step of the along-pile rows
  bool alongpile = false;  // the along-pile table goes to the results report
  int tabflag = 0;         // COLSET: 0 current solve's switches, 1 the envelope's
};

// The pile's working copy: written by the calling thread before the region,
// only read by both sections inside it.
struct PileCopy {
  int pile = 0;    // pile (row) number, 1..NGROUP
  int ntip = 0;    // node-table row of the tip, n + 4
  int ils = 0;     // ILSCURVE of the pile: its user load-settlement curve, > 0 when it has one
  double h = 0.0;  // increment length of the pile's property (internal length)
  PtopVals glb;    // pile-top values, structure axes: disp X, disp Y, slope, FX, FY, BM, stress
  PtopVals loc;    // pile-top values, pile axes: disp x, disp y, slope, axial, lateral, BM (7 unused)
  NodeTab tab;     // rows 4..ntip: the pile's along-pile quantities
};

CallPlan plan_call(int kind, int env) {
  const auto& E = CAPENVS;
  CallPlan c;
  c.kind = kind;
  c.env = env;
  c.tabflag = (kind == 0) ? 0 : 1;
  if (kind == 0) {
    c.iprt = E.IPRTCUR;
    c.nprstep = E.NPRSTCUR;
  } else if (kind == 1) {
    c.iprt = E.ENVPRTC;
    c.nprstep = E.ENVSTEPC;
  } else {
    c.iprt = E.ENVPRTM;
    c.nprstep = E.ENVSTEPM;
  }
  // The combination envelopes print the along-pile table only from print
  // option 2 on; the current solve and the load-case envelopes from 1 on.
  c.alongpile = (kind == 0 || kind == 1) ? c.iprt > 0 : c.iprt > 1;
  return c;
}

// 1 when every pile uses a user load-settlement curve (also with no pile),
// else -1.
int all_user_curves() {
  const auto& ILSCURVE = PILEARR.ILSUSER;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    if (ILSCURVE(i) <= 0) return -1;
  return 1;
}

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

// Envelope heading, table L and the table M headings (envelope calls only).
void envelope_heading(const CallPlan& c) {
  const auto& E = CAPENVS;
  const std::string_view name = (c.kind == 1) ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
  const std::string_view rowname = (c.kind == 1) ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view num = (c.env == 1) ? "1" : "2";
  const std::string_view extreme = (c.env == 1) ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  const auto& load = (c.env == 1) ? E.ENVMINLOAD : E.ENVMAXLOAD;
  const auto& disp = (c.env == 1) ? E.ENVMINDISP : E.ENVMAXDISP;

  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,A,A,/,5X,A,A)", {name, num, rowname, extreme});
  seqio::write(SHORTRES, "(A,A)", {name, num});
  seqio::write(STATFILE, "(A,A,/,6X,A)", {name, num, extreme});
  seqio::write(STATFILE, "('    1 CALCULATED AND PRINTED')");

  // The plane analysis prints table L to both reports with the same fields.
  cap_table(RESFILE, load, disp);
  cap_table(SUMFILE, load, disp);
  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  seqio::write(SUMSCR, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

  // The short results keep the internal values with eight digits.
  seqio::write(SHORTRES, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  seqio::write(SHORTRES, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  cap_values_line(SHORTRES, 0, load, false, 18, 8, 5);
  seqio::write(SHORTRES, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  cap_values_line(SHORTRES, 0, disp, false, 18, 8, 5);
}

// ------------------------------------------------------------ one pile

// Fills the working copy of pile i from the arrays the envelope selects:
// 0 the current values, 1 the running minima, any other the running maxima.
void copy_pile(int i, int env, PileCopy& pc) {
  const auto& W = WRKARR;
  const auto& G = (env == 0) ? W.PTOPRES1 : (env == 1) ? W.PTOPENV3 : W.PTOPENV1;
  const auto& L = (env == 0) ? W.PTOPRES2 : (env == 1) ? W.PTOPENV4 : W.PTOPENV2;
  const auto& N = (env == 0) ? W.NODERES : (env == 1) ? W.NODEMIN : W.NODEMAX;
  const int p = PILEARR.IPILEPROP(i);
  const int n = PILESECT.NINC(p);

  pc.pile = i;
  pc.ntip = n + kHeadRow;
  pc.ils = PILEARR.ILSUSER(i);
  pc.h = PILESECT.HINC(p);
  for (int k = 1; k <= kPtopPlane; ++k) {
    pc.glb(k) = G(i, k);
    pc.loc(k) = L(i, k);
  }
  // Column by column, the pile's own nodes only: both sections then read a
  // compact private table instead of the strided shared arrays.
  if (pc.ntip < kHeadRow) return;
  for (int q = 1; q <= NODEQTY; ++q)
    for (int r = kHeadRow; r <= pc.ntip; ++r) pc.tab(r, q) = N(i, r, q);
}

// A pile-top line of the short results: values 1-3 and 4-6 of `v`, then the
// stress, all unconverted.
void short_ptop_line(const PtopVals& v, double stress) {
  WRBLANKS(SHORTRES, 5);
  for (int k = 1; k <= 3; ++k) {
    WRREALG(SHORTRES, 15, 8, v(k));
    WRBLANKS(SHORTRES, 2);
  }
  WRBLANKS(SHORTRES, 5);
  for (int k = 4; k <= 6; ++k) {
    WRREALG(SHORTRES, 15, 8, v(k));
    WRBLANKS(SHORTRES, 2);
  }
  WRREALG(SHORTRES, 15, 8, stress);
  WREOL(SHORTRES);
}

// Section 0: the pile's lines of the short results (unit 14).
void section_short(const CallPlan& /*c*/, const PileCopy& pc) {
  const auto& R = RUNOPTS;
  seqio::write(SHORTRES, "('* PILE GROUP *',I6)", {pc.pile});
  seqio::write(SHORTRES, "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
  short_ptop_line(pc.glb, pc.glb(7));
  seqio::write(SHORTRES, "(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
  short_ptop_line(pc.loc, pc.glb(7));
  seqio::write(SHORTRES, "(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  COLSEL(pc.ntip, pc.ils, R.IAXVAR, R.IRESCASE, ANLFLAGS.NDIM, pc.h, pc.tab);
}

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

// Section 1: the pile's scratch records (unit 13) and its results-report
// tables (unit 16).
void section_report(const CallPlan& c, const PileCopy& pc) {
  const auto& R = RUNOPTS;
  const int ndim = ANLFLAGS.NDIM;

  // Records 1 to 4; RESPTRCT converts the reactions and the stress.
  const double gdisp[3] = {pc.glb(1), pc.glb(2), pc.glb(3)};
  const double greact[4] = {pc.glb(4), pc.glb(5), pc.glb(6), pc.glb(7)};
  const double ldisp[3] = {pc.loc(1), pc.loc(2), pc.loc(3)};
  const double lreact[4] = {pc.loc(4), pc.loc(5), pc.loc(6), pc.glb(7)};
  RESPTDSP(pc.pile, gdisp);
  RESPTRCT(pc.pile, greact);
  RESPTDSP(pc.pile, ldisp);
  RESPTRCT(pc.pile, lreact);

  if (c.iprt > 0) report_ptop_tables(pc);

  if (c.alongpile) {
    seqio::write(RESFILE, "(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
    ColMask sel;
    COLSET(c.tabflag, pc.ils, R.IAXVAR, ndim, sel);
    const int rowkind = ROWLAB_RESFILE;
    ROWLABEL(ndim, rowkind, sel);
    ARRAYWR(sel, pc.ntip, c.nprstep, ndim, pc.h, pc.tab);
  }

  // Records 5 to 8, for every pile whatever the print option.
  PILEDEPWR(pc.pile, pc.ntip, ndim, pc.h, pc.tab);
}

// Nothing may leave a parallel region: a section that fails (it only writes
// files, whose errors the file layer records itself) records what stopped it.
template <class F>
void guarded_section(int unit, F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    seqio::record_write_error(
        seqio::IoError(run_file_name(unit), 0, 0, "the pile results to be written", e.what()));
  } catch (...) {
    seqio::record_write_error(
        seqio::IoError(run_file_name(unit), 0, 0, "the pile results to be written", "an unknown failure"));
  }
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
  auto& R = RUNOPTS;
  const int ngroup = GRPSCAL.NGROUP;
  const int ndim = ANLFLAGS.NDIM;
  const CallPlan c = plan_call(kind, env);

  // 1. Does every pile take its axial response from a user curve?
  const int allls = all_user_curves();

  // 2. Envelope heading and table L.
  if (c.env != 0) envelope_heading(c);

  // 3. Table M heading of the short results, every call.
  seqio::write(SHORTRES, "('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

  // 4. The scratch file holds only this call's records.
  RESSCROPEN();

  // 5./6. One pile at a time; the next region starts after both sections of
  // the previous one ended, so every file's line order is fixed.
  PileCopy pc;
  const int report = 1;
  for (int i = 1; i <= ngroup; ++i) {
    copy_pile(i, c.env, pc);
    SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), ngroup, report);
    const double t0 = wall_seconds();
    parallel_rows(0, 1, [&](const int sec) {
      if (sec == 0)
        guarded_section(SHORTRES, [&] { section_short(c, pc); });
      else
        guarded_section(RESFILE, [&] { section_report(c, pc); });
    });
    R.TPARREP += wall_seconds() - t0;
  }

  // 7. The summary tables read the scratch file back.
  RESSCRCLOSE();
  ColMask sel;
  COLSET(c.tabflag, allls, R.IAXVAR, ndim, sel);
  PTOPTABS2D(c.tabflag, ngroup, R.IRESCASE, allls, ndim, sel);
}

}  // namespace klova
