// ptoptabp.cpp - the pile-top summary tables of a pushover step (see
// ptoptabp.hpp).
#include "reports/ptoptabp.hpp"

#include <span>
#include <string_view>
#include <vector>

#include "model/filenames.hpp"
#include "model/reportline.hpp"
#include "model/units_table.hpp"
#include "reports/resscr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Extremes of one table, with the depth at each along-pile extreme.
struct PushExtremes {
  ExtVals vmin, vmax, dmin, dmax;
  ExtPos pmin, pmax;
  PushExtremes() {
    vmin.fill(0.0);
    vmax.fill(0.0);
    dmin.fill(0.0);
    dmax.fill(0.0);
    pmin.fill(1);
    pmax.fill(1);
  }
};

// The units of a line: SUMFILE always, RESFILE when the print option reaches
// `level`.
std::vector<int> units_at(int iprint, int level) {
  if (iprint >= level) return {SUMFILE, RESFILE};
  return {SUMFILE};
}

// Title and column heading of a pile-top table: the same lines on SUMFILE
// and, at print option 1 or more, on RESFILE.
void ptop_heading(int qty, std::string_view head, const std::vector<seqio::Item>& labels, int iprint) {
  for (int u : units_at(iprint, 1)) {
    seqio::write(u, qty == 1 ? "(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')"
                             : "(/,7X,'* PILE TOP REACTIONS, LOCAL *')");
    seqio::write(u, head, labels);
  }
}

// The extremes of the pile-axis record of table (2, qty): record 3 or 4 of
// every pile, n values each, read by `read`.
template <class Read>
PushExtremes ptop_extremes(int qty, int npile, int n, Read read) {
  PushExtremes ext;
  ExtVals vals;
  vals.fill(0.0);
  scan_result_records(npile, 2 + qty, 0, [&](int k, int /*rec*/) {
    int pile = 0;
    read(pile, std::span<double>(&vals(1), static_cast<std::size_t>(n)));
    MINMAXLOC(k, n, ext.pmin, ext.pmax, vals, ext.vmin, ext.vmax);
  });
  return ext;
}

// Table (3,1) or (3,2), the same in the plane and in space: the minima (qty
// 1) or maxima (2) along the piles of the selected columns over all piles,
// the pile of each and the depth of that pile's extreme.
void depth_table(int qty, int npile, const ColMask& sel, int iprint) {
  if (qty < 1 || qty > 2) return;
  const bool minimum = (qty == 1);
  const int ndim = 0;  // ROWLABEL does not read the dimension

  // 1. The column headings head both tables; they come with the minima.
  if (minimum) {
    ROWLABEL(ndim, ROWLAB_SUMPUSH, sel);
    if (iprint >= 2) ROWLABEL(ndim, ROWLAB_RESPUSH, sel);
  }

  // 2.-3. Per pile the value record (5 or 7), then its depth record (6 or 8).
  // Only the values decide the extremes; the depths ride along.
  PushExtremes ext;
  ExtVals vals, depths;
  vals.fill(0.0);
  depths.fill(0.0);
  FStr<5> label;
  const int valrec = minimum ? 5 : 7;
  int k_read = 0;
  scan_result_records(npile, valrec, valrec + 1, [&](int k, int rec) {
    if (rec == valrec) {
      int pile = 0;
      read_depth_value_record(RESSCR, pile, vals);
      k_read = k;
    } else {
      read_depth_axis_record(RESSCR, label, depths);
      MINMAXLOCP(k_read, NODEQTY, ext.pmin, ext.pmax, vals, ext.vmin, ext.vmax, depths, ext.dmin, ext.dmax);
    }
  });

  // 4.-5. The three summary lines, when there are piles to summarise (the
  // depth label is then the last pile's).
  if (npile < 1) return;
  const ExtVals& v = minimum ? ext.vmin : ext.vmax;
  const ExtVals& d = minimum ? ext.dmin : ext.dmax;
  const ExtPos& pos = minimum ? ext.pmin : ext.pmax;
  for (int u : units_at(iprint, 2)) {
    seqio::write(u, minimum ? "(10X,'Min.',\\)" : "(10X,'Max.',\\)");
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) WRREALG(u, 12, 4, v(c));
    WREOL(u);
    seqio::write(u, "(7X,'Pile N.  ',\\)");
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) {
        WRINT(u, 6, pos(c));
        WRBLANKS(u, 6);
      }
    WREOL(u);
    seqio::write(u, "(9X,A5,\\)", {label.view()});
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) WRREALG(u, 12, 4, d(c));
    WREOL(u);
  }
}

}  // namespace

void MINMAXLOCP(const int& k, const int& n, ExtPos& minpos, ExtPos& maxpos, const ExtVals& vals,
                ExtVals& vmin, ExtVals& vmax, const ExtVals& comp, ExtVals& cmin, ExtVals& cmax) {
  if (n < 1) return;
  if (k == 1) {
    for (int i = 1; i <= n; ++i) {
      minpos(i) = maxpos(i) = 1;
      vmin(i) = vmax(i) = vals(i);
      cmin(i) = cmax(i) = comp(i);
    }
  }
  // Strict comparisons: a tie keeps the earlier pile and its companion.
  for (int i = 1; i <= n; ++i) {
    if (vmin(i) > vals(i)) {
      vmin(i) = vals(i);
      minpos(i) = k;
      cmin(i) = comp(i);
    }
    if (vals(i) > vmax(i)) {
      vmax(i) = vals(i);
      maxpos(i) = k;
      cmax(i) = comp(i);
    }
  }
}

namespace {

// One pushover table of the plane (space false) or the space analysis.
void push_table(bool space, int sys, int qty, int npile, const ColMask& sel, int iprint) {
  if (sys == 3) {
    depth_table(qty, npile, sel, iprint);
    return;
  }
  if (sys != 2 || qty < 1 || qty > 2) return;  // no such pushover table

  // 1. Title and column heading, no underline.
  std::string_view head;
  if (space)
    head = qty == 1 ? "(5X,'             ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,"
                      "3X,'ROT. y,',A3,3X,'ROT. z,',A3,2X)"
                    : "(5X,'            ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,"
                      "A2,1X,'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)";
  else
    head = qty == 1 ? "(/,6X,' PILE GROUP ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X)"
                    : "(/,6X,' PILE GROUP ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,"
                      "'STRESS,',A3,A1,A2,A2,A1)";
  ptop_heading(qty, head, space ? pile_top_labels(qty) : pile_top_labels_2d(qty), iprint);

  // 2.-3. Extremes of record 3 or 4: six values in space (the stress of
  // record 4 is not read); in the plane three, or four with the stress last.
  const int n = space ? 6 : (qty == 1 ? 3 : 4);
  const PushExtremes ext = ptop_extremes(qty, npile, n, [space](int& pile, std::span<double> v) {
    if (space)
      read_pile_top_record(RESSCR, pile, v);
    else
      read_pile_top_record_2d(RESSCR, pile, v);
  });

  // 5. Summary lines, when there are piles.
  if (npile < 1) return;
  for (int u : units_at(iprint, 2)) {
    if (space) {
      write_extremes_pair(u, true, 1, n, ext.vmin, ext.pmin);
      write_extremes_pair(u, false, 1, n, ext.vmax, ext.pmax);
    } else {
      write_extremes_pair_2d(u, true, n, ext.vmin, ext.pmin);
      write_extremes_pair_2d(u, false, n, ext.vmax, ext.pmax);
    }
  }
}

}  // namespace

void PTOPTABP2D(const int& sys, const int& qty, const int& /*tabflag*/, const int& npile,
                const int& /*irescase*/, const int& /*allls*/, const int& /*ndim*/, const ColMask& sel,
                const int& iprint) {
  push_table(false, sys, qty, npile, sel, iprint);
}

void PTOPTABP(const int& sys, const int& qty, const int& /*tabflag*/, const int& npile,
              const int& /*irescase*/, const int& /*allls*/, const int& /*ndim*/, const ColMask& sel,
              const int& iprint) {
  push_table(true, sys, qty, npile, sel, iprint);
}

}  // namespace klova
