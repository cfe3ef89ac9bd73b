// readinp.cpp - READINP: the input data file, sections 1 to 10, and the
// steps around them (file list, run heading, constants, labels).
//
// Layout of the file: two title lines, then up to 22 sections, each opened by
// a free header line (shown in the runtime log as "     READING <header>").
// Every record group is one free-format read starting on a new line (see
// seqio::read_list); a slash ends a group early and the items not reached
// keep their values.
//
// Refusals: every failure of the file (a malformed item, an early end, a
// count above its capacity, a code outside a closed list, an index naming
// nothing) throws seqio::IoError with the file, line, section, group and
// item; the run driver ends the run on the refused-run path (completion code
// 90). Some switches and codes take any value (docs/input.md says which
// values act as which). A count is checked before anything it bounds is
// stored; a count of 0 or less skips its loop. Indices that may name
// something a later section defines are checked after the whole file is
// read.
#include "input/readinp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capplate/capctrl.hpp"
#include "capplate/capmodwr.hpp"
#include "capplate/capread.hpp"
#include "core/sp.hpp"
#include "group/cappasv.hpp"
#include "group/loadvec.hpp"
#include "input/datehdr.hpp"
#include "input/inputread.hpp"
#include "input/piletips.hpp"
#include "input/readcurves.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/labels.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

PathParts split_path(std::string_view name) {
  PathParts parts;
  if (name.empty()) return parts;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(name), ec);
  if (ec) p = std::filesystem::path(name);
  p = p.lexically_normal();
  // On this platform a path has no drive: root name is empty.
  parts.drive = p.root_name().string();
  std::string dir = p.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  parts.dir = dir;
  parts.name = p.stem().string();
  parts.ext = p.extension().string();
  return parts;
}

namespace {

std::string num(int i) {
  return std::to_string(i);
}

// ---------------------------------------------------------------- file list

// Heading lines of a report before its file list.
void report_heading(int unit, std::string_view what) {
  seqio::write(unit, "(/5X,'KLOVA  -  ANALYSIS OF PILE GROUPS'/5X,A/)", {what});
}

// Step 1: the heading lines of the summary report and the runtime log, then
// in the results report, the short results and the echo report the list of
// the run's files: the input file's full path split into drive, directory,
// name and extension, and each other file by its name and extension.
void write_file_list() {
  report_heading(SUMFILE, "SUMMARY REPORT");
  report_heading(RUNLOG, "RUNTIME LOG");
  seqio::flush(RUNLOG);

  const PathParts inp = split_path(run_file_name(INPFILE));
  auto name_ext = [](int unit) {
    const PathParts p = split_path(run_file_name(unit));
    return p.name + p.ext;
  };
  struct Report {
    int unit;
    std::string_view what;
  };
  for (const Report& r : {Report{RESFILE, "RESULTS REPORT"}, Report{SHORTRES, "SHORT RESULTS"},
                          Report{ECHOFILE, "INPUT ECHO REPORT"}}) {
    report_heading(r.unit, r.what);
    seqio::write(r.unit, "(5X,'Path to file locations      : ',A,A/5X,'Name of input data file     : ',A,A)",
                 {inp.drive, inp.dir, inp.name, inp.ext});
    seqio::write(r.unit, "(5X,'Name of output echo file    : ',A,A)", {name_ext(ECHOFILE), ""});
    seqio::write(r.unit, "(5X,'Name of output results file : ',A,A)", {name_ext(RESFILE), ""});
    seqio::write(r.unit, "(5X,'Name of output summary file : ',A,A)", {name_ext(SUMFILE), ""});
    seqio::write(r.unit, "(5X,'Name of plot output file    : ',A,A)", {name_ext(PLOTFILE), ""});
    seqio::write(r.unit, "(5X,'Name of runtime file        : ',A,A//)", {name_ext(RUNLOG), ""});
  }
}

// ---------------------------------------------------------------- helpers

// Reads a one-integer count group into `slot`: the value is checked against
// `capacity` before it is stored (a slash keeps the stored value, which is
// checked as well).
int read_count(InputReader& in, const std::string& group, std::string_view name, int& slot, int capacity,
               std::string_view things) {
  int n = slot;
  in.read(group, {n}, 1, {name});
  in.count(group, 1, name, n, capacity, things);
  slot = n;
  return n;
}

// Reads `n` consecutive integers (or reals) of a row into one group.
template <class T, class Slot>
void read_run(InputReader& in, const std::string& group, int n, Slot&& slot, int first_item = 1) {
  std::vector<seqio::ReadItem> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) items.emplace_back(static_cast<T&>(slot(k)));
  in.read(group, items, first_item, std::span<const std::string_view>{});
}

// Rows of the arrangement table that NDIM selects: the piles 1..NGROUP.
int arrangement_rows() {
  return ANLFLAGS.NDIM == 3 ? GRPSCAL.NROWS3D : GRPSCAL.NROWS2D;
}

// --- deferred checks of the indices an arrangement row or a load row holds --

// A distributed-load or soil-movement row of a load case: its pile range must
// name piles of the table (a number below 1 ends the walk, so only numbers
// of 1 and more are checked), its sets (below 1: none) sets of section 5/6.
void defer_row_indices(InputReader& in, const std::string& group, int first_item, int ini, int end, int sety,
                       int setz, const int& nsets, std::string_view set_target) {
  for (const auto& [item, pile] : {std::pair{first_item + 2, ini}, std::pair{first_item + 3, end}}) {
    if (pile >= 1)
      in.defer_index(group, item, item == first_item + 2 ? "first pile" : "last pile", pile, 1,
                     arrangement_rows, "a pile of the arrangement table (section 7)");
  }
  auto count = [&nsets] { return nsets; };
  if (sety >= 1) in.defer_index(group, first_item + 5, "set along Y", sety, 1, count, set_target);
  if (setz >= 1) in.defer_index(group, first_item + 7, "set along Z", setz, 1, count, set_target);
}

// The curve and set numbers of arrangement row r. Each names something of a
// later section; a table that is present only under its switch bounds the
// number when the switch is on, its storage otherwise.
struct RowRefs {
  int prop;    // pile property (section 8), 1..NPROPIN
  int pyset;   // user p-y set (section 12), 0 none; below 0 the set -pyset for soil code 5 only
  int axuser;  // user axial curve (section 15), 0 none
  int tquser;  // user torque curve (section 16), 0 none (space only)
  int modset;  // p-y modification set (section 20), below 1 none
  int axgen;   // generated axial curve (section 13), when axuser is 0
  int tqgen;   // generated torque curve (section 14), when tquser is 0 (space only)
  int item_prop, item_pyset, item_axuser, item_tquser, item_modset, item_axgen, item_tqgen;
};

void defer_row_refs(InputReader& in, const std::string& group, const RowRefs& r, bool space) {
  in.defer_index(
      group, r.item_prop, "pile property", r.prop, 1, [] { return PROPIN.NPROPIN; },
      "a pile property number (section 8)");
  // A negative set -s names set s for the layers of soil code 5 alone (the
  // pile walks its layers); its magnitude is checked, the value quoted as written.
  if (r.pyset != 0)
    in.defer_index(
        group, r.item_pyset, "p-y curve set", r.pyset, 1,
        [] { return ANLFLAGS.KUSERPY == 1 ? PYCURVIN.NPYSETS : MAXPYSETS; },
        "a user p-y curve set (section 12)", true);
  in.defer_index(
      group, r.item_axuser, "user axial curve", r.axuser, 0,
      [] { return RUNOPTS.KUSERAX == 1 ? AXTABLES.NAXUSER : MAXUCURV; },
      "0 or a user axial curve number (section 15)");
  if (r.modset >= 1)
    in.defer_index(
        group, r.item_modset, "p-y modification set", r.modset, 1,
        [] { return PYMODTAB.PYMODFLAG == 1 ? PYMODTAB.NPYMOD : MAXPYMOD; },
        "a p-y modification factor set (section 20)");
  if (r.axuser == 0)
    in.defer_index(
        group, r.item_axgen, "generated axial curve", r.axgen, 0, [] { return AXTABLES.NAXGLIST; },
        "0 or an entry of the axial-curve list (section 13)");
  if (!space) return;
  in.defer_index(
      group, r.item_tquser, "user torque curve", r.tquser, 0,
      [] { return ANLFLAGS.KUSERTQ == 1 ? TQTABLES.NTQUSER : MAXUCURV; },
      "0 or a user torque curve number (section 16)");
  if (r.tquser == 0)
    in.defer_index(
        group, r.item_tqgen, "generated torque curve", r.tqgen, 0, [] { return TQTABLES.NTQGLIST; },
        "0 or an entry of the torque-curve list (section 14)");
}

// Moment-curvature sets the model defines: the user sets of section 17 and
// the sets of the nonlinear cross sections of a type other than 10 (one per
// section, two in the space analysis), numbered after the user sets.
int defined_mc_sets() {
  int n = MCURVIN.NMCUSER > 0 ? MCURVIN.NMCUSER : 0;
  for (int c = 1; c <= PROPIN.NCROSS; ++c)
    if (PROPIN.XSNONLIN(c) != 0 && PROPIN.XSNLTYPE(c) != 10) n += ANLFLAGS.NDIM == 3 ? 2 : 1;
  return n;
}

// ---------------------------------------------------------------- section 1

// Control line: 24 integers (item 13 read and not used), then, when KREDFAC
// is 3 or 4, the group of the two reduction-factor movements (no header).
void read_control(InputReader& in) {
  in.section(1, "control line");
  auto& S = GRPSCAL;
  auto& F = ANLFLAGS;
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  int unused13 = 0;
  in.read("", {S.IUNSYS,           F.NDIM,         G.KPASSIVE,        G.IPLATE,          F.KUSERPY,
               R.KUSERAX,          F.KUSERTQ,      S.KREDFAC,         G.KEIOPT,          G.KNONSYM,
               G.KAXFACT,          R.PRNTPY,       unused13,          PYMODTAB.IAVGDIAM, F.IBATADJ,
               F.KEQDEPTH,         F.KEQDSAME,     F.KCURVNOTE,       F.KEXTCURV,        F.IFORCEK,
               PYMODTAB.PYMODFLAG, SOILMOVE.KMOVE, CURVOPTS.CURVFILE, CURVOPTS.CURVUNF},
          1,
          {"IUNSYS",   "NDIM",      "KPASSIVE", "IPLATE",  "KUSERPY",   "KUSERAX",  "KUSERTQ",  "KREDFAC",
           "KEIOPT",   "KNONSYM",   "KAXFACT",  "PRNTPY",  "",          "IAVGDIAM", "IBATADJ",  "KEQDEPTH",
           "KEQDSAME", "KCURVNOTE", "KEXTCURV", "IFORCEK", "PYMODFLAG", "KMOVE",    "CURVFILE", "CURVUNF"});
  // The analysis has a plane and a space path only; any other dimension
  // would read none of the dimension-dependent records.
  in.code("", 2, "NDIM", F.NDIM, {2, 3}, "2 (plane analysis) or 3 (space analysis)");
  // The plane analysis has no plate model: the switch is legal there (its
  // plate record is read) but changes nothing, which the user should know.
  if (G.IPLATE > 0 && F.NDIM == 2)
    warn_input(in.file() + ", line " + std::to_string(in.last_line()) + ": section 1 (control line) item 4: IPLATE = " +
               std::to_string(G.IPLATE) +
               " in a plane model (NDIM = 2): the plate model applies to space models only; the cap is "
               "analysed as rigid and no plate file is written");
  // Likewise the torque-rotation curves: a plane pile does not twist.
  if (F.KUSERTQ == 1 && F.NDIM == 2)
    warn_input(in.file() + ", line " + std::to_string(in.last_line()) +
               ": section 1 (control line) item 7: KUSERTQ = 1 in a plane model (NDIM = 2): torque-rotation "
               "curves apply to space models only; the user curves of section 16 are read and not used");
  // The plate model has no passive-resistance term: an embedded plate cap
  // gets none, whatever KPASSIVE and the STIFFPATH of group 2.5 or 2.6 say.
  if (G.KPASSIVE > 0 && plate_model())
    warn_input(in.file() + ", line " + std::to_string(in.last_line()) +
               ": section 1 (control line) items 3 and 4: KPASSIVE = " + std::to_string(G.KPASSIVE) +
               " with IPLATE = " + std::to_string(G.IPLATE) + " in a space model (NDIM = 3): the cap is " +
               (G.IPLATE == 2 ? "only written as a plate model deck" : "analysed as a plate") +
               ", and the plate model applies no passive resistance to the embedded cap, whatever KPASSIVE "
               "and STIFFPATH say");

  S.DEFMOVY = 1.0;
  S.DEFMOVZ = 1.0;
  if (S.KREDFAC == 3 || S.KREDFAC == 4)
    in.read("movements after the control line", {S.DEFMOVY, S.DEFMOVZ}, 1, {"DEFMOVY", "DEFMOVZ"});
}

// ---------------------------------------------------------------- section 2

void read_pilecap(InputReader& in) {
  in.section(2, "pile cap");
  auto& G = GRPDATA;
  auto& C = CAPOPTS;
  double unused5 = 0.0;
  int skip = 0;
  in.read("group 2.1", {G.CAPLENGTH, G.CAPWIDTH, G.CAPTHICK, G.CAPEQDIAM, unused5, skip}, 1,
          {"CAPLENGTH", "CAPWIDTH", "CAPTHICK", "CAPEQDIAM", "", "skip switch"});
  // The cap's dimensions are lengths (0: not given); the equivalent diameter
  // is used only when positive, so any value of it is accepted.
  in.non_negative("group 2.1", 1, "CAPLENGTH", G.CAPLENGTH);
  in.non_negative("group 2.1", 2, "CAPWIDTH", G.CAPWIDTH);
  in.non_negative("group 2.1", 3, "CAPTHICK", G.CAPTHICK);
  // The plate model of a space run meshes the cap's plan and gives its
  // elements the cap's thickness: none of them may be 0.
  if (plate_model()) {
    const std::string why = "a value above 0 for the plate model of the cap (IPLATE = " + num(G.IPLATE) + ")";
    if (!(G.CAPLENGTH > 0.0)) in.refuse("group 2.1", 1, "CAPLENGTH", why, show_real(G.CAPLENGTH));
    if (!(G.CAPWIDTH > 0.0)) in.refuse("group 2.1", 2, "CAPWIDTH", why, show_real(G.CAPWIDTH));
    if (!(G.CAPTHICK > 0.0)) in.refuse("group 2.1", 3, "CAPTHICK", why, show_real(G.CAPTHICK));
  }
  // Groups 2.2 to 2.4 are read and discarded: nothing depends on them.
  if (skip == 1) {
    int n = 0;
    in.read("group 2.2", {n}, 1, {"N"});
    for (int i = 1; i <= n; ++i) {
      int m = 0;
      in.read("list " + num(i) + ", group 2.3", {m}, 1, {"M"});
      for (int j = 1; j <= m; ++j) {
        double v = 0.0;
        in.read("list " + num(i) + ", value " + num(j) + ", group 2.4", {v});
      }
    }
  }

  C.STIFFPATH = 0;
  C.CAPNINC = 2;
  if (GRPDATA.KPASSIVE == 2) {
    in.read("group 2.5", {C.STIFFPATH, C.CAPNINC}, 1, {"STIFFPATH", "CAPNINC"});
    in.range("group 2.5", 2, "CAPNINC", C.CAPNINC, 1, MAXNINC);
  } else if (GRPDATA.KPASSIVE > 2) {
    in.read("group 2.6", {C.STIFFPATH, C.CAPSOILMOD, C.CAPNINC, C.CAPK50, C.CAPFULT, C.CAPYMAX}, 1,
            {"STIFFPATH", "CAPSOILMOD", "CAPNINC", "CAPK50", "CAPFULT", "CAPYMAX"});
    in.range("group 2.6", 3, "CAPNINC", C.CAPNINC, 1, MAXNINC);
    in.non_negative("group 2.6", 4, "CAPK50", C.CAPK50);
    in.non_negative("group 2.6", 5, "CAPFULT", C.CAPFULT);
    in.non_negative("group 2.6", 6, "CAPYMAX", C.CAPYMAX);
  }
  // KPASSIVE 2 or more forms the passive load of STIFFPATH 0 as zero, and
  // a STIFFPATH other than 0 and 1 forms no term: the run goes on without
  // passive resistance, which the user should know. A plate cap's warning
  // is the control line's: no choice applies passive resistance there.
  if (GRPDATA.KPASSIVE >= 2 && !passive_resistance_applied() && !plate_model())
    warn_input(in.file() + ", line " + std::to_string(in.last_line()) + ": section 2 (pile cap), group " +
               (GRPDATA.KPASSIVE == 2 ? "2.5" : "2.6") + " item 1: STIFFPATH = " +
               std::to_string(C.STIFFPATH) + " with KPASSIVE = " + std::to_string(GRPDATA.KPASSIVE) +
               " applies no passive resistance to the embedded cap: KPASSIVE 1 applies it as an equivalent "
               "lateral load, STIFFPATH 1 as equivalent lateral springs");
  INPLINES.PLATELINE = 0;
  if (GRPDATA.IPLATE > 0) {
    in.read("group 2.7", {G.PLATEY, G.PLATEZ, G.PLATENY, G.PLATENZ, G.PLATEMAT1, G.PLATEMAT2}, 1,
            {"PLATEY", "PLATEZ", "PLATENY", "PLATENZ", "PLATEMAT1", "PLATEMAT2"});
    INPLINES.PLATELINE = in.last_line();
  }
  // A plate mesh needs elements along both axes, and its material a Young's
  // modulus and a Poisson's ratio an isotropic material can have (the plane
  // analysis has no plate and ignores the group).
  if (plate_model()) {
    in.at_least("group 2.7", 3, "PLATENY", G.PLATENY, 1);
    in.at_least("group 2.7", 4, "PLATENZ", G.PLATENZ, 1);
    // The deck that plate mode 2 writes numbers the nodes in 8-column
    // fields: a larger mesh could be written but never read back.
    if (const std::int64_t npoin = plate_mesh_nodes(G.PLATENY, G.PLATENZ); npoin > MAXPLATEPOIN)
      in.refuse("group 2.7", 4, "PLATENZ",
                "a plate mesh of at most " + std::to_string(MAXPLATEPOIN) +
                    " nodes, (2 PLATENY + 1)(PLATENZ + 1) + PLATENZ (PLATENY + 1), the most its deck can number",
                std::to_string(G.PLATENY) + " by " + std::to_string(G.PLATENZ) + " elements, " +
                    std::to_string(npoin) + " nodes");
    in.positive("group 2.7", 5, "PLATEMAT1", G.PLATEMAT1);
    if (!(G.PLATEMAT2 > -1.0 && G.PLATEMAT2 < 0.5))
      in.refuse("group 2.7", 6, "PLATEMAT2", "a Poisson's ratio above -1 and below 0.5", show_real(G.PLATEMAT2));
  }
}

// ---------------------------------------------------------------- section 3

// The largest iteration limit the plate model deck's time line holds.
constexpr int MAXDECKITER = 999'999'999;

// The solve controls that a load case (groups 3.3, 3.4) and a combination
// (4.3, 4.4) share, at the same items: threads (0 automatic), load cycles
// and the two iteration limits (a solve with no iteration allowed cannot
// converge) ...
void check_iteration_controls(InputReader& in, const std::string& group, const std::string& prefix, int nthr,
                              int ncyc, int maxitc, int maxitp) {
  in.at_least(group, 3, prefix + "NTHR", nthr, 0);
  in.at_least(group, 5, prefix + "NCYC", ncyc, 0);
  in.at_least(group, 6, prefix + "MAXITC", maxitc, 1);
  in.at_least(group, 7, prefix + "MAXITP", maxitp, 1);
}

// ... and the loading type (item 4): the p-y criteria know static and
// cyclic loading only; another value would take neither form.
void check_loading(InputReader& in, const std::string& group, std::string_view name, int loadtyp) {
  in.code(group, 4, name, loadtyp, {0, 1}, "0 (cyclic loading) or 1 (static loading)");
}

// ... and the two tolerances and the load-step factors. The stepping divides
// the step until it falls below the minimum: a factor of 0 or less would
// never end it.
void check_tolerances(InputReader& in, const std::string& group, const std::string& prefix, double tolcap,
                      double tollp, double dlfac, double dlfmin) {
  in.non_negative(group, 1, prefix + "TOLCAP", tolcap);
  in.non_negative(group, 2, prefix + "TOLLLP", tollp);
  in.positive(group, 3, prefix + "DLFAC", dlfac);
  in.positive(group, 4, prefix + "DLFMIN", dlfmin);
  // A first step below the smallest step could never be divided further: the
  // solves would creep along at that fraction and end the case unloaded.
  in.not_below(group, 3, prefix + "DLFAC", dlfac, dlfmin, prefix + "DLFMIN");
}

// Where a case's or a combination's solve controls were read: the lines of
// its iteration limits (group 3.3, 4.3) and of its load-step factors (3.4,
// 4.4), and those groups' names.
struct SolveControlLines {
  std::string iter_group;  // "load case 1, group 3.3"
  long iter_line = 0;
  std::string step_group;  // "load case 1, group 3.4"
  long step_line = 0;
};

// Plate mode 2 writes the cap's iteration limit and the two load-step
// factors as the time line of the plate model deck (DT, TINI 0, TEND 1,
// DTMIN, MAXITER), each read back as it is: a time line the plate analysis
// would refuse, or could not read, is refused here, before any file is
// written. Only a solve that runs writes a deck: the controls of a case or
// combination that is skipped (`skip` 1) reach no deck and are not checked.
// The first step alone decides the count of steps; the smallest one the
// halvings and whether a step moves the time; a tenth digit of the
// iteration limit (I10) would join it to the smallest step into one number.
void check_plate_time_line(const InputReader& in, const SolveControlLines& at, const std::string& prefix,
                           int skip, int maxitc, double dlfac, double dlfmin) {
  if (!(plate_model() && GRPDATA.IPLATE == 2) || skip == 1) return;
  if (maxitc > MAXDECKITER)
    in.refuse_at(at.iter_line, at.iter_group, 6, prefix + "MAXITC",
                 "at most " + std::to_string(MAXDECKITER) +
                     " in plate mode 2 (IPLATE = 2), whose plate model deck holds it in ten columns after the "
                     "smallest load step",
                 std::to_string(maxitc));
  if (plate_time_line_fault(dlfac, 0.0, 1.0, dlfmin).empty()) return;
  const std::string deck = " in plate mode 2 (IPLATE = 2), whose plate model deck steps from 0 to the full load 1";
  if (!plate_time_line_fault(dlfac, 0.0, 1.0, dlfac).empty())
    in.refuse_at(at.step_line, at.step_group, 3, prefix + "DLFAC",
                 "at least " + msg_real(1.0 / PLATE_MAX_STEPS) + deck + " in at most " +
                     std::to_string(PLATE_MAX_STEPS) + " steps of it",
                 show_real(dlfac));
  in.refuse_at(at.step_line, at.step_group, 4, prefix + "DLFMIN",
               "at least " + prefix + "DLFAC / 2^" + std::to_string(PLATE_MAX_HALVINGS) + " (" +
                   msg_real(std::ldexp(dlfac, -PLATE_MAX_HALVINGS)) + ") and above 2^-53 (" +
                   msg_real(std::ldexp(1.0, -53)) + ")" + deck + ", halving a step at most " +
                   std::to_string(PLATE_MAX_HALVINGS) + " times and never by less than the time 1 can change by",
               show_real(dlfmin));
}

// The levels of a stiffness estimation (LCKFSTIFF 1 to 10) and the target
// levels (11 and above) scale or single out the case's cap loads; a
// prescribed displacement does not follow them, and one held at full value
// at every level would load the cap with what no level names. An analysed
// case with levels may prescribe a degree of freedom at 0 only (a cap held
// from turning); the displacements of group 3.16, just read, are refused
// otherwise. The plane checks the three pairs it uses.
void check_levels_hold_at_zero(const InputReader& in, int i, const std::string& group) {
  const auto& T = LCASETAB;
  const auto& X = LCASEAUX;
  if (T.LCKFSTIFF(i) < 1 || T.LCSKIP(i) == 1) return;
  for (int k = 1; k <= (ANLFLAGS.NDIM == 3 ? 6 : 3); ++k) {
    if (X.PTKIND(i, k) != 0 || X.PTDISP(i, k) == 0.0) continue;
    in.refuse(group, k, "PTDISP",
              "0 for a prescribed degree of freedom (PTKIND 0) of a case with the pile-cap stiffness option "
              "LCKFSTIFF = " +
                  num(T.LCKFSTIFF(i)) +
                  ": its levels scale the cap loads, and a prescribed displacement would act in full at every "
                  "level",
              show_real(X.PTDISP(i, k)));
  }
}

// Whether a load case with the skip switch `skip` is solved on a plate cap.
// Each such solve writes, or analyses, one plate model deck that holds one
// cap load at the origin and no prescribed displacement: pushover points
// and a point of definition's prescribed displacements would reach no deck,
// and are refused when read (a case that is not analysed, `skip` 1, writes
// no deck and is not checked).
bool plate_solved(int skip) {
  return plate_model() && skip != 1;
}

// One load case, groups 3.3 to 3.21.
void read_load_case(InputReader& in, int i) {
  auto& T = LCASETAB;
  auto& D = LCASEDBL;
  auto& X = LCASEAUX;
  const std::string lc = "load case " + num(i) + ", ";
  int unused = 0;

  in.read(lc + "group 3.3",
          {unused, unused, T.LCNTHR(i), T.LCLOADTYP(i), T.LCNCYC(i), T.LCMAXITC(i), T.LCMAXITP(i)}, 1,
          {"", "", "LCNTHR", "LCLOADTYP", "LCNCYC", "LCMAXITC", "LCMAXITP"});
  check_iteration_controls(in, lc + "group 3.3", "LC", T.LCNTHR(i), T.LCNCYC(i), T.LCMAXITC(i),
                           T.LCMAXITP(i));
  check_loading(in, lc + "group 3.3", "LCLOADTYP", T.LCLOADTYP(i));
  SolveControlLines controls{lc + "group 3.3", in.last_line(), lc + "group 3.4", 0};

  in.read(lc + "group 3.4", {D.LCTOLCAP(i), D.LCTOLLLP(i), D.LCDLFAC(i), D.LCDLFMIN(i)}, 1,
          {"LCTOLCAP", "LCTOLLLP", "LCDLFAC", "LCDLFMIN"});
  check_tolerances(in, lc + "group 3.4", "LC", D.LCTOLCAP(i), D.LCTOLLLP(i), D.LCDLFAC(i), D.LCDLFMIN(i));
  controls.step_line = in.last_line();

  T.LCNAME(i).assign(in.text(lc + "group 3.5 (case name)", 80));

  in.read(lc + "group 3.6",
          {T.LCTYPE(i), T.LCKFSTIFF(i), T.LCESTOUT1(i), T.LCESTOUT2(i), unused, unused, X.DLAXHEAD(i),
           X.LCPTFLAG(i)},
          1, {"LCTYPE", "LCKFSTIFF", "LCESTOUT1", "LCESTOUT2", "", "", "DLAXHEAD", "LCPTFLAG"});
  in.code(lc + "group 3.6", 8, "LCPTFLAG", X.LCPTFLAG(i), {0, 1}, "0 or 1 (load defined at a point)");
  // 0 is no estimation; no option lies below it.
  in.at_least(lc + "group 3.6", 2, "LCKFSTIFF", T.LCKFSTIFF(i), 0);
  INPLINES.KFLINE[static_cast<std::size_t>(i)] = in.last_line();

  // LCNPUSH is read here and again in group 3.17, which replaces it.
  in.read(lc + "group 3.7",
          {T.LCIPRINT(i), T.LCNPRSTEP(i), D.LCSCALE(i), T.LCICONV(i), D.LCTOLDEF(i), D.LCTOLROT(i),
           T.LCIAXVAR(i), T.LCSKIP(i), T.LCIEIPREV(i), T.LCPUSH(i), T.LCNPUSH(i)},
          1,
          {"LCIPRINT", "LCNPRSTEP", "LCSCALE", "LCICONV", "LCTOLDEF", "LCTOLROT", "LCIAXVAR", "LCSKIP",
           "LCIEIPREV", "LCPUSH", "LCNPUSH"});
  in.non_negative(lc + "group 3.7", 5, "LCTOLDEF", D.LCTOLDEF(i));
  in.non_negative(lc + "group 3.7", 6, "LCTOLROT", D.LCTOLROT(i));
  INPLINES.PUSHLINE[static_cast<std::size_t>(i)] = in.last_line();
  check_plate_time_line(in, controls, "LC", T.LCSKIP(i), T.LCMAXITC(i), D.LCDLFAC(i), D.LCDLFMIN(i));
  if (plate_solved(T.LCSKIP(i)) && T.LCPUSH(i) > 0)
    in.refuse(lc + "group 3.7", 10, "LCPUSH",
              "no pushover analysis with a plate cap (the plate analysis carries the one load of its plate "
              "model deck, not a pushover point's)",
              "LCPUSH " + num(T.LCPUSH(i)) + " with plate mode " + num(GRPDATA.IPLATE));

  in.read(lc + "group 3.8", {unused});
  read_run<int>(in, lc + "group 3.9 (column switches)", NCOLSWIN,
                [&](int k) -> int& { return T.LCCOLS(i, k); });

  const int nload = read_count(in, lc + "group 3.10", "LCNLOAD", T.LCNLOAD(i), MAXLCLOAD,
                               "concentrated loads in a load case");
  std::vector<long> load_lines(static_cast<std::size_t>(std::max(nload, 0)) + 1, 0);
  for (int j = 1; j <= nload; ++j) {
    read_run<double>(in, lc + "load " + num(j) + ", group 3.11", 9,
                     [&](int k) -> double& { return LOADTAB.LCLOAD(i, j, k); });
    load_lines[static_cast<std::size_t>(j)] = in.last_line();
  }
  // A case defined at a point takes its loads from the point alone: loads
  // given here as well are echoed but do not act, which the user should know.
  if (const IdleLoads idle = idle_point_case_loads(i); idle.count > 0) {
    const long line = load_lines[static_cast<std::size_t>(idle.first)];
    warn_input(
        in.file() + ", line " + std::to_string(line) + ": " + in.where() + ", " + lc + "load " +
        num(idle.first) +
        ", group 3.11: the case is defined at a point (LCPTFLAG = 1) and loaded there only (group 3.16): "
        "its concentrated loads do not act (" +
        num(idle.count) + " not 0, the first on this line)");
  }

  const int ndl = read_count(in, lc + "group 3.12", "LCNDL", T.LCNDL(i), MAXLCROWS,
                             "distributed-load rows in a load case");
  for (int j = 1; j <= ndl; ++j) {
    const std::string g = lc + "distributed-load row " + num(j) + ", group 3.13";
    in.read(g,
            {T.DLROW(i, j, 1), T.DLROW(i, j, 2), T.DLROW(i, j, 3), T.DLROW(i, j, 4), T.DLROW(i, j, 5),
             T.DLROW(i, j, 6), T.DLFACY(i, j), T.DLSETZ(i, j), T.DLFACZ(i, j)},
            1,
            {"row number", "axis kind", "first pile", "last pile", "pile step", "set along Y",
             "factor along Y", "set along Z", "factor along Z"});
    in.code(g, 2, "axis kind", T.DLROW(i, j, 2), {0, 1}, "0 (LOCAL) or 1 (GLOBAL)");
    defer_row_indices(in, g, 1, T.DLROW(i, j, 3), T.DLROW(i, j, 4), T.DLROW(i, j, 6), T.DLSETZ(i, j),
                      SOILMOVE.NDLSETS, "a distributed-load set (section 5)");
  }

  const int nlev =
      read_count(in, lc + "group 3.14", "LCNLEV", T.LCNLEV(i), MAXLCLEV, "entries in a level list");
  // Target deflections (option 11 and above) take their levels and twelve
  // control entries from the list: a shorter list would be read past its end.
  if (T.LCKFSTIFF(i) >= 11 && nlev < 13)
    in.refuse(lc + "group 3.14", 1, "LCNLEV",
              "at least 13 level entries for the target-deflection option LCKFSTIFF = " + num(T.LCKFSTIFF(i)),
              num(nlev));
  for (int k = 1; k <= nlev; ++k)
    in.read(lc + "level " + num(k) + ", group 3.15", {T.LCLEV(i, k)}, 1, {"LCLEV"});

  if (X.LCPTFLAG(i) == 1) {
    read_run<int>(in, lc + "group 3.16 (PTKIND)", 6, [&](int k) -> int& { return X.PTKIND(i, k); });
    // Each degree of freedom of the analysis is either prescribed or loaded:
    // another flag would leave it neither (the plane reads six, uses three).
    for (int k = 1; k <= (ANLFLAGS.NDIM == 3 ? 6 : 3); ++k)
      in.code(lc + "group 3.16 (PTKIND)", k, "PTKIND", X.PTKIND(i, k), {0, 1},
              "0 (displacement prescribed) or 1 (load given)");
    if (plate_solved(T.LCSKIP(i)))
      for (int k = 1; k <= 6; ++k)
        if (X.PTKIND(i, k) == 0)
          in.refuse(
              lc + "group 3.16 (PTKIND)", k, "PTKIND",
              "1 (load given) with a plate cap (the plate model deck carries the point's loads, moved to "
              "the origin, and no prescribed displacement)",
              "PTKIND 0 with plate mode " + num(GRPDATA.IPLATE));
    read_run<double>(in, lc + "group 3.16 (PTDISP)", 6, [&](int k) -> double& { return X.PTDISP(i, k); });
    check_levels_hold_at_zero(in, i, lc + "group 3.16 (PTDISP)");
    read_run<double>(in, lc + "group 3.16 (PTLOAD)", 6, [&](int k) -> double& { return X.PTLOAD(i, k); });
    read_run<double>(in, lc + "group 3.16 (PTCOORD)", 3, [&](int k) -> double& { return X.PTCOORD(i, k); });
  }

  const int npush = read_count(in, lc + "group 3.17", "LCNPUSH", T.LCNPUSH(i), MAXPUSH,
                               "pushover load factors in a load case");
  for (int k = 1; k <= npush; ++k)
    in.read(lc + "pushover factor " + num(k) + ", group 3.18", {T.LCPUSHF(i, k)}, 1, {"LCPUSHF"});

  read_run<int>(in, lc + "group 3.19 (LCKEEP)", 8, [&](int k) -> int& { return T.LCKEEP(i, k); });

  const int nsm =
      read_count(in, lc + "group 3.20", "LCNSM", T.LCNSM(i), MAXLCROWS, "soil-movement rows in a load case");
  for (int j = 1; j <= nsm; ++j) {
    const std::string g = lc + "soil-movement row " + num(j) + ", group 3.21";
    in.read(g,
            {T.SMROW(i, j, 1), T.SMROW(i, j, 2), T.SMROW(i, j, 3), T.SMROW(i, j, 4), T.SMROW(i, j, 5),
             T.SMROW(i, j, 6), T.SMFACY(i, j), T.SMSETZ(i, j), T.SMFACZ(i, j)},
            1,
            {"row number", "axis kind", "first pile", "last pile", "pile step", "set along Y",
             "factor along Y", "set along Z", "factor along Z"});
    in.code(g, 2, "axis kind", T.SMROW(i, j, 2), {0, 1}, "1 (LOCAL) or 0 (GLOBAL)");
    defer_row_indices(in, g, 1, T.SMROW(i, j, 3), T.SMROW(i, j, 4), T.SMROW(i, j, 6), T.SMSETZ(i, j),
                      SOILMOVE.NSMSETS, "a soil-movement set (section 6)");
  }
}

void read_load_cases(InputReader& in) {
  in.section(3, "load cases");
  auto& T = LCASETAB;
  auto& E = CAPENVS;
  int n = T.NLCASE;
  int unused = 0;
  in.read("group 3.1", {n, E.NENVCASE, E.ENVPRTC, E.ENVSTEPC, unused}, 1,
          {"NLCASE", "NENVCASE", "ENVPRTC", "ENVSTEPC", ""});
  in.count("group 3.1", 1, "NLCASE", n, MAXLCASE, "load cases");
  T.NLCASE = n;
  if (E.NENVCASE > 0)
    read_run<int>(in, "group 3.2 (envelope column switches)", NCOLSWIN,
                  [&](int k) -> int& { return E.ENVCOLC(k); });
  for (int i = 1; i <= n; ++i) read_load_case(in, i);
}

// ---------------------------------------------------------------- section 4

// A combination adds its cases' loads at the cap origin: a case that
// prescribes a displacement at its point of definition has no such load, so
// an entry naming one (`icase`, item 1 of entry group `g`) of a combination
// that is analysed is refused (one with CBSKIP 1 sums nothing and is not
// checked). The load cases are read by now; a number naming none is left to
// the deferred index check.
void check_combined_case(InputReader& in, const std::string& g, int icase) {
  if (icase < 1 || icase > LCASETAB.NLCASE) return;
  const int k = first_prescribed_pair(icase);
  if (k == 0) return;
  const std::string why =
      "a load case that gives loads only: load case " + num(icase) +
      " prescribes a displacement at its point of definition (group 3.16, PTKIND item " + num(k) +
      " = 0), and a combination sums its cases' loads, where a prescribed displacement has "
      "no place";
  in.refuse(g, 1, "CBCASE", why, num(icase));
}

void read_combinations(InputReader& in) {
  in.section(4, "load combinations");
  auto& B = COMBTAB;
  auto& E = CAPENVS;
  int n = B.NLCOMB;
  int unused = 0;
  in.read("group 4.1", {n, E.NENVCOMB, E.ENVPRTM, E.ENVSTEPM, unused}, 1,
          {"NLCOMB", "NENVCOMB", "ENVPRTM", "ENVSTEPM", ""});
  in.count("group 4.1", 1, "NLCOMB", n, MAXLCOMB, "load combinations");
  B.NLCOMB = n;
  if (E.NENVCOMB > 0)
    read_run<int>(in, "group 4.2 (envelope column switches)", NCOLSWIN,
                  [&](int k) -> int& { return E.ENVCOLM(k); });

  for (int m = 1; m <= n; ++m) {
    const std::string cb = "load combination " + num(m) + ", ";
    in.read(cb + "group 4.3",
            {unused, unused, B.CBNTHR(m), B.CBLOADTYP(m), B.CBNCYC(m), B.CBMAXITC(m), B.CBMAXITP(m)}, 1,
            {"", "", "CBNTHR", "CBLOADTYP", "CBNCYC", "CBMAXITC", "CBMAXITP"});
    check_iteration_controls(in, cb + "group 4.3", "CB", B.CBNTHR(m), B.CBNCYC(m), B.CBMAXITC(m),
                             B.CBMAXITP(m));
    check_loading(in, cb + "group 4.3", "CBLOADTYP", B.CBLOADTYP(m));
    SolveControlLines controls{cb + "group 4.3", in.last_line(), cb + "group 4.4", 0};
    in.read(cb + "group 4.4", {B.CBTOLCAP(m), B.CBTOLLLP(m), B.CBDLFAC(m), B.CBDLFMIN(m)}, 1,
            {"CBTOLCAP", "CBTOLLLP", "CBDLFAC", "CBDLFMIN"});
    check_tolerances(in, cb + "group 4.4", "CB", B.CBTOLCAP(m), B.CBTOLLLP(m), B.CBDLFAC(m), B.CBDLFMIN(m));
    controls.step_line = in.last_line();
    B.CBNAME(m).assign(in.text(cb + "group 4.5 (combination name)", 80));
    // CBNCASE is read here and again in group 4.9, which replaces it.
    in.read(cb + "group 4.6", {B.CBBENDRF(m), B.CBSHEARRF(m), B.CBNCASE(m)}, 1,
            {"CBBENDRF", "CBSHEARRF", "CBNCASE"});
    // The resistance factors divide the demand/capacity ratios.
    in.positive(cb + "group 4.6", 1, "CBBENDRF", B.CBBENDRF(m));
    in.positive(cb + "group 4.6", 2, "CBSHEARRF", B.CBSHEARRF(m));
    in.read(cb + "group 4.7",
            {B.CBIPRINT(m), B.CBNPRSTEP(m), B.CBICONV(m), B.CBTOLDEF(m), B.CBTOLROT(m), B.CBIAXVAR(m),
             B.CBSKIP(m), B.CBIEIPREV(m)},
            1,
            {"CBIPRINT", "CBNPRSTEP", "CBICONV", "CBTOLDEF", "CBTOLROT", "CBIAXVAR", "CBSKIP", "CBIEIPREV"});
    in.non_negative(cb + "group 4.7", 4, "CBTOLDEF", B.CBTOLDEF(m));
    in.non_negative(cb + "group 4.7", 5, "CBTOLROT", B.CBTOLROT(m));
    check_plate_time_line(in, controls, "CB", B.CBSKIP(m), B.CBMAXITC(m), B.CBDLFAC(m), B.CBDLFMIN(m));
    in.read(cb + "group 4.8", {unused});
    read_run<int>(in, cb + "group 4.8 (column switches)", NCOLSWIN,
                  [&](int k) -> int& { return B.CBCOLS(m, k); });
    const int ncase =
        read_count(in, cb + "group 4.9", "CBNCASE", B.CBNCASE(m), MAXCBCASE, "load cases in a combination");
    for (int k = 1; k <= ncase; ++k) {
      const std::string g = cb + "entry " + num(k) + ", group 4.10";
      in.read(g, {B.CBCASE(m, k), B.CBFAC(m, k)}, 1, {"CBCASE", "CBFAC"});
      in.defer_index(
          g, 1, "CBCASE", B.CBCASE(m, k), 1, [] { return LCASETAB.NLCASE; },
          "a load case number (section 3)");
      if (B.CBSKIP(m) != 1) check_combined_case(in, g, B.CBCASE(m, k));
    }
  }
}

// ---------------------------------------------------------------- sections 5, 6

// A section of sets along the piles: count, then per set its point count and
// its points (depth, value).
void read_sets(InputReader& in, int section, std::string_view title, int& count, const WrkArr<int, 1>& npt,
               const WrkArr<double, 3>& sets, std::string_view cname, std::string_view things) {
  in.section(section, title);
  const std::string sec = num(section);
  const int n = read_count(in, "group " + sec + ".1", cname, count, MAXSETS, things);
  for (int s = 1; s <= n; ++s) {
    const std::string set = "set " + num(s) + ", ";
    int np = npt(s);
    in.read(set + "group " + sec + ".2", {np}, 1, {"points"});
    in.count(set + "group " + sec + ".2", 1, "points", np, MAXSETPTS, "points in a set");
    npt(s) = np;
    for (int p = 1; p <= np; ++p) {
      const std::string g = set + "point " + num(p) + ", group " + sec + ".3";
      in.read(g, {sets(s, p, 1), sets(s, p, 2)}, 1, {"depth", "value"});
      // The nodes sample a set between depths taken from the top down; a
      // depth above the one before would leave the set acting nowhere.
      if (p > 1) in.depth_after(g, 1, "depth", sets(s, p, 1), sets(s, p - 1, 1));
    }
  }
}

// ---------------------------------------------------------------- section 7

// The first real group of an arrangement row (items from `item0`, values
// from column `col0`): rotational springs, the plane spacing and the p- and
// y-multipliers. A spring, spacing or p-multiplier of 0 has a meaning (none,
// no soil resistance); the y-multiplier divides the deflection of every p-y
// curve, so it must be above 0. The axial-load factor takes any value.
template <class Col>
void check_row_springs(InputReader& in, const std::string& row, int item0, int col0, bool space, Col&& col) {
  auto nonneg = [&](int k, std::string_view name) { in.non_negative(row, item0 + k - col0, name, col(k)); };
  auto pos = [&](int k, std::string_view name) { in.positive(row, item0 + k - col0, name, col(k)); };
  if (!space) {
    nonneg(1, "rotational spring");
    nonneg(2, "spacing");
    nonneg(3, "p-multiplier");
    pos(4, "y-multiplier");
    return;
  }
  nonneg(1, "rotational spring Z-Z");
  nonneg(2, "rotational spring Y-Y");
  nonneg(3, "p-multiplier Y");
  pos(4, "y-multiplier Y");
  nonneg(5, "p-multiplier Z");
  pos(6, "y-multiplier Z");
}

// A space row is one pile: two rows with the same head and the same angles
// put two piles into one place (most often a copied row). A plane row is a
// line of equal piles, and the plane analysis counts each row's piles on
// their own: a line of one kind beside a line of another at the same place
// (rows of different pile properties) is a model a user can mean. Two plane
// rows in one place are refused where that cannot hold: when the factors
// for closely spaced piles are estimated from the positions (KREDFAC 1 or
// 3), since two piles at one position make each other's factor 0; and when
// the second row is a copy of an earlier one (the same pile property too).
// Piles that share a head with different angles (a battered pair) are fine.
// `key` holds the row's head and angles (space: CorX, CorY, CorZ, ALPHA,
// BETA, THETA; plane: X, Y, ALPHA and three zeros), `prop` its pile
// property; `heads` maps the keys of the rows before to their row numbers.
using HeadKey = std::array<double, 6>;
void check_copied_row(InputReader& in, const std::string& row, int r, int prop, const HeadKey& key,
                      bool space, std::map<HeadKey, std::vector<int>>& heads) {
  // A value that is not a number equals nothing (and would upset the order).
  if (std::any_of(key.begin(), key.end(), [](double v) { return std::isnan(v); })) return;
  std::vector<int>& rows = heads[key];
  rows.push_back(r);
  if (rows.size() == 1) return;
  const auto other_than = [](int first) {
    return " other than those of row " + num(first) + " (line " +
           std::to_string(INPLINES.ROWLINE[static_cast<std::size_t>(first)]) + ")";
  };
  if (space)
    in.refuse(row, 0, {},
              "a head (CorX, CorY, CorZ) or angles (ALPHA, BETA, THETA)" + other_than(rows.front()) +
                  ": two piles cannot stand in one place",
              show_real(key[0]) + ", " + show_real(key[1]) + ", " + show_real(key[2]) + ", " +
                  show_real(key[3]) + ", " + show_real(key[4]) + ", " + show_real(key[5]));
  const std::string place = show_real(key[0]) + ", " + show_real(key[1]) + ", " + show_real(key[2]);
  const int kredfac = GRPSCAL.KREDFAC;
  if (kredfac == 1 || kredfac == 3)
    in.refuse(row, 0, {},
              "a head (X, Y) or batter angle (ALPHA)" + other_than(rows.front()) +
                  " when the factors for closely spaced piles are estimated (KREDFAC = " + num(kredfac) +
                  "): piles in one place would make each other's factor 0",
              place);
  const auto copy =
      std::find_if(rows.begin(), rows.end() - 1, [&](int q) { return PILEARR.GRPIN2I(q, 3) == prop; });
  if (copy != rows.end() - 1)
    in.refuse(row, 0, {},
              "a head (X, Y), batter angle (ALPHA) or pile property" + other_than(*copy) +
                  ": a copy of a row of piles cannot stand in its place",
              place + ", property " + num(prop));
}

void read_arrangement(InputReader& in) {
  in.section(7, "arrangement of pile groups");
  auto& S = GRPSCAL;
  auto& A = PILEARR;
  std::map<HeadKey, std::vector<int>> heads;
  if (ANLFLAGS.NDIM == 2) {
    const int n = read_count(in, "group 7.1", "NROWS2D", S.NROWS2D, MAXROWS, "rows in the arrangement table");
    for (int r = 1; r <= n; ++r) {
      const std::string row = "row " + num(r);
      in.read(row,
              {A.GRPIN2I(r, 1), A.GRPIN2I(r, 2), A.GRPIN2I(r, 3), A.GRPIN2I(r, 4), A.GRPIN2I(r, 5),
               A.GRPIN2I(r, 6), A.GRPIN2I(r, 7)},
              1,
              {"connection", "number of piles", "pile property", "p-y curve set", "user axial curve",
               "p-y modification set", "generated axial curve"});
      in.code(row, 1, "connection", A.GRPIN2I(r, 1), {1, 2, 3},
              "1 (pinned), 2 (fixed) or 3 (rotational spring)");
      defer_row_refs(in, row,
                     RowRefs{A.GRPIN2I(r, 3), A.GRPIN2I(r, 4), A.GRPIN2I(r, 5), 0, A.GRPIN2I(r, 6),
                             A.GRPIN2I(r, 7), 0, 3, 4, 5, 0, 6, 7, 0},
                     false);
      in.at_least(row, 2, "number of piles", A.GRPIN2I(r, 2), 0);
      read_run<double>(
          in, row, 5, [&](int k) -> double& { return A.GRPIN2R(r, k); }, 8);
      check_row_springs(in, row, 8, 1, false, [&](int k) { return A.GRPIN2R(r, k); });
      read_run<double>(
          in, row, 4, [&](int k) -> double& { return A.GRPIN2R(r, 5 + k); }, 13);
      INPLINES.ROWLINE[static_cast<std::size_t>(r)] = in.last_line();
      check_copied_row(in, row, r, A.GRPIN2I(r, 3),
                       HeadKey{A.GRPIN2R(r, 6), A.GRPIN2R(r, 7), A.GRPIN2R(r, 8), 0.0, 0.0, 0.0}, false,
                       heads);
    }
  } else if (ANLFLAGS.NDIM == 3) {
    const int n = read_count(in, "group 7.1", "NROWS3D", S.NROWS3D, MAXROWS, "rows in the arrangement table");
    for (int r = 1; r <= n; ++r) {
      const std::string row = "row " + num(r);
      in.read(row,
              {A.GRPIN3I(r, 1), A.GRPIN3I(r, 2), A.GRPIN3I(r, 3), A.GRPIN3I(r, 4), A.GRPIN3I(r, 5),
               A.GRPIN3I(r, 6), A.GRPIN3I(r, 7), A.GRPIN3I(r, 8), A.GRPIN3I(r, 9), A.GRPIN3I(r, 10)},
              1,
              {"connection Z-Z", "connection Y-Y", "pile property", "p-y curve set", "user axial curve",
               "user torque curve", "p-y modification set", "", "generated axial curve",
               "generated torque curve"});
      in.code(row, 1, "connection Z-Z", A.GRPIN3I(r, 1), {1, 2, 3},
              "1 (pinned), 2 (fixed) or 3 (rotational spring)");
      in.code(row, 2, "connection Y-Y", A.GRPIN3I(r, 2), {1, 2, 3},
              "1 (pinned), 2 (fixed) or 3 (rotational spring)");
      defer_row_refs(in, row,
                     RowRefs{A.GRPIN3I(r, 3), A.GRPIN3I(r, 4), A.GRPIN3I(r, 5), A.GRPIN3I(r, 6),
                             A.GRPIN3I(r, 7), A.GRPIN3I(r, 9), A.GRPIN3I(r, 10), 3, 4, 5, 6, 7, 9, 10},
                     true);
      read_run<double>(
          in, row, 7, [&](int k) -> double& { return A.GRPIN3R(r, k); }, 11);
      check_row_springs(in, row, 11, 1, true, [&](int k) { return A.GRPIN3R(r, k); });
      read_run<double>(
          in, row, 7, [&](int k) -> double& { return A.GRPIN3R(r, 7 + k); }, 18);
      INPLINES.ROWLINE[static_cast<std::size_t>(r)] = in.last_line();
      HeadKey key;
      for (int k = 0; k < 6; ++k) key[static_cast<std::size_t>(k)] = A.GRPIN3R(r, 8 + k);
      check_copied_row(in, row, r, A.GRPIN3I(r, 3), key, true, heads);
    }
  }
}

// ---------------------------------------------------------------- section 8

void read_properties(InputReader& in) {
  in.section(8, "pile properties");
  auto& P = PROPIN;
  const int n = read_count(in, "group 8.1", "NPROPIN", P.NPROPIN, MAXPROPIN, "pile properties");
  for (int p = 1; p <= n; ++p) {
    const std::string pr = "property " + num(p) + ", ";
    int propno = 0;
    int nsect = P.NSECTIN(p);
    in.read(pr + "group 8.2", {propno, nsect}, 1, {"property number", "NSECTIN"});
    in.count(pr + "group 8.2", 2, "NSECTIN", nsect, MAXSECTIN, "sections in a pile property");
    P.NSECTIN(p) = nsect;
    in.read(pr + "group 8.3", {P.NINCIN(p), P.PLENIN(p), P.IPTYPEIN(p)}, 1, {"NINCIN", "PLENIN", "IPTYPEIN"});
    INPLINES.PROPLINE[static_cast<std::size_t>(p)] = in.last_line();
    // The node arrays hold 207 points: the head, NINC increments and the
    // points around them.
    in.range(pr + "group 8.3", 1, "NINCIN", P.NINCIN(p), 1, MAXNINC);
    in.positive(pr + "group 8.3", 2, "PLENIN", P.PLENIN(p));
    in.code(pr + "group 8.3", 3, "IPTYPEIN", P.IPTYPEIN(p), {1, 2}, "1 (driven pile) or 2 (drilled shaft)");
    for (int s = 1; s <= nsect; ++s) {
      const std::string g = pr + "section " + num(s) + ", group 8.4";
      in.read(g, {P.XTOPIN(p, s), P.XBOTIN(p, s), P.IXSIN(p, s)}, 1, {"XTOPIN", "XBOTIN", "IXSIN"});
      // Distances below the pile head, top first (a section of no length is
      // passed over by the section table).
      in.non_negative(g, 1, "XTOPIN", P.XTOPIN(p, s));
      if (P.XBOTIN(p, s) < P.XTOPIN(p, s))
        in.refuse(g, 2, "XBOTIN", "a section bottom at or below its top (" + show_real(P.XTOPIN(p, s)) + ")",
                  show_real(P.XBOTIN(p, s)));
      in.defer_index(
          g, 3, "IXSIN", P.IXSIN(p, s), 1, [] { return PROPIN.NCROSS; },
          "a cross-section number (section 9)");
    }
  }
}

// ---------------------------------------------------------------- section 9

// Sets every numeric field of cross section c to 0 (a field its kind does not
// read stays 0).
void clear_cross_section(int c) {
  auto& P = PROPIN;
  for (int k = 1; k <= NCSVAL; ++k) P.CSTOP(c, k) = P.CSBOT(c, k) = 0.0;
  for (int e = 1; e <= 2; ++e) P.XSPERIM(c, e) = P.XSMNY(c, e) = P.XSVNY(c, e) = 0.0;
  P.XSSHAPE(c) = P.XSNONLIN(c) = P.XSMNFLAG(c) = P.XSTAPER(c) = P.XSAISCK(c) = P.XSROUND(c) = 0;
  P.XSTHICK(c) = 0.0;
  P.XSNLTYPE(c) = 0;
  for (int k = 1; k <= 10; ++k) P.XSNLDIM(c, k) = 0.0;
  for (int k = 1; k <= 6; ++k) P.XSNLMAT(c, k) = 0.0;
  P.XSEMBK(c) = P.XSIHFLAG(c) = P.XSRBLAY(c) = P.XSNREBAR(c) = P.XSCONF(c) = 0;
  P.XSRBAREA(c) = P.XSRBDIAM(c) = P.XSRBCOVER(c) = P.XSRBE(c) = P.XSRBFY(c) = 0.0;
  P.XSTRTYPE(c) = P.XSNTR(c) = P.XSNLEGY(c) = P.XSNLEGZ(c) = 0;
  P.XSTRAREA(c) = P.XSTRDIAM(c) = P.XSTRSPAC(c) = P.XSTRFY(c) = 0.0;
  P.XSSTTYPE(c) = P.XSSTLAY(c) = P.XSNSTRAND(c) = 0;
  P.XSSTAREA(c) = P.XSSTDIAM(c) = P.XSSTCOVER(c) = P.XSSTFU(c) = P.XSSTFAL(c) = 0.0;
  for (int n = 1; n <= MAXREBAR; ++n)
    for (int k = 1; k <= 4; ++k) P.XSREBAR(c, n, k) = 0.0;
  for (int n = 1; n <= MAXSTRAND; ++n)
    for (int k = 1; k <= 4; ++k) P.XSSTRAND(c, n, k) = 0.0;
  P.XSMCZ(c) = P.XSMCY(c) = P.XSEQDPRT(c) = P.XSHARDEN(c) = P.XSBILIN(c) = 0;
  P.XSESH(c) = P.XSESU(c) = P.XSFUFY(c) = P.XSPLOSS(c) = P.XSSTES(c) = 0.0;
}

// A free-format text item into a fixed text (a slash keeps its contents).
void read_name(InputReader& in, const std::string& group, FStr<80>& slot) {
  std::string s = std::string(slot.trimmed());
  in.read(group, {seqio::ReadItem(s, 80)});
  slot.assign(s);
}

// Refuses item `item` (`name`) of `group`, `value` as written, when the
// value the model forms from it, `internal` (internal units), lies below
// `floor`, where the model would put another value in its place (`below`
// says what it does): 0, a value below 0 and one too small to be used as
// given get one message. `unit` names the internal unit (in^4, m); `si`
// adds the floor in the millimetre units of SI input.
void used_as_given(InputReader& in, const std::string& group, int item, std::string_view name, double value,
                   double internal, double floor, std::string_view unit, std::string_view si,
                   std::string_view below) {
  if (internal >= floor) return;  // a NaN is refused too
  const bool in_mm = GRPSCAL.IUNSYS == 2;
  in.refuse(group, item, name,
            "a value of at least " + show_real(floor) + " " + std::string(unit) + " (the single-precision " +
                msg_real(floor) + ")" + (in_mm ? ", " + std::string(si) : std::string()) +
                ": below it " + std::string(below),
            show_real(value));
}

// A section diameter the depth lookups use as given.
void diameter_used_as_given(InputReader& in, const std::string& group, int item, double diam) {
  used_as_given(in, group, item, "diameter", diam, CVISECLEN(diam), LAST_DIAMETER_BELOW,
                GRPSCAL.IUNSYS == 2 ? "m" : "in", "that is 0.01 mm and above",
                "the p-y curves and the bending stresses take the top diameter of the pile's last section in "
                "its place");
}

// The p-y and load-transfer curves scale with powers of a section's
// diameter, down to the solid section's second moment 0.0491 D^4 that
// stands in for a second moment not given: a diameter whose fourth power
// (in internal units) overflows or falls below the smallest normal number
// would make them infinite or not a number (diameter_used_as_given refuses
// the small ones first).
void check_diameter(InputReader& in, const std::string& group, int item, double diam) {
  const double i4 = second_moment(0.0, CVISECLEN(diam));
  if (std::isfinite(i4) && i4 >= std::numeric_limits<double>::min()) return;
  const std::string moment =
      "the solid section's second moment 0.0491 D^4 in internal units is " + show_real(i4);
  in.refuse(group, item, "diameter",
            "a diameter from which finite, non-vanishing section values follow (" + moment + ")",
            show_real(diam));
}

// The values of one end of a cross section that the model forms from its
// items: where an item of the group named `group` sits (0: not in it).
struct SectionItems {
  int area, iz, iy, mz, vz, e, my, vy;
};
struct SectionValues {
  double diam, area, iz, iy, mz, vz, e, my, vy;
};

// Refuses the group whose values give the model a rigidity E I or E A that
// is not finite and above 0, a bending rigidity whose square is not finite,
// a capacity (space: the resultant of both axes) or a curvature at the
// specified moment capacity that is not finite. The second moments are
// those the model uses (given, or 0.0491 D^4). The analysis squares the
// bending moments it forms, E I times a curvature (the resultant moment,
// the bending stress, the moment ratio): with (E I)^2 beyond the largest
// number those squares overflow at a curvature of one per length unit,
// and a still stiffer pile overflows them through the round-off of its
// deflections alone.
void check_derived_values(InputReader& in, const std::string& group, const SectionItems& at,
                          const SectionValues& v, bool mnflag) {
  const bool space = ANLFLAGS.NDIM == 3;
  const double d = CVISECLEN(v.diam);
  const auto moment = [d](double input) { return second_moment(CVISECINER(input), d); };
  const auto rigid = [&](int item, std::string_view name, double input, double product,
                         std::string_view what, bool bending) {
    const std::string rigidity = std::string("values whose rigidity ") + std::string(what);
    const std::string values =
        " (E = " + show_real(v.e) + ", " + std::string(what) + " = " + show_real(product) + ")";
    if (!(std::isfinite(product) && product > 0.0))
      in.refuse(group, item, name, rigidity + " is finite and above 0" + values, show_real(input));
    if (bending && !std::isfinite(product * product))
      in.refuse(group, item, name,
                rigidity + " squares to a finite number, as the moments formed from it are squared" + values,
                show_real(input));
  };
  const double eiz = moment(v.iz) * v.e;
  rigid(at.iz, "Iz", v.iz, eiz, "E Iz", true);
  const double eiy = moment(v.iy) * v.e;
  if (space) rigid(at.iy, "Iy", v.iy, eiy, "E Iy", true);
  rigid(at.area, "area", v.area, CVISECAREA(v.area) * v.e, "E A", false);
  const auto finite = [&](int item, std::string_view name, double input, double value,
                          std::string_view what) {
    if (std::isfinite(value)) return;
    in.refuse(group, item, name, std::string("values whose ") + std::string(what) + " is finite",
              show_real(input));
  };
  if (space) {
    finite(at.my, "XSMNY", v.my, std::sqrt(v.mz * v.mz + v.my * v.my),
           "moment capacity (resultant of both axes)");
    finite(at.vy, "XSVNY", v.vy, std::sqrt(v.vz * v.vz + v.vy * v.vy),
           "shear capacity (resultant of both axes)");
  }
  if (mnflag) {
    finite(at.mz, "Mn", v.mz, v.mz / eiz, "curvature at the moment capacity Mn / (E Iz)");
    if (space) finite(at.my, "XSMNY", v.my, v.my / eiy, "curvature at the moment capacity XSMNY / (E Iy)");
  }
}

// The section values of one end (CSTOP or CSBOT) after groups 9.4/9.6 and
// 9.5/9.7. Every dimension, modulus, capacity and perimeter is 0 or more
// (0: not given); the p-y curves need a diameter, the pile a cross-section
// area, a bending stiffness about z and a Young's modulus, so these must be
// above 0, and in space also the second moment about y.
template <class Val>
void check_dimensions(InputReader& in, const std::string& group, Val&& v) {
  diameter_used_as_given(in, group, 1, v(1));
  static constexpr std::string_view names[] = {"",
                                               "",
                                               "internal diameter",
                                               "external width",
                                               "external depth",
                                               "internal width",
                                               "internal depth",
                                               "flange thickness",
                                               "web thickness"};
  for (int k = 2; k <= 8; ++k) in.non_negative(group, k, names[k], v(k));
  check_diameter(in, group, 1, v(1));
  // A pipe's wall is half the difference of its diameters: an internal
  // diameter at or above the diameter leaves no wall (0: none given).
  if (v(2) > 0.0 && !(v(2) < v(1)))
    in.refuse(group, 2, names[2],
              "an internal diameter below the diameter (" + show_real(v(1)) + "), or 0 for none",
              show_real(v(2)));
}
template <class Val>
void check_stiffness(InputReader& in, const std::string& group, Val&& v, double perim, double mny,
                     double vny) {
  in.non_negative(group, 1, "shear modulus", v(9));
  in.positive(group, 2, "area", v(10));
  // A second moment below the floor would give way to a solid bar's. The
  // plane analysis takes any Iy of 0 or more, as it always has.
  const auto moment = [&](int item, std::string_view name, double input) {
    used_as_given(in, group, item, name, input, CVISECINER(input), SOLID_BAR_BELOW,
                  GRPSCAL.IUNSYS == 2 ? "m^4" : "in^4", "that is about 100 mm^4",
                  "the model puts a solid bar's 0.0491 D^4 in its place");
  };
  moment(3, "Iz", v(11));
  if (ANLFLAGS.NDIM == 3)
    moment(4, "Iy", v(12));
  else
    in.non_negative(group, 4, "Iy", v(12));
  in.non_negative(group, 6, "GJ", v(14));
  in.non_negative(group, 7, "Mn", v(15));
  in.non_negative(group, 8, "Vn", v(16));
  in.positive(group, 9, "E", v(17));
  in.non_negative(group, 11, "perimeter", perim);
  const bool top = group.find("9.5") != std::string::npos;
  in.non_negative(group, top ? 13 : 12, "XSMNY", mny);
  in.non_negative(group, top ? 14 : 13, "XSVNY", vny);
}

void read_elastic_section(InputReader& in, const std::string& xs, int c) {
  auto& P = PROPIN;
  read_run<double>(in, xs + "group 9.4", 8, [&](int k) -> double& { return P.CSTOP(c, k); });
  check_dimensions(in, xs + "group 9.4", [&](int k) { return P.CSTOP(c, k); });
  in.read(xs + "group 9.5",
          {P.CSTOP(c, 9), P.CSTOP(c, 10), P.CSTOP(c, 11), P.CSTOP(c, 12), P.CSTOP(c, 13), P.CSTOP(c, 14),
           P.CSTOP(c, 15), P.CSTOP(c, 16), P.CSTOP(c, 17), P.CSTOP(c, 18), P.XSPERIM(c, 1), P.XSMNFLAG(c),
           P.XSMNY(c, 1), P.XSVNY(c, 1), P.XSTAPER(c)},
          1,
          {"shear modulus", "area", "Iz", "Iy", "", "GJ", "Mn", "Vn", "E", "", "perimeter", "XSMNFLAG",
           "XSMNY", "XSVNY", "XSTAPER"});
  check_stiffness(
      in, xs + "group 9.5", [&](int k) { return P.CSTOP(c, k); }, P.XSPERIM(c, 1), P.XSMNY(c, 1),
      P.XSVNY(c, 1));
  const bool mnflag = P.XSMNFLAG(c) > 0;
  auto values = [&](const auto& cs, int e) {
    return SectionValues{cs(c, 1),  cs(c, 10), cs(c, 11),     cs(c, 12),    cs(c, 15),
                         cs(c, 16), cs(c, 17), P.XSMNY(c, e), P.XSVNY(c, e)};
  };
  check_derived_values(in, xs + "group 9.5", SectionItems{2, 3, 4, 7, 8, 9, 13, 14}, values(P.CSTOP, 1),
                       mnflag);
  if (P.XSTAPER(c) > 0) {
    read_run<double>(in, xs + "group 9.6", 8, [&](int k) -> double& { return P.CSBOT(c, k); });
    check_dimensions(in, xs + "group 9.6", [&](int k) { return P.CSBOT(c, k); });
    in.read(xs + "group 9.7", {P.CSBOT(c, 9), P.CSBOT(c, 10), P.CSBOT(c, 11), P.CSBOT(c, 12), P.CSBOT(c, 13),
                               P.CSBOT(c, 14), P.CSBOT(c, 15), P.CSBOT(c, 16), P.CSBOT(c, 17), P.CSBOT(c, 18),
                               P.XSPERIM(c, 2), P.XSMNY(c, 2), P.XSVNY(c, 2)});
    check_stiffness(
        in, xs + "group 9.7", [&](int k) { return P.CSBOT(c, k); }, P.XSPERIM(c, 2), P.XSMNY(c, 2),
        P.XSVNY(c, 2));
    check_derived_values(in, xs + "group 9.7", SectionItems{2, 3, 4, 7, 8, 9, 12, 13}, values(P.CSBOT, 2),
                         mnflag);
  }
  // Group 9.8: the steel-shape kind, two items not used, the wall thickness
  // (the one real), the round-shape flag, one item not used.
  int unused = 0;
  in.read(xs + "group 9.8", {P.XSAISCK(c), unused, unused, P.XSTHICK(c), P.XSROUND(c), unused}, 1,
          {"XSAISCK", "", "", "XSTHICK", "XSROUND", ""});
  in.non_negative(xs + "group 9.8", 4, "XSTHICK", P.XSTHICK(c));
  read_name(in, xs + "group 9.9 (steel-shape name)", P.XSSTEELNM(c));
}

void read_nonlinear_section(InputReader& in, const std::string& xs, int c) {
  auto& P = PROPIN;
  int unused = 0;
  double unusedr = 0.0;
  in.read(xs + "group 9.4n",
          {P.CSTOP(c, 1), P.CSTOP(c, 10), P.CSTOP(c, 11), P.CSTOP(c, 12), P.CSTOP(c, 14), P.CSTOP(c, 15),
           P.CSTOP(c, 16), P.CSTOP(c, 17), P.XSPERIM(c, 1), P.XSMNY(c, 1), P.XSVNY(c, 1)},
          1, {"diameter", "area", "Iz", "Iy", "GJ", "Mn", "Vn", "E", "perimeter", "XSMNY", "XSVNY"});
  {
    // The bending stiffness comes from the moment-curvature curves; the
    // p-y curves still need the diameter and the axial response the area
    // and the equivalent modulus.
    const std::string g = xs + "group 9.4n";
    const double v[] = {P.CSTOP(c, 1),   P.CSTOP(c, 10), P.CSTOP(c, 11), P.CSTOP(c, 12),
                        P.CSTOP(c, 14),  P.CSTOP(c, 15), P.CSTOP(c, 16), P.CSTOP(c, 17),
                        P.XSPERIM(c, 1), P.XSMNY(c, 1),  P.XSVNY(c, 1)};
    static constexpr std::string_view names[] = {"diameter", "area", "Iz",        "Iy",    "GJ",   "Mn",
                                                 "Vn",       "E",    "perimeter", "XSMNY", "XSVNY"};
    diameter_used_as_given(in, g, 1, v[0]);
    for (int k = 2; k <= 11; ++k) {
      if (k == 2 || k == 8)
        in.positive(g, k, names[k - 1], v[k - 1]);
      else
        in.non_negative(g, k, names[k - 1], v[k - 1]);
    }
    check_diameter(in, g, 1, P.CSTOP(c, 1));
    check_derived_values(
        in, g, SectionItems{2, 3, 4, 6, 7, 8, 10, 11},
        SectionValues{P.CSTOP(c, 1), P.CSTOP(c, 10), P.CSTOP(c, 11), P.CSTOP(c, 12), P.CSTOP(c, 15),
                      P.CSTOP(c, 16), P.CSTOP(c, 17), P.XSMNY(c, 1), P.XSVNY(c, 1)},
        false);
  }
  in.read(xs + "group 9.5n",
          {P.XSNLTYPE(c), P.XSNLDIM(c, 1), P.XSNLDIM(c, 2), P.XSNLDIM(c, 3), P.XSNLDIM(c, 4), P.XSNLDIM(c, 5),
           P.XSNLDIM(c, 6), P.XSNLDIM(c, 7), P.XSNLDIM(c, 8), P.XSNLDIM(c, 9), P.XSNLDIM(c, 10)},
          1, {"XSNLTYPE"});
  for (int k = 1; k <= 10; ++k) in.non_negative(xs + "group 9.5n", k + 1, "dimension", P.XSNLDIM(c, k));
  in.read(xs + "group 9.6n",
          {P.XSNLMAT(c, 1), P.XSNLMAT(c, 2), P.XSNLMAT(c, 3), P.XSNLMAT(c, 4), P.XSNLMAT(c, 5),
           P.XSNLMAT(c, 6), P.XSEMBK(c), P.XSIHFLAG(c), P.XSAISCK(c), unused},
          1, {"", "", "", "", "", "", "embedded steel section", "I/H flag", "steel-shape kind", ""});
  for (int k = 1; k <= 6; ++k) in.non_negative(xs + "group 9.6n", k, "material value", P.XSNLMAT(c, k));
  read_name(in, xs + "group 9.7n (steel-shape name)", P.XSSTEELNM(c));

  int nr = P.XSNREBAR(c);
  in.read(xs + "group 9.8n",
          {unused, P.XSRBLAY(c), unused, unused, nr, P.XSRBAREA(c), P.XSRBDIAM(c), P.XSRBCOVER(c), P.XSRBE(c),
           P.XSRBFY(c), P.XSCONF(c)},
          1, {"", "rebar layout", "", "", "number of rebars"});
  in.count(xs + "group 9.8n", 5, "number of rebars", nr, MAXREBAR, "rebars in a cross section");
  {
    const double v[] = {P.XSRBAREA(c), P.XSRBDIAM(c), P.XSRBCOVER(c), P.XSRBE(c), P.XSRBFY(c)};
    for (int k = 0; k < 5; ++k) in.non_negative(xs + "group 9.8n", 6 + k, "rebar value", v[k]);
  }
  P.XSNREBAR(c) = nr;
  in.read(xs + "group 9.9n", {P.XSTRTYPE(c), unused, unused, P.XSNTR(c), P.XSNLEGY(c), P.XSNLEGZ(c),
                              P.XSTRAREA(c), P.XSTRDIAM(c), P.XSTRSPAC(c), P.XSTRFY(c)});
  {
    const double v[] = {P.XSTRAREA(c), P.XSTRDIAM(c), P.XSTRSPAC(c), P.XSTRFY(c)};
    for (int k = 0; k < 4; ++k) in.non_negative(xs + "group 9.9n", 7 + k, "transverse rebar value", v[k]);
  }
  for (int k = 1; k <= nr; ++k) {
    const std::string g = xs + "rebar " + num(k) + ", group 9.10n";
    in.read(g, {unused, P.XSREBAR(c, k, 1), P.XSREBAR(c, k, 2), P.XSREBAR(c, k, 3), P.XSREBAR(c, k, 4)});
    in.non_negative(g, 2, "area", P.XSREBAR(c, k, 1));
    in.non_negative(g, 5, "diameter", P.XSREBAR(c, k, 4));
  }

  int ns = P.XSNSTRAND(c);
  in.read(xs + "group 9.11n",
          {P.XSSTTYPE(c), unused, P.XSSTLAY(c), unused, ns, P.XSSTAREA(c), P.XSSTDIAM(c), P.XSSTCOVER(c),
           P.XSSTFU(c), P.XSSTFAL(c)},
          1, {"strand type", "", "strand layout", "", "number of strands"});
  in.count(xs + "group 9.11n", 5, "number of strands", ns, MAXSTRAND, "strands in a cross section");
  {
    const double v[] = {P.XSSTAREA(c), P.XSSTDIAM(c), P.XSSTCOVER(c), P.XSSTFU(c), P.XSSTFAL(c)};
    for (int k = 0; k < 5; ++k) in.non_negative(xs + "group 9.11n", 6 + k, "strand value", v[k]);
  }
  P.XSNSTRAND(c) = ns;
  for (int k = 1; k <= ns; ++k) {
    const std::string g = xs + "strand " + num(k) + ", group 9.12n";
    in.read(g, {unused, P.XSSTRAND(c, k, 1), P.XSSTRAND(c, k, 2), P.XSSTRAND(c, k, 3), P.XSSTRAND(c, k, 4)});
    in.non_negative(g, 2, "area", P.XSSTRAND(c, k, 1));
    in.non_negative(g, 5, "diameter", P.XSSTRAND(c, k, 4));
  }

  // Groups 9.13n and 9.14n are read and not used: nothing to store, so the
  // count NQ has no capacity.
  int nq = 0;
  in.read(xs + "group 9.13n", {nq, unused, unused, unusedr, unusedr}, 1, {"NQ"});
  for (int k = 1; k <= nq; ++k) in.read(xs + "value " + num(k) + ", group 9.14n", {unusedr});

  in.read(xs + "group 9.15n",
          {unused, unused, P.XSMCZ(c), P.XSMCY(c), P.XSEQDPRT(c), unused, unused, P.XSHARDEN(c), unusedr,
           P.XSESH(c), P.XSESU(c), unused, P.XSFUFY(c), P.XSPLOSS(c), P.XSSTES(c), P.XSBILIN(c)},
          1,
          {"", "", "set about z", "set about y", "equivalent-diameter print", "", "", "strain hardening", "",
           "ESH", "ESU", "", "FU/FY", "prestress losses", "strand E", "bilinear flag"});
  {
    const std::string g = xs + "group 9.15n";
    in.non_negative(g, 10, "ESH", P.XSESH(c));
    in.non_negative(g, 11, "ESU", P.XSESU(c));
    in.non_negative(g, 13, "FU/FY", P.XSFUFY(c));
    in.non_negative(g, 14, "prestress losses", P.XSPLOSS(c));
    in.non_negative(g, 15, "strand E", P.XSSTES(c));
  }
  // A type-10 section (user-defined EI) takes its moment-curvature sets from
  // these numbers (0: none).
  if (P.XSNLTYPE(c) == 10) {
    in.defer_index(xs + "group 9.15n", 3, "set about z", P.XSMCZ(c), 0, defined_mc_sets,
                   "0 or a moment-curvature set (sections 17 to 19)");
    if (ANLFLAGS.NDIM == 3)
      in.defer_index(xs + "group 9.15n", 4, "set about y", P.XSMCY(c), 0, defined_mc_sets,
                     "0 or a moment-curvature set (sections 17 to 19)");
  }
}

void read_cross_sections(InputReader& in) {
  in.section(9, "cross sections");
  auto& P = PROPIN;
  const int n = read_count(in, "group 9.1", "NCROSS", P.NCROSS, MAXCROSS, "cross sections");
  for (int c = 1; c <= n; ++c) clear_cross_section(c);
  for (int c = 1; c <= n; ++c) {
    const std::string xs = "cross section " + num(c) + ", ";
    int unused = 0;
    in.read(xs + "group 9.2", {unused, unused, P.XSSHAPE(c), P.XSNONLIN(c)}, 1,
            {"", "", "XSSHAPE", "XSNONLIN"});
    read_name(in, xs + "group 9.3 (section name)", P.XSNAME(c));
    if (P.XSNONLIN(c) == 0)
      read_elastic_section(in, xs, c);
    else
      read_nonlinear_section(in, xs, c);
    // A section that is not tapered has its top values at the bottom too.
    if (P.XSTAPER(c) <= 0) {
      for (int k = 1; k <= NCSVAL; ++k) P.CSBOT(c, k) = P.CSTOP(c, k);
      P.XSPERIM(c, 2) = P.XSPERIM(c, 1);
      P.XSMNY(c, 2) = P.XSMNY(c, 1);
      P.XSVNY(c, 2) = P.XSVNY(c, 1);
    }
  }
}

// ---------------------------------------------------------------- section 10

// One parameter row of a layer: every parameter is 0 or more (0 asks for
// the estimated value where the profile has one, or means none), and the
// friction angle lies below 90 degrees (its tangent enters the criteria).
template <class Par>
void check_soil_parameters(InputReader& in, const std::string& group, int npar, Par&& par) {
  static constexpr std::string_view names[] = {
      "",   "unit weight", "cohesion", "friction angle", "k",
      "Er", "e50",         "J",        "side friction",  "tip resistance"};
  for (int k = 1; k <= std::min(npar, 9); ++k) in.non_negative(group, k, names[k], par(k));
  if (npar >= 3 && !(par(3) < 90.0))
    in.refuse(group, 3, names[3], "an angle below 90 degrees", show_real(par(3)));
}

// The value a layer's p-y criterion cannot do without, at the top (row 1)
// and the bottom (row 2) of the layer: the friction angle of sand, silt and
// API sand, the uniaxial compressive strength of vuggy limestone and weak
// rock. A criterion divides by it, or its curves vanish (the analysis would
// stop at the first node in the layer). Row 2 or the parameter not read at
// all (NPROWIN below 2, NPARIN too small) refuses the count that left it out.
void check_criterion_values(InputReader& in, int l, long count_line, const std::array<long, 3>& row_lines) {
  const auto& L = SOILINP;
  struct Need {
    int ksoil;
    const char* soil;
    int par;
    const char* name;
  };
  static constexpr Need needs[] = {
      {4, "sand", 3, "friction angle"},
      {7, "silt", 3, "friction angle"},
      {8, "API sand", 3, "friction angle"},
      {6, "vuggy limestone", 2, "uniaxial compressive strength"},
      {9, "weak rock", 2, "uniaxial compressive strength"},
  };
  const auto* need = std::find_if(std::begin(needs), std::end(needs),
                                  [&](const Need& n) { return n.ksoil == L.KSOILIN(l); });
  if (need == std::end(needs)) return;
  const std::string ly = "layer " + num(l) + ", ";
  const std::string why = std::string(need->soil) + " (soil code " + num(need->ksoil) + ") needs a " +
                          need->name + " above 0 at the top and the bottom of the layer";
  const int nrow = L.NPROWIN(l);
  const int npar = L.NPARIN(l);
  if (nrow < 2 || npar < need->par) {
    const bool rows = nrow < 2;
    in.refuse_earlier(
        10, count_line, ly + "group 10.4", rows ? 1 : 2, rows ? "NPROWIN" : "NPARIN",
        (rows ? std::string("2 parameter rows: ") : "at least " + num(need->par) + " parameters: ") + why,
        num(rows ? nrow : npar));
  }
  for (int j = 1; j <= 2; ++j) {
    const double v = L.SOILPAR(l, j, need->par);
    if (v > 0.0) continue;
    in.refuse_earlier(10, row_lines[static_cast<std::size_t>(j)], ly + "row " + num(j) + ", group 10.5",
                      need->par, need->name, "a value above 0: " + why, show_real(v));
  }
}

void read_soil_layers(InputReader& in) {
  in.section(10, "soil layers");
  auto& L = SOILINP;
  const int n = read_count(in, "group 10.1", "NLAYIN", L.NLAYIN, MAXLAYIN, "soil layers");
  for (int l = 1; l <= n; ++l) {
    const std::string ly = "layer " + num(l) + ", ";
    int layno = 0;
    in.read(ly + "group 10.2", {layno, L.KSOILIN(l)}, 1, {"layer number", "KSOILIN"});
    INPLINES.LAYERLINE[static_cast<std::size_t>(l)] = in.last_line();
    // The soil code selects the p-y criterion; outside 1..14 there is none.
    in.range(ly + "group 10.2", 2, "KSOILIN", L.KSOILIN(l), 1, 14);
    // Soil code 5 takes its curves from section 12, which only KUSERPY = 1
    // reads: without it the layer has no p-y curve at all.
    if (L.KSOILIN(l) == 5 && ANLFLAGS.KUSERPY != 1)
      in.refuse(ly + "group 10.2", 2, "KSOILIN",
                "a soil code other than 5 (p-y curves given by the user) when the control line gives no user "
                "p-y curves (KUSERPY = " +
                    num(ANLFLAGS.KUSERPY) + ")",
                "5");
    in.read(ly + "group 10.3", {L.XTIN(l), L.XBIN(l)}, 1, {"XTIN", "XBIN"});
    INPLINES.LAYLINE[static_cast<std::size_t>(l)] = in.last_line();
    // The profile is one depth column, layer after layer: a layer must have
    // a thickness and must not reach above the bottom of the layer before
    // (a gap between layers is soil without resistance, and allowed).
    if (!(L.XBIN(l) > L.XTIN(l)))
      in.refuse(ly + "group 10.3", 2, "XBIN", "a layer bottom below its top (" + show_real(L.XTIN(l)) + ")",
                show_real(L.XBIN(l)));
    if (l > 1 && L.XTIN(l) < L.XBIN(l - 1))
      in.refuse(
          ly + "group 10.3", 1, "XTIN",
          "a layer top at or below the bottom of layer " + num(l - 1) + " (" + show_real(L.XBIN(l - 1)) + ")",
          show_real(L.XTIN(l)));
    int nrow = L.NPROWIN(l);
    int npar = L.NPARIN(l);
    in.read(ly + "group 10.4", {nrow, npar}, 1, {"NPROWIN", "NPARIN"});
    const long count_line = in.last_line();
    in.count(ly + "group 10.4", 1, "NPROWIN", nrow, MAXPROWIN, "parameter rows in a layer");
    in.count(ly + "group 10.4", 2, "NPARIN", npar, MAXPARIN, "parameters in a row");
    L.NPROWIN(l) = nrow;
    L.NPARIN(l) = npar;
    std::array<long, 3> row_lines{};
    for (int j = 1; j <= nrow; ++j) {
      const std::string g = ly + "row " + num(j) + ", group 10.5";
      read_run<double>(in, g, npar < 0 ? 0 : npar, [&](int k) -> double& { return L.SOILPAR(l, j, k); });
      check_soil_parameters(in, g, npar, [&](int k) { return L.SOILPAR(l, j, k); });
      if (j <= 2) row_lines[static_cast<std::size_t>(j)] = in.last_line();
    }
    INPLINES.SOILROWLINE[static_cast<std::size_t>(l)] = row_lines;
    check_criterion_values(in, l, count_line, row_lines);
  }
}

}  // namespace

// READINP: see readinp.hpp. Steps in order.
void READINP(int& code) {
  // 1. The file list at the head of the reports.
  write_file_list();

  // 2. The run heading, before the first line of the input is read.
  DATEHDR();

  // 3. Constants and defaults.
  TITLES.ENDMARK.assign("END ");
  auto& S = GRPSCAL;
  S.PIVAL = sp(3.14159f);  // the arrangement step replaces it by the full pi
  S.EPS5 = 1.0e-5;
  S.EPS6 = 1.0e-6;
  S.EPS14 = 1.0e-14;
  {
    auto& A = PILEARR;
    for (int g = 1; g <= wrkext::PILE_ENTRIES; ++g) {
      A.PMULT(g) = 1.0;
      A.YMULT(g) = 1.0;
      A.PMULTZ(g) = 1.0;
      A.YMULTZ(g) = 1.0;
      A.PMULTIN(g) = 1.0;
      A.YMULTIN(g) = 1.0;
    }
  }

  InputReader in(INPFILE);

  // 4. Titles.
  TITLES.TITLE1.assign(in.text("title line 1", 80));
  TITLES.TITLE2.assign(in.text("title line 2", 80));
  {
    // "(/12X,20A4//)": the title as twenty 4-character words.
    const std::string_view t = TITLES.TITLE1.view();
    std::vector<seqio::Item> words;
    for (std::size_t k = 0; k < 80; k += 4) words.emplace_back(t.substr(k, 4));
    seqio::write(RUNLOG, "(/12X,20A4//)", words);
    seqio::write(RUNLOG, "(5X,'READING * TITLE AND VERSION')");
  }

  // 5. Section 1: the control line.
  read_control(in);

  // 6. The curve data file, in every run: unformatted when CURVUNF is non-zero.
  try {
    open_run_file(CURVDATA, CURVOPTS.CURVUNF != 0 ? seqio::Form::Unformatted : seqio::Form::Formatted);
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, e.what());
    return;
  }
  CURVOPTS.CURVREC = 19;

  // 7. Labels.
  const int ucode = S.IUNSYS == 1 ? 1 : (S.IUNSYS == 2 ? -1 : 0);
  UNITLAB(ucode, ANLFLAGS.IFORCEK);
  COLHEAD(ANLFLAGS.NDIM);

  // 8. Each load case sets its own value before it is echoed or analysed.
  GRPDATA.KFSTIFF = 1;

  // 9. Sections 2 to 22.
  read_pilecap(in);
  read_load_cases(in);
  read_combinations(in);
  read_sets(in, 5, "distributed-load sets", SOILMOVE.NDLSETS, WRKARR.DLSETNPT, WRKARR.DLSETS, "NDLSETS",
            "distributed-load sets");
  read_sets(in, 6, "soil-movement sets", SOILMOVE.NSMSETS, WRKARR.SMSETNPT, WRKARR.SMSETS, "NSMSETS",
            "soil-movement sets");
  read_arrangement(in);
  read_properties(in);
  read_cross_sections(in);
  read_soil_layers(in);
  read_curve_sections(in);  // sections 11 to 22; sets NMOVE := 0 before its test of KMOVE

  // Indices that may name what a later section defines.
  in.check_deferred();
  // The piles against the soil profile, now that both are read.
  check_pile_tips_in_profile(in);

  // 10. Done.
  code = 0;
}

}  // namespace klova
