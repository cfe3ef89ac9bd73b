// echoaxtq.cpp - echo_axial_torque_curves: TABLE H (axial load versus displacement) and
// TABLE I (torsional moment versus rotation, space analysis) of the input
// echo, with the working tables of the user curves, the generated curves
// and the redirection of every pile without a user curve to its generated
// one.
#include <cmath>
#include <string>
#include <string_view>

#include "echo/echotables.hpp"
#include "loadtransfer/lscurvgen.hpp"
#include "loadtransfer/trcurvgen.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/modelchk.hpp"
#include "model/rangefault.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

constexpr std::string_view kCurveHead = "(/8X,'CURVE',I3,10X,'NUM OF POINTS',I3/)";
constexpr std::string_view kCount = "(/7X,'NUM OF CURVES',I3)";

// The heading of an axial curve's rows.
void axial_heading() {
  write(ECHOFILE, "(7X,'DISPLACEMENT,',A3,7X,'AXIAL LOAD,',A3)",
        {ULABELS.ULLEN3.view(), ULABELS.ULFOROUT3.view()});
}

// The heading of a torque curve's rows (a moment unit: force-length).
void torque_heading() {
  const auto& LB = ULABELS;
  write(ECHOFILE, "(9X,'ROT. ANGLE,','Rad.',5X,'TORS.MOMEN,',A3,A1,A2)",
        {LB.ULFOROUT3.view(), LB.ULDASH.view(), LB.ULLEN2.view()});
}

// An echo row: 10 blanks, the first value, 9 blanks, the printed force.
void echo_row(const double first, const double force) {
  WRBLANKS(ECHOFILE, 10);
  WRREALG(ECHOFILE, 12, 5, first);
  WRBLANKS(ECHOFILE, 9);
  WRREALG(ECHOFILE, 12, 5, CVOFORCE(force));
  WREOL(ECHOFILE);
}

// A plot-file row: point j, then the two values in internal units.
void plot_row(const int j, const double a, const double b) {
  WRBLANKS(PLOTFILE, 10);
  WRINT(PLOTFILE, 5, j);
  WRBLANKS(PLOTFILE, 11);
  WRREALG(PLOTFILE, 15, 8, a);
  WRBLANKS(PLOTFILE, 9);
  WRREALG(PLOTFILE, 15, 8, b);
  WREOL(PLOTFILE);
}

// Stores branch b of generated curve k (n points of one sign, ordered away
// from the origin): branch 1 negated and reversed into points 1..n, branch 2
// into points n+2..2n+1; point n+1 is the origin.
void store_branch(WrkArr<double, 2>& first, WrkArr<double, 2>& second, WrkArr<int, 1>& npt, const int k,
                  const int b, const int n, const GenBranch& a1, const GenBranch& a2) {
  npt(k) = 2 * n + 1;
  for (int m = 1; m <= n; ++m) {
    if (b == 1) {
      first(k, m) = -a1(n + 1 - m);
      second(k, m) = -a2(n + 1 - m);
    } else {
      first(k, n + 1 + m) = a1(m);
      second(k, n + 1 + m) = a2(m);
    }
  }
  first(k, n + 1) = 0.0;
  second(k, n + 1) = 0.0;
}

// A generated curve is computed from the section and the soil: values that
// overflowed or lost their meaning on the way (a section far out of scale)
// must never reach the echo as a curve. Refuses generated curve k (entry k
// of its generation list, for arrangement row `row` with pile property
// `prop`) when a point of it is not finite.
void check_generated_curve(const WrkArr<double, 2>& first, const WrkArr<double, 2>& second, const int npt,
                           const int k, const int row, const int prop, const char* what, const char* values,
                           const int section) {
  for (int j = 1; j <= npt; ++j) {
    if (std::isfinite(first(k, j)) && std::isfinite(second(k, j))) continue;
    ModelRefused e(
        run_file_name(INPFILE), 0, 0, std::string("finite ") + values,
        "point " + std::to_string(j) + ": " + msg_real(first(k, j)) + ", " + msg_real(second(k, j)));
    e.set_context(std::string(what) + " " + std::to_string(k) + " (section " + std::to_string(section) +
                  ", entry " + std::to_string(k) + ": arrangement row " + std::to_string(row) +
                  ", pile property " + std::to_string(prop) + ")");
    throw e;
  }
}

// Whether some pile 1..NGROUP has curve number 0 in `sel`.
bool some_pile_without(const WrkArr<int, 1>& sel) {
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    if (sel(i) == 0) return true;
  return false;
}

// TABLE H. code: a non-zero code from the generation ends the echo.
void table_h(int& code) {
  auto& P = PILEARR;
  auto& AT = AXTABLES;
  auto& G = AXGENCURV;
  write(ECHOFILE, "(///5X,'* TABLE H *   AXIAL LOAD VS DISPLACEMENT ')");

  // User curves into the working tables that the analysis reads.
  if (RUNOPTS.KUSERAX == 1 && AT.NAXUSER > 0) {
    for (int i = 1; i <= AT.NAXUSER; ++i) {
      AT.AXWNPTS(i) = AT.AXUNPTS(i);
      for (int j = 1; j <= AT.AXUNPTS(i); ++j) {
        AT.AXWDISP(i, j) = AT.AXUDISP(i, j);
        AT.AXWLOAD(i, j) = AT.AXULOAD(i, j);
      }
    }
    write(ECHOFILE, "(/5X,'USER DEFINED',' AXIAL LOAD-DISPLACEMENT CURVES')");
    write(ECHOFILE, kCount, {AT.NAXUSER});
    for (int i = 1; i <= AT.NAXUSER; ++i) {
      write(ECHOFILE, kCurveHead, {i, AT.AXWNPTS(i)});
      axial_heading();
      for (int j = 1; j <= AT.AXWNPTS(i); ++j) echo_row(AT.AXWDISP(i, j), AT.AXWLOAD(i, j));
    }
  }

  // Generated curves.
  if (SOILLAYR.NLAYER < 1 || !some_pile_without(P.ILSUSER)) return;
  const int ngen = AT.NAXGLIST;
  for (int k = 1; k <= ngen; ++k) P.AXGENWRK(k) = P.AXGENLIST(k);
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    if (P.ILSUSER(i) == 0) P.ILSUSER(i) = -P.ILSGEN(i);
  SOILLAYR.NAXWORK = 19;
  open_run_file(AXCURVOUT);
  for (int k = 1; k <= ngen; ++k) {
    const int p = P.AXGENWRK(k);
    const int q = P.IPILEPROP(p);
    G.AXGENWK1(k, 10) = G.AXGENWK2(k, 10) = G.AXGENWK3(k, 10) = G.AXGENWK4(k, 10) = 0.0;
    seqio::write_list(AXCURVOUT, {});
    seqio::write_list(AXCURVOUT, {k, p, q});
    for (int b = 1; b <= 2; ++b) {
      int n = 0;
      GenBranch load, disp;
      LSCURVGEN(q, b, k, p, code, n, load, disp);
      if (code != 0) {
        if (is_range_code(code)) keep_range_note(p);  // the completion message names the pile
        seqio::close(AXCURVOUT);
        return;
      }
      store_branch(G.AXGENLOAD, G.AXGENDISP, G.AXGENNPT, k, b, n, load, disp);
    }
    check_generated_curve(G.AXGENLOAD, G.AXGENDISP, G.AXGENNPT(k), k, p, q, "generated axial curve",
                          "axial loads and displacements", 13);
  }
  seqio::close(AXCURVOUT);

  write(ECHOFILE, "(/5X,'AXIAL LOAD-DISPLACEMENT CURVES',' GENERATED INTERNALLY ')");
  write(ECHOFILE, kCount, {ngen});
  write(PLOTFILE, "(5X,'* AXIAL LOAD-DISPLACEMENT CURVES *')");
  write(PLOTFILE, "(5X,I5)", {ngen});
  for (int k = 1; k <= ngen; ++k) {
    write(ECHOFILE, kCurveHead, {k, G.AXGENNPT(k)});
    axial_heading();
    for (int j = 1; j <= G.AXGENNPT(k); ++j) echo_row(G.AXGENDISP(k, j), G.AXGENLOAD(k, j));
    write(PLOTFILE, "(5X,3I5)", {k, k, G.AXGENNPT(k)});
    for (int j = 1; j <= G.AXGENNPT(k); ++j) plot_row(j, G.AXGENLOAD(k, j), G.AXGENDISP(k, j));
  }
}

// TABLE I (space analysis only).
void table_i(int& code) {
  auto& P = PILEARR;
  auto& TT = TQTABLES;
  auto& G = TQGENCURV;
  write(ECHOFILE, "(///5X,'* TABLE I *   TORS. MOM. VS ANGLE ROT. ')");

  if (ANLFLAGS.KUSERTQ == 1 && TT.NTQUSER > 0) {
    for (int i = 1; i <= TT.NTQUSER; ++i) {
      TT.TQWNPTS(i) = TT.TQUNPTS(i);
      for (int j = 1; j <= TT.TQUNPTS(i); ++j) {
        TT.TQWROT(i, j) = TT.TQUROT(i, j);
        TT.TQWTORQ(i, j) = TT.TQUTORQ(i, j);
      }
    }
    write(ECHOFILE, "(/5X,'USER DEFINED TORQUE-ROTATION CURVE')");
    write(ECHOFILE, kCount, {TT.NTQUSER});
    for (int i = 1; i <= TT.NTQUSER; ++i) {
      write(ECHOFILE, kCurveHead, {i, TT.TQWNPTS(i)});
      torque_heading();
      for (int j = 1; j <= TT.TQWNPTS(i); ++j) echo_row(TT.TQWROT(i, j), TT.TQWTORQ(i, j));
    }
  }

  if (SOILLAYR.NLAYER < 1 || !some_pile_without(P.ITRUSER)) return;
  const int ngen = TT.NTQGLIST;
  for (int k = 1; k <= ngen; ++k) P.TQGENWRK(k) = P.TQGENLIST(k);
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    if (P.ITRUSER(i) == 0) P.ITRUSER(i) = -P.ITRGEN(i);
  for (int k = 1; k <= ngen; ++k) {
    const int p = P.TQGENWRK(k);
    const int q = P.IPILEPROP(p);
    for (int b = 1; b <= 2; ++b) {
      seqio::flush(RUNLOG);  // the front end follows the log during a long generation
      int n = 0;
      GenBranch torque, rot;
      TRCURVGEN(q, b, k, p, code, n, torque, rot);
      if (code != 0) {
        if (is_range_code(code)) keep_range_note(p);  // the completion message names the pile
        return;
      }
      store_branch(G.TQGENTORQ, G.TQGENROT, G.TQGENNPT, k, b, n, torque, rot);
    }
    check_generated_curve(G.TQGENTORQ, G.TQGENROT, G.TQGENNPT(k), k, p, q, "generated torque curve",
                          "torques and rotations", 14);
  }

  write(ECHOFILE, "(/5X,'TORQUE-ROTATION CURVES',' GENERATED INTERNALLY ')");
  write(ECHOFILE, kCount, {ngen});
  write(PLOTFILE, "(5X,'* TORQUE-ROTATION CURVES *')");
  write(PLOTFILE, "(5X,I5)", {ngen});
  for (int k = 1; k <= ngen; ++k) {
    write(ECHOFILE, kCurveHead, {k, G.TQGENNPT(k)});
    torque_heading();
    for (int j = 1; j <= G.TQGENNPT(k); ++j) echo_row(G.TQGENROT(k, j), G.TQGENTORQ(k, j));
    write(PLOTFILE, "(5X,3I5)", {k, k, G.TQGENNPT(k)});
    for (int j = 1; j <= G.TQGENNPT(k); ++j) plot_row(j, G.TQGENTORQ(k, j), G.TQGENROT(k, j));
  }
}

}  // namespace

// echo_axial_torque_curves: TABLE H, then TABLE I in the space analysis. code (in/out): a
// non-zero code from a curve generator (a soil lookup beyond its input
// curve, 22..27; a zero e50 or tip cohesion, 32..35) ends the echo at once.
// A generated curve that would divide by a zero radius or torsional
// rigidity refuses the model (ModelRefused from TRCURVGEN), as does a
// generated curve with a point that is not finite (before it is printed).
void echo_axial_torque_curves(int& code) {
  table_h(code);
  if (code != 0) return;
  if (ANLFLAGS.NDIM == 3) table_i(code);
}

}  // namespace klova
