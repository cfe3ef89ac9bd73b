// capresults.cpp - CAPDISP, CAPSTRES, CAPPILEOUT (see capresults.hpp).
#include "capplate/capresults.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "capplate/capsprings.hpp"
#include "capplate/element.hpp"
#include "capplate/plateunits.hpp"
#include "group/solvlines.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// Turns the accumulated plate displacements into the printed results: nodal tables, resultants at
// Gauss points and nodes, and pile-head motions and forces. Problem sizes and the step counters
// come from CAPCTRL, and the element matrices pass through the shared PLATEWK arrays, which
// CAPSTRES overwrites record by record. CAPPILEOUT prepares the warning counters and scratch file,
// then has write_plate_head_table evaluate and print the heads. The pile calls depend on run flags
// in ANLFLAGS, so the order in which these are set matters.
constexpr const char* STRESS_HEAD =
    "(/' ','G,P.',2X,'X-COORD.',2X,'Y-COORD.',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,"
    "'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')";
constexpr const char* EXTREME_HEAD =
    "(' ','    ',2X,'        ',2X,'        ',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,"
    "'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')";

// The first index of v is the component and the second the node, both counted from 1, so the view
// needs rows 1 to 6 for each of the NPOIN nodes.
void node_table(const PLATESTORE_t::View<double, 2>& v) {
  for (int i = 1; i <= CAPCTRL.NPOIN; ++i)
    write(PLATELIST, "(I10,6E14.6)", {i, v(1, i), v(2, i), v(3, i), v(4, i), v(5, i), v(6, i)});
}

// Slot 0 of each array is unused. Label, blanks and margin take 10 + 6 + 9 = 25 columns, the same
// as I5,2F10.4 in the Gauss point lines, so the extreme stresses stand under the same columns.
void extreme_table(const char* title, const double (&s)[9], const int (&el)[9], const int (&ip)[9]) {
  write(PLATELIST, title);
  write(PLATELIST, EXTREME_HEAD);
  write(PLATELIST, "(10X,A6,9X,8E13.5)", {"STRESS", s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]});
  write(PLATELIST, "(10X,A6,9X,I6,7I12)", {"ELEM. ", el[1], el[2], el[3], el[4], el[5], el[6], el[7], el[8]});
  write(PLATELIST, "(10X,A6,9X,I6,7I12)", {"IP    ", ip[1], ip[2], ip[3], ip[4], ip[5], ip[6], ip[7], ip[8]});
}

}  // namespace

void CAPDISP(const PLATESTORE_t::View<double, 2>& ASDIS, const PLATESTORE_t::View<double, 2>& GLVEC,
             const PLATESTORE_t::View<int, 1>&, const PLATESTORE_t::View<int, 2>&) {
  const auto& c = CAPCTRL;
  write(PLATELIST, "('   STEP =',I5,'   TIME =',F10.4)", {c.ISTEP, c.TCUR});
  write(PLATELIST, "(/' ',5X,'DISPLACEMENTS')");
  write(PLATELIST,
        "(/' ',5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,'Z-ROT')");
  node_table(ASDIS);
  write(PLATELIST, "(/' ',5X,'REACTIONS')");
  write(
      PLATELIST,
      "(/' ',5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,'YZ-MOMENT',5X,'Z-MOMENT')");
  node_table(GLVEC);
}

void CAPSTRES(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& ASDIS,
              const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<int, 1>& NODLAB,
              const PLATESTORE_t::View<int, 1>& ELMLAB, const PLATESTORE_t::View<double, 2>& NODSTR,
              const PLATESTORE_t::View<double, 1>& NODCNT, int& code) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const int n = c.NNODE, ng2 = c.NGAUS * c.NGAUS;
  write(PLATELIST, "(/10X,'STRESSES'/)");
  write(PLATELIST, STRESS_HEAD);
  // The sums below build up across elements, so they must start from zero at each call.
  for (int p = 1; p <= c.NPOIN; ++p) {
    NODCNT(p) = 0.0;
    for (int m = 1; m <= 8; ++m) NODSTR(m, p) = 0.0;
  }
  double smax[9] = {}, smin[9] = {};
  int emax[9] = {}, emin[9] = {}, kmax[9] = {}, kmin[9] = {};
  // Records are read in sequence and are not checked for an element number: the e-th record is
  // taken as element e, so no element may be skipped here.
  for (int e = 1; e <= c.NELEM; ++e) {
    try {
      seqio::RecordReader r(seqio::read_record(PLATEELEM));
      // Each array is filled in storage order to its full size, whatever NNODE is. The record must
      // therefore hold DBPG, DBMG and GPCOD in this order and at these sizes.
      for (std::size_t k = 0; k < W.DBPG.size(); ++k) W.DBPG.data()[k] = r.f64();
      for (std::size_t k = 0; k < W.DBMG.size(); ++k) W.DBMG.data()[k] = r.f64();
      for (std::size_t k = 0; k < W.GPCOD.size(); ++k) W.GPCOD.data()[k] = r.f64();
    } catch (const seqio::IoError& x) {
      // A scratch file the run wrote itself: a run-file error, not the input's.
      refuse_run(code, CODE_RUN_FILE_ERROR,
                 "plate element stress record " + std::to_string(e) + " cannot be read: " + x.what());
      // At this point NODSTR still holds weighted sums, not averages, and nothing of this step has
      // gone to PLATESTEP.
      return;
    }
    write(PLATELIST, "(/5X,'ELEMENT NO.=',I5)", {ELMLAB(e)});
    for (int k = 1; k <= ng2; ++k) {
      double s[9] = {};
      // Membrane part: two columns per node, multiplied by displacement components 1 and 2. For
      // local node 3 and j = 2 the column is 2 * 2 + 2 = 6.
      for (int m = 1; m <= 3; ++m)
        for (int a = 1; a <= n; ++a) {
          const int node = std::abs(ELNOD(a, e));
          for (int j = 1; j <= 2; ++j) s[m] += W.DBMG(m, 2 * (a - 1) + j, k) * ASDIS(j, node);
        }
      // Bending and shear part, stored in s[4] to s[8]: three columns per node, multiplied by
      // components 3 to 5. For local node 3 and j = 2 the column is 3 * 2 + 2 = 8 and the
      // displacement is component 4. Component 6 enters no resultant.
      for (int m = 1; m <= 5; ++m)
        for (int a = 1; a <= n; ++a) {
          const int node = std::abs(ELNOD(a, e));
          for (int j = 1; j <= 3; ++j) s[3 + m] += W.DBPG(m, 3 * (a - 1) + j, k) * ASDIS(2 + j, node);
        }
      write(PLATELIST, "(I5,2F10.4,8E13.5)",
            {k, W.GPCOD(1, k), W.GPCOD(2, k), s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]});
      // Extremes: the first occurrence is kept.
      for (int m = 1; m <= 8; ++m) {
        // The first point seeds both extremes. Starting from the zeros instead would report a
        // maximum of 0 for a resultant that is negative everywhere.
        if (e == 1 && k == 1) {
          smax[m] = smin[m] = s[m];
          emax[m] = emin[m] = ELMLAB(1);
          kmax[m] = kmin[m] = 1;
          continue;
        }
        if (s[m] > smax[m]) smax[m] = s[m], emax[m] = ELMLAB(e), kmax[m] = k;
        if (s[m] < smin[m]) smin[m] = s[m], emin[m] = ELMLAB(e), kmin[m] = k;
      }
      // Averages at the element's nodes: the nearer Gauss points weigh more.
      for (int a = 1; a <= n; ++a) {
        const int node = std::abs(ELNOD(a, e));
        const double dx = XYNOD(1, node) - W.GPCOD(1, k), dy = XYNOD(2, node) - W.GPCOD(2, k);
        const double w = 1.0 / (dx * dx + dy * dy);
        // Only the weighted sum is kept here; the division waits until all elements have
        // contributed. Points at distances 0.5 and 1 with values 10 and 20 get weights 4 and 1,
        // giving (40 + 20) / 5 = 12.
        for (int m = 1; m <= 8; ++m) NODSTR(m, node) += w * s[m];
        NODCNT(node) += w;
      }
    }
  }
  extreme_table("(/10X,'MAXIMUM STRESSES'/)", smax, emax, kmax);
  extreme_table("(/10X,'MINIMUM STRESSES'/)", smin, emin, kmin);

  // Written once, ahead of the first step's block. The 14 is the number of names in the next line,
  // six displacements and eight resultants, and must change with them and with the node lines
  // below.
  if (c.ISTEP == 1) {
    write(PLATESTEP, "('STEP_DATA')");
    write(PLATESTEP, "('14')");
    write(PLATESTEP, "('UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ')");
  }
  write(PLATESTEP, "('STEP',I8)", {c.ISTEP});
  for (int p = 1; p <= c.NPOIN; ++p) {
    // Replaces the sums by averages in place, so the caller gets averages back. The test avoids 0
    // / 0 at a node that no element holds.
    for (int m = 1; m <= 8; ++m) NODSTR(m, p) = NODCNT(p) > 0.0 ? NODSTR(m, p) / NODCNT(p) : 0.0;
    write(PLATESTEP, "(I5,15E12.4)",
          {NODLAB(p), ASDIS(1, p), ASDIS(2, p), ASDIS(3, p), ASDIS(4, p), ASDIS(5, p), ASDIS(6, p),
           NODSTR(1, p), NODSTR(2, p), NODSTR(3, p), NODSTR(4, p), NODSTR(5, p), NODSTR(6, p), NODSTR(7, p),
           NODSTR(8, p)});
  }
}

// All heads are evaluated before anything is printed, so a failing head leaves no partial table on
// the unit.
void write_plate_head_table(const PLATESTORE_t::View<double, 2>& XYNOD,
                            const PLATESTORE_t::View<double, 2>& ASDIS,
                            const PLATESTORE_t::View<int, 1>& CTELM, const PLATESTORE_t::View<int, 2>& ELNOD,
                            const PLATESTORE_t::View<double, 2>& CTSTXY, const int& unit, const int& step,
                            const double& time, int& code, const bool warnings) {
  const auto& c = CAPCTRL;
  if (c.KPILE <= 0 || c.NCTSTI < 1) return;
  // One extra slot lets the pile number p index directly from 1.
  std::vector<Vec6> g(static_cast<std::size_t>(c.NCTSTI) + 1), f(g.size());
  for (int p = 1; p <= c.NCTSTI; ++p) {
    if (CTELM(p) < 1) continue;  // a head no element holds (the deck reader refuses it)
    Vec6 d, P;
    // The null pointer stands where add_element_springs passes the step increment, so here the
    // motion comes from ASDIS alone. Only g, in group axes and carried to the head by its offset,
    // is used further; d is discarded.
    if (!point_displacement(CTELM(p), CTSTXY(1, p), CTSTXY(2, p), XYNOD, ELNOD, ASDIS, nullptr, d, g[p], code,
                            head_offset(p)))
      return;
    int pcode = 0;
    // Must come before the next line, because it sets KWARNREC back to 0.
    plate_pile_state();
    ANLFLAGS.KWARNREC = warnings ? 1 : 0;
    plate_pile_calls().head(p, P, g[p], pcode);
    // Cleared before pcode is tested, so a failing pile does not leave warning records switched
    // on.
    ANLFLAGS.KWARNREC = 0;
    if (pcode != 0) {
      code = pcode;
      return;
    }
    for (int i = 1; i <= 6; ++i) f[p](i) = -CVOFORCE(P(i));  // the force on the pile, as the cap tables give it
  }
  const auto& U = ULABELS;
  write(unit, "(/,5X,'* PILE-HEAD DISPLACEMENTS AND FORCES OF THE PLATE CAP, GLOBAL AXES *',/,5X,'STEP =',I5,"
        "'   TIME =',F10.4)", {step, time});
  write(unit,
        "(/,5X,'  PILE',3X,'    DISP. X,',A2,1X,'    DISP. Y,',A2,1X,'    DISP. Z,',A2,1X,'    ROT. X,',A3,1X,"
        "'    ROT. Y,',A3,1X,'    ROT. Z,',A3)",
        {U.ULLEN2.view(), U.ULLEN2.view(), U.ULLEN2.view(), U.ULRAD.view(), U.ULRAD.view(), U.ULRAD.view()});
  // Heads skipped above are skipped here too; the rest keep their own pile number, so the printed
  // numbers can have gaps.
  for (int p = 1; p <= c.NCTSTI; ++p)
    if (CTELM(p) >= 1)
      write(unit, "(5X,I6,3X,6E15.7)", {p, g[p](1), g[p](2), g[p](3), g[p](4), g[p](5), g[p](6)});
  const std::string_view fo = U.ULFOROUT3.view(), dash = U.ULDASH.view(), len = U.ULLEN2.view();
  // Each moment heading takes three labels, force unit, dash and length unit, where a force
  // heading takes one.
  write(unit,
        "(/,5X,'  PILE',3X,'    FOR. X,',A3,1X,'    FOR. Y,',A3,1X,'    FOR. Z,',A3,1X,'   MOM X,',A3,A1,A2,"
        "'   MOM Y,',A3,A1,A2,'   MOM Z,',A3,A1,A2)",
        {fo, fo, fo, fo, dash, len, fo, dash, len, fo, dash, len});
  for (int p = 1; p <= c.NCTSTI; ++p)
    if (CTELM(p) >= 1)
      write(unit, "(5X,I6,3X,6E15.7)", {p, f[p](1), f[p](2), f[p](3), f[p](4), f[p](5), f[p](6)});
}

void CAPPILEOUT(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& ASDIS,
                const PLATESTORE_t::View<int, 1>& CTELM, const PLATESTORE_t::View<int, 2>& ELNOD,
                const PLATESTORE_t::View<double, 2>& CTSTXY, int& code) {
  const auto& c = CAPCTRL;
  // Returning here also leaves the warning counters untouched and WARNSCR unopened when there are
  // no heads.
  if (c.KPILE <= 0 || c.NCTSTI < 1) return;
  seqio::write_list(PLATETRACE, {"ITER = ", c.ITER});
  for (int p = 1; p <= c.NCTSTI; ++p) {
    if (CTELM(p) < 1) continue;  // a head no element holds is not evaluated (the deck reader refuses it)
    Vec6 d, g;
    if (!point_displacement(CTELM(p), CTSTXY(1, p), CTSTXY(2, p), XYNOD, ELNOD, ASDIS, nullptr, d, g, code,
                            head_offset(p)))
      return;
    seqio::write_list(PLATETRACE, {p});
    seqio::write(PLATETRACE, "('DDD  ',7E13.5)", {d(1), d(2), d(3), d(4), d(5), d(6)});
    seqio::write(PLATETRACE, "('DD2  ',7E13.5)", {g(1), g(2), g(3), g(4), g(5), g(6)});
  }
  // The forces, the numbers the flexible cap is analysed for, in the results
  // report under its "TABLE I" heading: those of the last converged step.
  // Its head evaluations leave the piles' warning records of that state,
  // which follow the table as the rigid cap's end pass gives them.
  auto& AF = ANLFLAGS;
  // Reset before the table's head evaluations, so that counts from earlier pile runs are not
  // carried into the warnings of this state.
  AF.NWARNBRG = 0;
  AF.NWARNPUL = 0;
  AF.NWARNTOR = 0;
  if (!open_scratch(WARNSCR, code)) return;
  // ISTEP stands one past the last converged step at this point: with ISTEP = 6 the table is
  // titled step 5, at time TCONV.
  write_plate_head_table(XYNOD, ASDIS, CTELM, ELNOD, CTSTXY, RESFILE, c.ISTEP - 1, c.TCONV, code, true);
  // Closed before code is tested, so the scratch file does not stay open when a head evaluation
  // fails.
  seqio::close(WARNSCR);
  if (code != 0) return;
  (void)write_pile_warnings(code);
}

}  // namespace klova
