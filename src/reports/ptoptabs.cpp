// ptoptabs.cpp - the pile-top summary tables (see ptoptabs.hpp).
#include "reports/ptoptabs.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units_table.hpp"
#include "reports/resscr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Headings of the plane tables of systems 1 and 2 on the summary report,
// indexed [system - 1][quantity - 1].
constexpr std::array<std::array<std::string_view, 2>, 2> kPlaneHead{{
    {"(/,6X,' PILE GROUP ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X,/,"
     "7X,'**********',2X,'***********',2X,'***********',2X,'***********')",
     "(/,6X,' PILE GROUP ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,"
     "7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,'****************')"},
    {"(/,6X,' PILE GROUP ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X,/,"
     "7X,'**********',2X,'***********',2X,'***********',2X,'***********')",
     "(/,6X,' PILE GROUP ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,"
     "7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,'****************')"},
}};

// Titles on the summary scratch file, [system - 1][quantity - 1].
constexpr std::array<std::array<std::string_view, 2>, 2> kScrTitle{{
    {"(/,7X,'* PILE TOP DISPLACEMENTS, GLOBAL *')", "(/,7X,'* PILE TOP REACTIONS, GLOBAL *')"},
    {"(/,7X,'* PILE TOP DISPLACEMENTS, LOCAL *')", "(/,7X,'* PILE TOP REACTIONS, LOCAL *')"},
}};

// Headings of the space tables of systems 1 and 2 on the summary report,
// indexed [system - 1][quantity - 1]; (2,3) is the head stress.
constexpr std::string_view kSpaceRule =
    "6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,"
    "'***********',2X,'***********')";
const std::array<std::array<std::string, 3>, 2> kSpaceHead{{
    {std::string("(/,5X,' PILE GROUP  ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
                 "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X,/,") +
         std::string(kSpaceRule),
     std::string(
         "(/,5X,' PILE GROUP  ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,"
         "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,") +
         std::string(kSpaceRule),
     std::string()},
    {std::string("(/,5X,' PILE GROUP  ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
                 "'ROT. y,',A3,3X,'ROT. z,',A3,2X,/,") +
         std::string(kSpaceRule),
     std::string("(/,5X,' PILE GROUP ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,"
                 "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,") +
         std::string(kSpaceRule),
     std::string(
         "(/,5X,' PILE GROUP ',2X,'STRESS,',A3,A1,A2,A2,A1,/,6X,'**********',2X,'****************')")},
}};

// The summary-scratch form of a summary-report heading: the leading empty
// line dropped, the literal ' PILE GROUP ' (with or without a second blank)
// and the first underline field of ten asterisks turned into as many blanks,
// so the compact copy keeps the value columns where the full table has them.
std::string scratch_heading(std::string_view head) {
  std::string s(head);
  if (s.rfind("(/,", 0) == 0) s.erase(1, 2);
  for (std::string_view lit : {std::string_view("' PILE GROUP  '"), std::string_view("' PILE GROUP '")}) {
    const std::size_t at = s.find(lit);
    if (at != std::string::npos) {
      s.replace(at + 1, lit.size() - 2, std::string(lit.size() - 2, ' '));
      break;
    }
  }
  const std::string_view rule = "'**********'";
  const std::size_t at = s.find(rule);
  if (at != std::string::npos) s.replace(at + 1, 10, std::string(10, ' '));
  return s;
}

}  // namespace

std::vector<seqio::Item> pile_top_labels_2d(const int& qty) {
  const ULABELS_t& U = ULABELS;
  if (qty == 1) return {U.ULLEN2.view(), U.ULLEN2.view(), U.ULRAD.view()};
  return {U.ULFOROUT3.view(), U.ULFOROUT3.view(), U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view(),
          U.ULFOROUT3.view(), U.ULSLASH.view(),   U.ULLEN2.view(),    U.ULPOW.view(),  U.ULTWO.view()};
}

std::vector<seqio::Item> pile_top_labels(const int& qty) {
  const ULABELS_t& U = ULABELS;
  const std::string_view len = U.ULLEN2.view(), rad = U.ULRAD.view(), f = U.ULFOROUT3.view();
  if (qty == 1) return {len, len, len, rad, rad, rad};
  if (qty == 2) return {f, f, f, f, U.ULDASH.view(), len, f, U.ULDASH.view(), len, f, U.ULDASH.view(), len};
  return {f, U.ULSLASH.view(), len, U.ULPOW.view(), U.ULTWO.view()};
}

namespace {

// Initial extremes of one table: 0.0 at pile position 1.
struct Extremes {
  ExtVals vmin, vmax;
  ExtPos pmin, pmax;
  Extremes() {
    vmin.fill(0.0);
    vmax.fill(0.0);
    pmin.fill(1);
    pmax.fill(1);
  }
};

// Per pile the values its table row read (zeros until then).
std::vector<ExtVals> pile_values(int npile) {
  ExtVals zero;
  zero.fill(0.0);
  return std::vector<ExtVals>(static_cast<std::size_t>(std::max(npile, 0)), zero);
}

}  // namespace

void write_extremes_pair_2d(const int& unit, const bool& minimum, const int& n, const ExtVals& v,
                            const ExtPos& pos) {
  seqio::write(unit, minimum ? "(7X,'  MINIMUM ',\\)" : "(7X,'  MAXIMUM ',\\)");
  WRBLANKS(unit, 2);
  for (int i = 1; i <= n; ++i) {
    WRREALG(unit, 11, 4, v(i));
    WRBLANKS(unit, 2);
  }
  WREOL(unit);
  std::vector<seqio::Item> items;
  for (int i = 1; i <= n; ++i) items.emplace_back(pos(i));
  seqio::write(unit, "(7X,'  Pile G. ',2X,6(I6,7X),I8)", items);
}

void write_extremes_pair(const int& unit, const bool& minimum, const int& first, const int& last,
                         const ExtVals& v, const ExtPos& pos) {
  seqio::write(unit, minimum ? "(5X,'  MINIMUM  ',\\)" : "(5X,'  MAXIMUM  ',\\)");
  for (int i = first; i <= last; ++i) WRREALG(unit, 13, 4, v(i));
  WREOL(unit);
  std::vector<seqio::Item> items;
  for (int i = first; i <= last; ++i) items.emplace_back(pos(i));
  seqio::write(unit, "(5X,'  Pile N. ',4X,6(I6,7X),I7)", items);
}

void scan_result_records(const int& npile, const int& want1, const int& want2, const ScratchUse& use) {
  if (npile < 1) return;
  // The writer's copy of the file when it made one, else the file itself.
  const bool image = ScratchImage::replay(static_cast<long>(npile) * RESSCR_RECS);
  struct EndReplay {
    bool on;
    ~EndReplay() {
      if (on) ScratchImage::end_replay();
    }
  } end_replay{image};
  if (!image) open_run_file(RESSCR);
  for (int k = 1; k <= npile; ++k)
    for (int rec = 1; rec <= RESSCR_RECS; ++rec) {
      if (rec == want1 || rec == want2)
        use(k, rec);
      else
        skip_result_record(RESSCR);
    }
  if (!image) seqio::close(RESSCR);
}

namespace {

// Piles whose table rows are formatted together on the team.
constexpr int kBlockPiles = 256;

// A table's walk over the records want1 and want2 of every pile, as
// scan_result_records: row(k, rec) reads the record and writes the pile's table lines
// on SUMFILE; fold(k, rec) then takes what row read, in pile order on the
// calling thread. From the writer's copy of the scratch file the rows run
// on the team, a block of piles at a time, each pile's lines captured and
// written in pile order, so the table is the same on any team; a pile whose
// record cannot be read has its lines up to the failure written, then its
// failure is thrown, as a walk pile by pile would. The team is that of the
// case's pile loops. Without a copy the walk
// is scan_result_records's, pile by pile.
void scan_rows(int npile, int want1, int want2, const std::function<void(int, int)>& row,
               const std::function<void(int, int)>& fold) {
  if (npile < 1) return;
  if (!ScratchImage::replay(static_cast<long>(npile) * RESSCR_RECS)) {
    scan_result_records(npile, want1, want2, [&](int k, int rec) {
      row(k, rec);
      fold(k, rec);
    });
    return;
  }
  struct EndReplay {
    ~EndReplay() { ScratchImage::end_replay(); }
  } end_replay;
  const int first_rec = want1 > 0 && (want2 <= 0 || want1 <= want2) ? want1 : want2;
  const int second_rec = first_rec == want1 ? want2 : want1;
  struct PileLines {
    std::string text[1];
    std::exception_ptr failure;
  };
  static constexpr int kUnits[1] = {SUMFILE};
  std::vector<PileLines> block(static_cast<std::size_t>(std::min(kBlockPiles, npile)));
  for (int first = 1; first <= npile; first += kBlockPiles) {
    const int last = std::min(npile, first + kBlockPiles - 1);
    parallel_rows(first, last, loop_threads(RUNOPTS.NTHRUSER, npile), [&](const int k) {
      PileLines& out = block[static_cast<std::size_t>(k - first)];
      out.text[0].clear();
      out.failure = nullptr;
      const seqio::Capture capture(kUnits, out.text);
      try {
        for (const int rec : {first_rec, second_rec}) {
          if (rec < 1 || rec > RESSCR_RECS) continue;
          ScratchImage::replay_from(static_cast<long>(k - 1) * RESSCR_RECS + rec);
          row(k, rec);
        }
      } catch (...) {
        out.failure = std::current_exception();
      }
    });
    for (int k = first; k <= last; ++k) {
      PileLines& out = block[static_cast<std::size_t>(k - first)];
      if (!out.text[0].empty()) seqio::write_raw(SUMFILE, out.text[0]);
      if (out.failure) std::rethrow_exception(out.failure);
      for (const int rec : {first_rec, second_rec})
        if (rec >= 1 && rec <= RESSCR_RECS) fold(k, rec);
    }
  }
}

}  // namespace

void MINMAXLOC(const int& k, const int& n, ExtPos& minpos, ExtPos& maxpos, const ExtVals& vals, ExtVals& vmin,
               ExtVals& vmax) {
  if (n < 1) return;
  if (k == 1) {
    for (int i = 1; i <= n; ++i) {
      minpos(i) = maxpos(i) = 1;
      vmin(i) = vmax(i) = vals(i);
    }
  }
  // Strict comparisons: a tie keeps the earlier pile.
  for (int i = 1; i <= n; ++i) {
    if (vals(i) > vmax(i)) {
      vmax(i) = vals(i);
      maxpos(i) = k;
    }
    if (vals(i) < vmin(i)) {
      vmin(i) = vals(i);
      minpos(i) = k;
    }
  }
}

namespace {

// The rows of a pile-top table from record `want` of every pile: row(v)
// reads the record into v and writes the pile's line; the first n values
// of each pile, in pile order, make the extremes returned.
Extremes ptop_rows(int npile, int want, int n, const std::function<void(ExtVals&)>& row) {
  Extremes ext;
  std::vector<ExtVals> vals = pile_values(npile);
  scan_rows(
      npile, want, 0, [&](int k, int /*rec*/) { row(vals[static_cast<std::size_t>(k - 1)]); },
      [&](int k, int /*rec*/) {
        MINMAXLOC(k, n, ext.pmin, ext.pmax, vals[static_cast<std::size_t>(k - 1)], ext.vmin, ext.vmax);
      });
  return ext;
}

}  // namespace

void write_system_heading(const int& which) {
  switch (which) {
    case 1:
      seqio::write(SUMFILE,
                   "(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
                   "'---------------------------------------',/)");
      break;
    case 2:
      seqio::write(SUMFILE,
                   "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
                   "'---------------------------------------',/)");
      break;
    default:
      seqio::write(SUMFILE, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
      seqio::write(SUMSCR, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
      break;
  }
}

void PTOPTABS2D(const int& /*tabflag*/, const int& npile, const int& /*irescase*/, const int& /*allls*/,
                const int& /*ndim*/, const ColMask& sel) {
  write_system_heading(1);
  PTOPTAB2D(1, 1, npile, sel);
  PTOPTAB2D(1, 2, npile, sel);
  write_system_heading(2);
  PTOPTAB2D(2, 1, npile, sel);
  PTOPTAB2D(2, 2, npile, sel);
  write_system_heading(3);
  PTOPTAB2D(3, 1, npile, sel);
  PTOPTAB2D(3, 2, npile, sel);
}

void PTOPTABS(const int& /*tabflag*/, const int& npile, const int& /*irescase*/, const int& /*allls*/,
              const int& /*ndim*/, const ColMask& sel) {
  write_system_heading(1);
  PTOPTAB(1, 1, npile, sel);
  PTOPTAB(1, 2, npile, sel);
  write_system_heading(2);
  PTOPTAB(2, 1, npile, sel);
  PTOPTAB(2, 2, npile, sel);
  PTOPTAB(2, 3, npile, sel);
  write_system_heading(3);
  PTOPTAB(3, 1, npile, sel);
  PTOPTAB(3, 2, npile, sel);
}

void PTOPTAB(const int& sys, const int& qty, const int& npile, const ColMask& sel) {
  if (sys == 3) {
    write_depth_extremes(qty, npile, sel);
    return;
  }
  const bool stress = (sys == 2 && qty == 3);
  if (sys < 1 || sys > 2 || qty < 1 || qty > (sys == 2 ? 3 : 2)) return;  // no such space table

  // 1. Titles and column headings; the stress table has no title and no
  // compact copy.
  const std::vector<seqio::Item> labels = pile_top_labels(qty);
  const std::string& head = kSpaceHead[sys - 1][qty - 1];
  if (!stress) {
    seqio::write(SUMFILE, qty == 1 ? "(7X,'* PILE TOP DISPLACEMENTS *')" : "(/,7X,'* PILE TOP REACTIONS *')");
  }
  seqio::write(SUMFILE, head, labels);
  if (!stress) {
    seqio::write(SUMSCR, kScrTitle[sys - 1][qty - 1]);
    seqio::write(SUMSCR, scratch_heading(head), labels);
  }

  // 2.-3. One row per pile from record 1 (2, 3, 4; the stress table 4) of
  // its group: six values, the reaction records seven with the stress. The
  // stress table prints the stress alone, but all seven values enter its
  // extremes.
  const int n = stress ? 7 : 6;
  const int first = stress ? 7 : 1;
  const int want = stress ? 4 : 2 * (sys - 1) + qty;
  const Extremes ext = ptop_rows(npile, want, n, [&](ExtVals& v) {
    int pile = 0;
    read_pile_top_record(RESSCR, pile, std::span<double>(&v(1), static_cast<std::size_t>(n)));
    WRBLANKS(SUMFILE, 5);
    WRINT(SUMFILE, 6, pile);
    WRBLANKS(SUMFILE, 5);
    for (int i = first; i <= n; ++i) WRREALG(SUMFILE, 13, 4, v(i));
    WREOL(SUMFILE);
  });

  // 4.-5. Closing empty line; the extremes over the piles, when there are any.
  seqio::write(SUMFILE, "()");
  if (npile < 1) return;
  for (int unit : {SUMFILE, SUMSCR}) {
    if (stress && unit == SUMSCR) break;
    write_extremes_pair(unit, true, first, n, ext.vmin, ext.pmin);
    write_extremes_pair(unit, false, first, n, ext.vmax, ext.pmax);
  }
}

void PTOPTAB2D(const int& sys, const int& qty, const int& npile, const ColMask& sel) {
  if (sys == 3) {
    write_depth_extremes(qty, npile, sel);
    return;
  }
  if (sys < 1 || sys > 2 || qty < 1 || qty > 2) return;  // no such plane table

  // 1. Titles and column headings.
  const std::vector<seqio::Item> labels = pile_top_labels_2d(qty);
  const std::string_view head = kPlaneHead[sys - 1][qty - 1];
  seqio::write(SUMFILE, qty == 1 ? "(7X,'* PILE TOP DISPLACEMENTS *')" : "(/,7X,'* PILE TOP REACTIONS *')");
  seqio::write(SUMFILE, head, labels);
  seqio::write(SUMSCR, kScrTitle[sys - 1][qty - 1]);
  seqio::write(SUMSCR, scratch_heading(head), labels);

  // 2.-3. One row per pile from record 1 (2, 3, 4) of its group.
  const int n = (qty == 1) ? 3 : 4;
  const int want = 2 * (sys - 1) + qty;
  const Extremes ext = ptop_rows(npile, want, n, [&](ExtVals& v) {
    int pile = 0;
    read_pile_top_record_2d(RESSCR, pile, std::span<double>(&v(1), static_cast<std::size_t>(n)));
    WRBLANKS(SUMFILE, 7);
    WRINT(SUMFILE, 6, pile);
    WRBLANKS(SUMFILE, 6);
    for (int i = 1; i <= n; ++i) {
      WRREALG(SUMFILE, 11, 4, v(i));
      WRBLANKS(SUMFILE, 2);
    }
    WREOL(SUMFILE);
  });

  // 4.-5. Closing empty line; the extremes over the piles, when there are any.
  seqio::write(SUMFILE, "()");
  if (npile < 1) return;
  for (int unit : {SUMFILE, SUMSCR}) {
    write_extremes_pair_2d(unit, true, n, ext.vmin, ext.pmin);
    write_extremes_pair_2d(unit, false, n, ext.vmax, ext.pmax);
  }
}

void write_depth_extremes(const int& qty, const int& npile, const ColMask& sel) {
  if (qty < 1 || qty > 2) return;
  const bool minimum = (qty == 1);
  const int ndim = 0;  // ROWLABEL does not read the dimension

  // 1. Title and the headings of the selected columns; the minimum table also
  // heads the compact copy, where one heading serves both tables.
  seqio::write(SUMFILE, minimum ? "(/,7X,'* MINIMUM VALUES AND LOCATIONS *')"
                                : "(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");
  ROWLABEL(ndim, ROWLAB_SUMFILE, sel);
  if (minimum) ROWLABEL(ndim, ROWLAB_SUMSCR, sel);

  // 2.-3. Per pile the value row (record 5 or 7) and its depth row (6 or 8).
  Extremes ext;
  std::vector<ExtVals> vals = pile_values(npile);
  const int valrec = minimum ? 5 : 7;
  scan_rows(
      npile, valrec, valrec + 1,
      [&](int k, int rec) {
        if (rec == valrec) {
          ExtVals& v = vals[static_cast<std::size_t>(k - 1)];
          int pile = 0;
          read_depth_value_record(RESSCR, pile, v);
          WRBLANKS(SUMFILE, 1);
          WRINT(SUMFILE, 8, pile);
          WRBLANKS(SUMFILE, 1);
          for (int c = 1; c <= NODEQTY; ++c)
            if (sel(c) > 0) WRREALG(SUMFILE, 12, 4, v(c));
          WREOL(SUMFILE);
        } else {
          ExtVals depths;
          FStr<5> label;
          read_depth_axis_record(RESSCR, label, depths);
          seqio::write(SUMFILE, "(5X,A5,\\)", {label.view()});
          for (int c = 1; c <= NODEQTY; ++c)
            if (sel(c) > 0) WRREALG(SUMFILE, 12, 4, depths(c));
          WREOL(SUMFILE);
        }
      },
      [&](int k, int rec) {
        // All 29 quantities enter the extremes; the depths do not.
        if (rec == valrec)
          MINMAXLOC(k, NODEQTY, ext.pmin, ext.pmax, vals[static_cast<std::size_t>(k - 1)], ext.vmin, ext.vmax);
      });

  // 4.-5. Closing empty line; the extreme over the piles of each selected
  // column and the pile where it occurs, when there are piles.
  seqio::write(SUMFILE, "()");
  if (npile < 1) return;
  const ExtVals& v = minimum ? ext.vmin : ext.vmax;
  const ExtPos& pos = minimum ? ext.pmin : ext.pmax;
  for (int unit : {SUMFILE, SUMSCR}) {
    seqio::write(unit, minimum ? "(6X,'Min.',\\)" : "(6X,'Max.',\\)");
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) WRREALG(unit, 12, 4, v(c));
    WREOL(unit);
    seqio::write(unit, "(3X,'Pile N.  ',\\)");
    for (int c = 1; c <= NODEQTY; ++c)
      if (sel(c) > 0) {
        WRINT(unit, 6, pos(c));
        WRBLANKS(unit, 6);
      }
    WREOL(unit);
  }
}

}  // namespace klova
