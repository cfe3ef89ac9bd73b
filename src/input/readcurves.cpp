// readcurves.cpp - sections 11 to 22 of the input data file.
//
// Each section is read under its condition of the section table, every
// count first: it is checked against the capacity of its storage before any
// item it bounds is stored, and a count of 0 or less skips its loop. A group
// is read into locals first where it holds a count, so a slash that ends it
// early keeps the stored values, as it does for every other group.
#include "input/readcurves.hpp"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Divisions of the pile length in the curve data file, at most.
constexpr int MAXCURVNDIV = 1000;

// --- what sections 1 to 10 left ------------------------------------------

bool space() { return ANLFLAGS.NDIM == 3; }

// Rows of the arrangement table that NDIM selects (the piles 1..NGROUP).
int arrangement_rows() { return space() ? GRPSCAL.NROWS3D : GRPSCAL.NROWS2D; }

// Cross section c (1..NCROSS) is nonlinear with moment-curvature sets of its
// own: every nonlinear type but 10 (user-defined EI, which names user sets).
bool has_own_sets(int c) { return PROPIN.XSNONLIN(c) != 0 && PROPIN.XSNLTYPE(c) != 10; }

// Moment-curvature sets the nonlinear cross sections take: one per section,
// two in the space analysis (about z and about y).
int cross_section_sets() {
  int n = 0;
  for (int c = 1; c <= PROPIN.NCROSS; ++c)
    if (has_own_sets(c)) n += space() ? 2 : 1;
  return n;
}

// --- group labels --------------------------------------------------------

std::string num(int i) { return std::to_string(i); }

// A real as a message shows it (shortest of fixed and exponent form).
std::string real(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

const char* axis_name(int a) { return a == 1 ? "about z" : "about y"; }

// Reads one group of a single integer count into `slot` (a slash keeps it),
// refusing a value above `capacity` before it is stored.
int read_count(InputReader& in, const std::string& group, std::string_view name, int& slot,
               int capacity, std::string_view things) {
  int n = slot;
  in.read(group, {n}, 1, {name});
  in.count(group, 0, name, n, capacity, things);  // one item: no item number
  slot = n;
  return n;
}

// Reads a group of two integers, a number that is stored and not used and a
// count, into `numslot` and `countslot`; the count is checked first.
int read_numbered_count(InputReader& in, const std::string& group, std::string_view numname,
                        int& numslot, std::string_view countname, int& countslot, int capacity,
                        std::string_view things) {
  int no = numslot;
  int n = countslot;
  in.read(group, {no, n}, 1, {numname, countname});
  in.count(group, 2, countname, n, capacity, things);
  numslot = no;
  countslot = n;
  return n;
}

// --- section 11: printed p-y curve requests (PRNTPY = 1) -------------------

void read_pyrequests(InputReader& in) {
  in.section(11, "printed p-y curve requests");
  auto& R = PYREQUEST;
  const int n = read_count(in, "group 11.1", "NPYREQ", R.NPYREQ, MAXPYREQ, "printed p-y curve requests");
  for (int q = 1; q <= n; ++q) {
    const std::string req = "request " + num(q) + ", ";
    in.read(req + "group 11.2", {R.PYRQPILE(q), R.PYRQDEPTH(q)}, 1, {"PYRQPILE", "PYRQDEPTH"});
    in.defer_index(req + "group 11.2", 1, "PYRQPILE", R.PYRQPILE(q), 1, arrangement_rows,
                   "an arrangement row (section 7)");
    const int npt = read_count(in, req + "group 11.3", "PYRQNPT", R.PYRQNPT(q), MAXPYRQPT,
                               "deflections of a printed curve");
    if (npt > 0) {
      std::vector<seqio::ReadItem> items;
      for (int k = 1; k <= npt; ++k) items.emplace_back(R.PYRQY(q, k));
      in.read(req + "group 11.4", items, 1, std::span<const std::string_view>{});
    }
  }
}

// --- section 12: user p-y curves (KUSERPY = 1) ------------------------------

void read_userpy(InputReader& in) {
  in.section(12, "user p-y curves");
  auto& P = PYCURVIN;
  const int nset = read_count(in, "group 12.1", "NPYSETS", P.NPYSETS, MAXPYSETS, "user p-y curve sets");
  for (int s = 1; s <= nset; ++s) {
    const std::string set = "set " + num(s);
    const int ncurv = read_numbered_count(in, set + ", group 12.2", "set number", P.PYISETNO(s),
                                          "PYINCURV", P.PYINCURV(s), MAXPYCURV, "curves in a p-y set");
    // The springs of a node are interpolated between the two curves that
    // bracket its depth, and between the points that bracket its
    // deflection: a set needs two curves in increasing depth, a curve a
    // point and its deflections in increasing order.
    if (ncurv < 2)
      in.refuse(set + ", group 12.2", 2, "PYINCURV", "at least 2 curves in a p-y set", num(ncurv));
    for (int c = 1; c <= ncurv; ++c) {
      const std::string cur = set + ", curve " + num(c) + ", ";
      in.read(cur + "group 12.3", {P.PYIDEPTH(s, c)}, 1, {"PYIDEPTH"});
      if (c > 1 && !(P.PYIDEPTH(s, c) > P.PYIDEPTH(s, c - 1)))
        in.refuse(cur + "group 12.3", 1, "PYIDEPTH",
                  "a depth greater than that of curve " + num(c - 1) + " (" + real(P.PYIDEPTH(s, c - 1)) + ")",
                  real(P.PYIDEPTH(s, c)));
      const int npts = read_count(in, cur + "group 12.4", "PYINPTS", P.PYINPTS(s, c), MAXPYPTS,
                                  "points in a p-y curve");
      if (npts < 1) in.refuse(cur + "group 12.4", 1, "PYINPTS", "at least 1 point in a p-y curve", num(npts));
      for (int p = 1; p <= npts; ++p) {
        const std::string pt = cur + "point " + num(p) + ", group 12.5";
        in.read(pt, {P.PYIP(s, c, p), P.PYIY(s, c, p)}, 1, {"PYIP", "PYIY"});
        if (p > 1 && !(P.PYIY(s, c, p) > P.PYIY(s, c, p - 1)))
          in.refuse(pt, 2, "PYIY",
                    "a deflection greater than that of point " + num(p - 1) + " (" + real(P.PYIY(s, c, p - 1)) + ")",
                    real(P.PYIY(s, c, p)));
      }
    }
  }
}

// --- sections 13 and 14: curve-generation lists ------------------------------

void read_genlist(InputReader& in, int section, std::string_view title, std::string_view cname,
                  int& count, const WrkArr<int, 1>& list, std::string_view lname) {
  in.section(section, title);
  const std::string g1 = "group " + num(section) + ".1";
  const int n = read_count(in, g1, cname, count, MAXGENLIST, "entries in a curve-generation list");
  for (int k = 1; k <= n; ++k) {
    const std::string g = "entry " + num(k) + ", group " + num(section) + ".2";
    in.read(g, {list(k)}, 1, {lname});
    in.defer_index(g, 0, lname, list(k), 1, arrangement_rows, "an arrangement row (section 7)");
  }
}

// --- sections 15 and 16: user axial and torque curves ------------------------

// One table of user curves: count, per curve a numbered point count, per
// point two reals (first, second).
template <class Table>
void read_usercurves(InputReader& in, int section, std::string_view title, std::string_view cname,
                     int& count, Table& no, Table& npts, auto& first, std::string_view fname,
                     auto& second, std::string_view sname) {
  in.section(section, title);
  const std::string sec = num(section);
  const int n = read_count(in, "group " + sec + ".1", cname, count, MAXUCURV, "user curves");
  for (int i = 1; i <= n; ++i) {
    const std::string cur = "curve " + num(i);
    const int np = read_numbered_count(in, cur + ", group " + sec + ".2", "curve number", no(i),
                                       "number of points", npts(i), MAXUCPTS, "points in a curve");
    for (int j = 1; j <= np; ++j)
      in.read(cur + ", point " + num(j) + ", group " + sec + ".3", {first(i, j), second(i, j)}, 1,
              {fname, sname});
  }
}

// --- section 17: user moment-curvature sets --------------------------------

// The rigidity is interpolated along a curve by its curvature, from the
// negative end (or the origin) outward: point p (item 2 of `group`) must lie
// beyond point p - 1. A curvature that goes back, or stays, would make the
// curve double back or divide by a zero step.
void curvature_after(InputReader& in, const std::string& group, int p, double curv, double previous) {
  if (curv > previous) return;
  in.refuse(group, 2, "curvature", "a curvature greater than that of point " + num(p - 1) + " (" + real(previous) + ")",
            real(curv));
}

void read_usermc(InputReader& in) {
  in.section(17, "user moment-curvature sets");
  auto& M = MCURVIN;
  // The user sets and the sets of the nonlinear cross sections (section 9)
  // share the 150 slots of the moment-curvature tables.
  int n = M.NMCUSER;
  in.read("group 17.1", {n}, 1, {"NMCUSER"});
  const int xsets = cross_section_sets();
  if (n > 0 && n + xsets > MAXMCSETS) {
    in.refuse("group 17.1", 0, "NMCUSER",
              "at most " + num(MAXMCSETS) + " moment-curvature sets in all (the nonlinear cross sections take " +
                  num(xsets) + ")",
              num(n));
  }
  if (n <= 0 && xsets > MAXMCSETS) {
    in.refuse("group 17.1", 0, "NMCUSER",
              "at most " + num(MAXMCSETS) + " moment-curvature sets in all, but the nonlinear cross sections of section 9 take " +
                  num(xsets),
              num(n));
  }
  M.NMCUSER = n;
  for (int s = 1; s <= n; ++s) {
    const std::string set = "set " + num(s);
    const int ncurv = read_numbered_count(in, set + ", group 17.2", "set number", M.MCUSETNO(s),
                                          "number of curves", M.MCUNCURV(s), MAXMCCURV,
                                          "curves in a moment-curvature set");
    for (int c = 1; c <= ncurv; ++c) {
      const std::string cur = set + ", curve " + num(c) + ", ";
      in.read(cur + "group 17.3", {M.MCUAXLD(s, c)}, 1, {"axial load"});
      int unused = 0;
      const int npts = read_numbered_count(in, cur + "group 17.4", "unused", unused, "number of points",
                                           M.MCUNPTS(s, c), MAXMCPTS, "points in a moment-curvature curve");
      for (int p = 1; p <= npts; ++p) {
        const std::string g = cur + "point " + num(p) + ", group 17.5";
        in.read(g, {M.MCUMOM(s, c, p), M.MCUCURV(s, c, p)}, 1, {"moment", "curvature"});
        if (p > 1) curvature_after(in, g, p, M.MCUCURV(s, c, p), M.MCUCURV(s, c, p - 1));
      }
    }
  }
}

// --- sections 18 and 19: curves of the nonlinear cross sections --------------

// Cross section i takes the bilinear form of its curves from its second
// point lists (section 9 bilinear flag 1, a set of its own).
bool bilinear_item(int i) { return has_own_sets(i) && PROPIN.XSBILIN(i) == 1; }

// The echo builds the bilinear form of curve c of item i about axis a from
// its second list: the item is bilinear and section 18 has that curve.
bool bilinear_curve(int i, int a, int c) {
  return bilinear_item(i) && i <= MCURVIN.NMCXS1 && c <= MCURVIN.MCXNCURV(i, a);
}

// A yield-point index names a point of the curve's second list, whose count
// (group g) follows it: checked after the whole file is read.
void defer_yield_index(InputReader& in, const std::string& group, std::string_view name, int value, int i,
                       int a, int c) {
  in.defer_index(group, 0, name, value, 1, [i, a, c] { return MCURVIN.BLXNPTS(i, a, c); },
                 "a point of the curve's second list (group g)");
}

// One item list (one axis of one item) of section 18 (second = false) or 19
// (second = true). Groups a to h of the section's table.
void read_mclist(InputReader& in, int i, int a, bool second) {
  auto& M = MCURVIN;
  // Groups d and f belong to non-symmetric sections: KNONSYM 1 only, any
  // other value acts as 0.
  const bool nonsym = GRPDATA.KNONSYM == 1;
  const std::string it = "item " + num(i) + " " + axis_name(a);
  int& ncslot = second ? M.BLXNCURV(i, a) : M.MCXNCURV(i, a);
  int unused = 0;
  const int nc = read_numbered_count(in, it + ", group a", "unused", unused, "number of curves", ncslot,
                                     MAXMCCURV, "curves in a moment-curvature list");
  for (int c = 1; c <= nc; ++c) {
    const std::string cur = it + ", curve " + num(c) + ", ";
    double skip = 0.0;
    if (second)
      in.read(cur + "group b", {skip}, 1, {"unused"});
    else
      in.read(cur + "group b", {M.MCXAXLD(i, a, c)}, 1, {"axial load"});
    in.read(cur + "group c", {skip}, 1, {"unused"});
    if (nonsym) in.read(cur + "group d", {skip}, 1, {"unused"});
    if (second) {
      in.read(cur + "group e", {M.BLXIY1(i, a, c)}, 1, {"first yield-point index"});
      if (bilinear_curve(i, a, c))
        defer_yield_index(in, cur + "group e", "first yield-point index", M.BLXIY1(i, a, c), i, a, c);
      // Only the non-symmetric bilinear form takes a second yield point.
      if (nonsym) {
        in.read(cur + "group f", {M.BLXIY2(i, a, c)}, 1, {"second yield-point index"});
        if (bilinear_curve(i, a, c))
          defer_yield_index(in, cur + "group f", "second yield-point index", M.BLXIY2(i, a, c), i, a, c);
      }
    }
    int& npslot = second ? M.BLXNPTS(i, a, c) : M.MCXNPTS(i, a, c);
    int unused2 = 0;
    const int np = read_numbered_count(in, cur + "group g", "unused", unused2, "number of points", npslot,
                                       MAXMCPTS, "points in a moment-curvature curve");
    for (int p = 1; p <= np; ++p) {
      const std::string g = cur + "point " + num(p) + ", group h";
      double& curv = second ? M.BLXCURV(i, a, c, p) : M.MCXCURV(i, a, c, p);
      in.read(g, {second ? M.BLXMOM(i, a, c, p) : M.MCXMOM(i, a, c, p), curv}, 1, {"moment", "curvature"});
      if (p > 1) curvature_after(in, g, p, curv, second ? M.BLXCURV(i, a, c, p - 1) : M.MCXCURV(i, a, c, p - 1));
    }
  }
}

void read_nonlinear_curves(InputReader& in, int section) {
  const bool second = section == 19;
  in.section(section, second ? "second curve group of the nonlinear cross sections"
                             : "moment-curvature curves of the nonlinear cross sections");
  auto& M = MCURVIN;
  // Item i belongs to cross section i: no more items than cross sections.
  const int n = read_count(in, "item count", second ? "N19" : "N18", second ? M.NMCXS2 : M.NMCXS1,
                           PROPIN.NCROSS, "items (one per cross section of section 9)");
  const int naxes = space() ? 2 : 1;
  for (int i = 1; i <= n; ++i) {
    for (int a = 1; a <= naxes; ++a) read_mclist(in, i, a, second);
    if (second && !space()) M.BLXNCURV(i, 2) = 0;
  }
  if (!second) return;

  // The bilinear form of a cross section takes, for each curve of section
  // 18, points of the curve's second list: the lists must be there.
  for (int i = 1; i <= M.NMCXS1; ++i) {
    if (!bilinear_item(i)) continue;
    for (int a = 1; a <= naxes; ++a) {
      const int need = M.MCXNCURV(i, a);
      if (need <= 0) continue;
      const int have = i <= M.NMCXS2 ? M.BLXNCURV(i, a) : 0;
      if (have < need)
        in.refuse("item " + num(i) + " " + axis_name(a), 0, {},
                  "second point lists for the " + num(need) + " curves of section 18 (cross section " + num(i) +
                      " is bilinear)",
                  num(have));
    }
  }
}

// --- section 20: p-y modification factors (PYMODFLAG = 1) -------------------

void read_pymod(InputReader& in) {
  in.section(20, "p-y modification factors");
  auto& T = PYMODTAB;
  const int nset = read_count(in, "group 20.1", "NPYMOD", T.NPYMOD, MAXPYMOD, "p-y modification factor sets");
  for (int s = 1; s <= nset; ++s) {
    const std::string set = "set " + num(s);
    const int np = read_numbered_count(in, set + ", group 20.2", "set number", T.PYMSETNO(s), "PYMNPTS",
                                       T.PYMNPTS(s), MAXPYMPTS, "points in a modification factor set");
    for (int j = 1; j <= np; ++j) {
      const std::string g = set + ", point " + num(j) + ", group 20.3";
      in.read(g, {T.PYMDEPTH(s, j), T.PYMPFAC(s, j), T.PYMYFAC(s, j)}, 1, {"PYMDEPTH", "PYMPFAC", "PYMYFAC"});
      // The factors are interpolated between depths taken from the top down;
      // a factor scales a resistance or a deflection and is never negative.
      if (j > 1) in.depth_after(g, 1, "PYMDEPTH", T.PYMDEPTH(s, j), T.PYMDEPTH(s, j - 1));
      in.non_negative(g, 2, "PYMPFAC", T.PYMPFAC(s, j));
      in.non_negative(g, 3, "PYMYFAC", T.PYMYFAC(s, j));
    }
  }
}

// --- section 21: soil-movement profile (KMOVE = 1) --------------------------

void read_soilmove(InputReader& in) {
  in.section(21, "soil-movement profile");
  auto& S = SOILMOVE;
  // The profile has 28 slots, but the per-pile table filled from it holds 25.
  const int n = read_count(in, "group 21.1", "NMOVE", S.NMOVE, MAXMOVE, "soil-movement points");
  for (int k = 1; k <= n; ++k) {
    const std::string g = "point " + num(k) + ", group 21.2";
    in.read(g, {S.SMVDEPTH(k), S.SMVY(k), S.SMVZ(k)}, 1, {"SMVDEPTH", "SMVY", "SMVZ"});
    // The nodes sample the profile between depths taken from the top down.
    if (k > 1) in.depth_after(g, 1, "SMVDEPTH", S.SMVDEPTH(k), S.SMVDEPTH(k - 1));
  }
  // The kept copy is the profile as read for the whole run; the case copy is
  // rescaled per load case from it.
  for (int k = 1; k <= n; ++k) {
    S.SMVYCASE(k) = S.SMVY(k);
    S.SMVZCASE(k) = S.SMVZ(k);
    S.SMVYKEEP(k) = S.SMVY(k);
    S.SMVZKEEP(k) = S.SMVZ(k);
  }
}

// --- section 22: curve data file selection (CURVFILE = 1) -------------------

void read_curvopts(InputReader& in) {
  in.section(22, "curve data file selection");
  auto& O = CURVOPTS;
  in.read("group 22.1", {O.CURVNDIV, O.CURVKPY, O.CURVKLST2}, 1, {"CURVNDIV", "CURVKPY", "CURVKLST2"});
  // The curve data file divides each pile into CURVNDIV equal parts and
  // writes a profile record and a curve of up to 49 points for each: the
  // bound keeps one number from filling the disk (about 2.5 MB a pile at
  // the bound, five times finer than the finest node spacing).
  if (O.CURVNDIV < 1 || O.CURVNDIV > MAXCURVNDIV)
    in.refuse("group 22.1", 1, "CURVNDIV",
              "1 to " + num(MAXCURVNDIV) + " divisions of the pile length", num(O.CURVNDIV));
  if (O.CURVKPY == 1) {
    const int n = read_count(in, "group 22.2", "CURVNPY", O.CURVNPY, MAXCURVLST, "deflections in a list");
    for (int k = 1; k <= n; ++k) in.read("entry " + num(k) + ", group 22.3", {O.CURVYLIST(k)}, 1, {"CURVYLIST"});
  }
  if (O.CURVKLST2 == 1) {
    auto& R = PYREQUEST;
    const int n = read_count(in, "group 22.4", "CURVNLST2", R.CURVNLST2, MAXCURVLST, "deflections in a list");
    for (int k = 1; k <= n; ++k) in.read("entry " + num(k) + ", group 22.5", {R.CURVLIST2(k)}, 1, {"CURVLIST2"});
  }
}

}  // namespace

// Sections 11 to 22 in the order of the section table, each under its
// condition; see readcurves.hpp.
void read_curve_sections(InputReader& in) {
  if (RUNOPTS.PRNTPY == 1) read_pyrequests(in);
  if (ANLFLAGS.KUSERPY == 1) read_userpy(in);
  read_genlist(in, 13, "axial-curve generation list", "NAXGLIST", AXTABLES.NAXGLIST, PILEARR.AXGENLIST,
               "AXGENLIST");
  if (space())
    read_genlist(in, 14, "torque-curve generation list", "NTQGLIST", TQTABLES.NTQGLIST, PILEARR.TQGENLIST,
                 "TQGENLIST");
  if (RUNOPTS.KUSERAX == 1) {
    auto& A = AXTABLES;
    read_usercurves(in, 15, "user axial load-displacement curves", "NAXUSER", A.NAXUSER, A.AXUNO, A.AXUNPTS,
                    A.AXULOAD, "AXULOAD", A.AXUDISP, "AXUDISP");
  }
  if (ANLFLAGS.KUSERTQ == 1) {
    auto& T = TQTABLES;
    read_usercurves(in, 16, "user torque-rotation curves", "NTQUSER", T.NTQUSER, T.TQUNO, T.TQUNPTS, T.TQUTORQ,
                    "TQUTORQ", T.TQUROT, "TQUROT");
  }
  read_usermc(in);
  if (PROPIN.NCROSS > 0) {
    read_nonlinear_curves(in, 18);
    read_nonlinear_curves(in, 19);
  }
  if (PYMODTAB.PYMODFLAG == 1) read_pymod(in);
  // Without section 21 the run has no soil-movement profile.
  SOILMOVE.NMOVE = 0;
  if (SOILMOVE.KMOVE == 1) read_soilmove(in);
  if (CURVOPTS.CURVFILE == 1) read_curvopts(in);
}

}  // namespace klova
