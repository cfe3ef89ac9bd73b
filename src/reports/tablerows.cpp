// tablerows.cpp - the row routines of the along-pile result tables (see
// tablerows.hpp).
#include "reports/tablerows.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "reports/resscr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Columns of the second lateral direction, never shown in the plane analysis.
constexpr std::array<int, 12> kSecondDirCols{3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
// Axial displacement, global displacements and axial force: meaningless when
// the axial response comes from a user curve or is not varied.
constexpr std::array<int, 6> kAxialCols{1, 5, 6, 7, 8, 18};

// Force-type columns (moments ... distributed loads) pass through CVOFORCE.
constexpr bool force_col(int c) {
  return c >= 9 && c <= 23;
}

// The value of column c as printed on the results report or the scratch file.
double printed(int c, double v) {
  return force_col(c) ? CVOFORCE(v) : v;
}

// Unit of each ROWLABEL report kind.
int rowlabel_unit(int kind) {
  switch (kind) {
    case ROWLAB_SUMFILE:
    case ROWLAB_SUMPUSH:
      return SUMFILE;
    case ROWLAB_SUMSCR:
      return SUMSCR;
    default:
      return RESFILE;
  }
}

// The row heading (blanks before it, then a 10- or 6-character text) of one
// heading line, and the column titles of the selected columns; ended by
// WREOL.
void heading_line(int unit, int kind, std::string_view head, const FArray<FStr<10>, E1<NODEQTY>>& titles,
                  const ColMask& sel) {
  if (kind == ROWLAB_RESFILE) {
    WRBLANKS(unit, 2);
    WRSTR10(unit, FStr<10>(head));
  } else {
    WRBLANKS(unit, (kind == ROWLAB_RESPUSH || kind == ROWLAB_SUMPUSH) ? 7 : 3);
    WRSTR6(unit, FStr<6>(head));
  }
  for (int c = 1; c <= NODEQTY; ++c)
    if (sel(c) > 0) WRSTR10(unit, titles(c));
  WREOL(unit);
}

}  // namespace

void COLSET(const int& tabflag, const int& axflag, const int& iaxvar, const int& ndim, ColMask& sel) {
  const int irescase = RUNOPTS.IRESCASE;
  sel.fill(0);

  // 2. The user's switches: the current case or combination, or the envelope.
  for (int c = 1; c <= NODEQTY; ++c) {
    if (tabflag == 0) {
      const int i = LCASETAB.ILCASE;
      assert(i >= 1 && i <= MAXLCASE);
      sel(c) = (irescase == 0) ? LCASETAB.LCCOLS(i, c) : COMBTAB.CBCOLS(i, c);
    } else {
      sel(c) = (irescase == 0) ? CAPENVS.ENVCOLC(c) : CAPENVS.ENVCOLM(c);
    }
  }
  // 3. Rotations and hinges belong to the short-results listing only.
  for (int c = 26; c <= 29; ++c) sel(c) = 0;
  // 4. The plane analysis has no second lateral direction.
  if (ndim == 2)
    for (int c : kSecondDirCols) sel(c) = 0;
  // 5. No axial columns without a computed axial response.
  if (axflag > 0 || iaxvar != 1)
    for (int c : kAxialCols) sel(c) = 0;
  // 6. Demand-to-capacity ratios exist for load combinations only.
  if (irescase == 0) {
    sel(24) = 0;
    sel(25) = 0;
  }
}

void ROWLABEL(const int& /*ndim*/, const int& kind, const ColMask& sel) {
  const int unit = rowlabel_unit(kind);
  const COLLABEL_t& L = COLLABEL;
  const bool wide = (kind == ROWLAB_RESFILE);

  // Ends a line left open by the caller, or writes a one-blank line.
  WREOL(unit);
  heading_line(unit, kind, wide ? L.XLAB10.view() : L.PILELAB6.view(), L.COLLAB1, sel);
  heading_line(unit, kind, wide ? L.BLANK10.view() : L.BLANK6.view(), L.COLLAB2, sel);
  heading_line(unit, kind, wide ? L.XUNIT10.view() : L.BLANK6.view(), L.COLLAB3, sel);
  if (kind == ROWLAB_RESFILE || kind == ROWLAB_SUMFILE || kind == ROWLAB_SUMSCR) {
    FArray<FStr<10>, E1<NODEQTY>> rules;
    rules.fill(L.RULE10);
    heading_line(unit, kind, wide ? L.RULE10.view() : L.RULE6.view(), rules, sel);
  }
}

void ARRAYWR(const ColMask& sel, const int& ntip, const int& nprstep, const int& /*ndim*/, const double& h,
             const NodeTab& nodetab) {
  assert(ntip <= NODEPTS);
  if (ntip < kHeadRow) return;
  const int n = ntip - kHeadRow;
  const int step = std::min(n, nprstep);

  // 13 + 29 x 12 = 361 characters at most: the whole row is one write.
  std::array<char, 500> buf{};
  const std::span<char> line(buf);
  for (int r = kHeadRow; r <= ntip; r += (step > 0 ? step : ntip + 1)) {
    int pos = 0;
    PADBLANK(line, 1, pos);
    FMTREAL(line, 12, 4, CVODEPTH((r - kHeadRow) * h), pos);
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) FMTREAL(line, 12, 4, printed(c, nodetab(r, c)), pos);
    seqio::write(RESFILE, "(A)", {std::string_view(buf.data(), static_cast<std::size_t>(pos))});
  }
}

void COLSEL(const int& ntip, const int& axflag, const int& iaxvar, const int& irescase, const int& ndim,
            const double& h, const NodeTab& nodetab) {
  assert(ntip <= NODEPTS);
  // 1. Own selection: every quantity the analysis computes.
  std::array<int, NODEQTY + 1> on{};
  for (int c = 1; c <= NODEQTY; ++c) on[c] = 1;
  if (ndim == 2) {
    for (int c : kSecondDirCols) on[c] = 0;
    on[27] = 0;
    on[29] = 0;
  }
  if (axflag > 0 || iaxvar != 1)
    for (int c : kAxialCols) on[c] = 0;
  if (irescase == 0) {
    on[24] = 0;
    on[25] = 0;
  }

  // 2. The switch line.
  std::vector<seqio::Item> items;
  items.reserve(NODEQTY + 1);
  items.emplace_back(NODEQTY);
  for (int c = 1; c <= NODEQTY; ++c) items.emplace_back(on[c]);
  seqio::write(SHORTRES, "(I10,30I5)", items);

  // 3. One line per node: depth, then the values as stored.
  if (ntip < kHeadRow) return;
  for (int r = kHeadRow; r <= ntip; ++r) {
    items.clear();
    items.emplace_back((r - kHeadRow) * h);
    for (int c = 1; c <= NODEQTY; ++c) {
      if (on[c] == 0) continue;
      const double v = nodetab(r, c);
      items.emplace_back(std::fabs(v) < 1e-50 ? 0.0 : v);
    }
    seqio::write(SHORTRES, "(6X,1P,30G16.8)", items);
  }
}

void PILEDEPWR(const int& pile, const int& ntip, const int& /*ndim*/, const double& h, const NodeTab& nodetab) {
  assert(ntip <= NODEPTS);
  FArray<double, E1<NODEQTY>> vmin, vmax, dmin, dmax;
  vmin.fill(0.0);
  vmax.fill(0.0);
  dmin.fill(0.0);
  dmax.fill(0.0);

  // One pass from the head down; only a strictly smaller (larger) value moves
  // an extreme, so a tie keeps the shallower node.
  for (int j = 0; j <= ntip - kHeadRow; ++j) {
    const int r = kHeadRow + j;
    const double d = j * h;
    for (int c = 1; c <= NODEQTY; ++c) {
      const double v = nodetab(r, c);
      if (j == 0) {
        vmin(c) = vmax(c) = v;
        dmin(c) = dmax(c) = d;
        continue;
      }
      if (v < vmin(c)) {
        vmin(c) = v;
        dmin(c) = d;
      }
      if (v > vmax(c)) {
        vmax(c) = v;
        dmax(c) = d;
      }
    }
  }
  // Records 5 to 8 of the pile (write_depth_records converts forces and depths).
  write_depth_records(pile, vmin, dmin, vmax, dmax);
}

}  // namespace klova
