// ptoptabs.hpp - the pile-top summary tables: the per-pile records of one
// results-writer call read back from the result scratch file (resscr.hpp)
// and printed on the summary report SUMFILE (unit 18), every table closed by
// the minimum and maximum over the piles with the pile where each occurs; a
// compact copy (titles, headings, minimum and maximum lines) goes to the
// summary scratch SUMSCR (unit 30), which the completion report appends to
// the summary report.
//
// Tables are pairs (system, quantity): (1,1) pile-top displacements and
// (1,2) reactions in structure axes, (2,1) and (2,2) the same in pile axes,
// (2,3) the head stress (space only), (3,1) minima and (3,2) maxima along the
// piles of the selected along-pile columns, with their depths.
//
// Runs on the calling thread after the writer has closed RESSCR; each table
// reads it from its start: from the writer's copy in memory while the writer
// keeps one (ScratchImage, resscr.hpp), else reopening it by name
// (FILENAMES.RESSCR). With no
// piles the tables print their titles and headings only (no rows, no
// extreme lines). A short or malformed scratch file ends the run with
// seqio::IoError naming the file and line.
#pragma once

#include <functional>
#include <vector>

#include "reports/tablerows.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// PTOPTABS2D: all tables of the plane analysis in their fixed order:
// coordinate-system heading, (1,1), (1,2); heading, (2,1), (2,2); the
// laterally-loaded-pile heading, (3,1), (3,2). Arguments as the writer passes
// them: table flag, number of piles (NGROUP, 0..2500), IRESCASE, the
// run-wide axial-curve flag, NDIM and the column selection the writer got
// from COLSET; only npile and sel are read.
void PTOPTABS2D(const int& tabflag, const int& npile, const int& irescase, const int& allls, const int& ndim,
                const ColMask& sel);

// PTOPTAB2D: one plane table. sys 1..3, qty 1..2; npile piles; sel as above
// (read by the system-3 tables only).
void PTOPTAB2D(const int& sys, const int& qty, const int& npile, const ColMask& sel);

// PTOPTABS: all tables of the space analysis in their fixed order:
// coordinate-system heading, (1,1), (1,2); heading, (2,1), (2,2), (2,3); the
// laterally-loaded-pile heading, (3,1), (3,2). Arguments as PTOPTABS2D.
void PTOPTABS(const int& tabflag, const int& npile, const int& irescase, const int& allls, const int& ndim,
              const ColMask& sel);

// PTOPTAB: one space table. sys 1..3; qty 1..2, and 3 with sys 2: the head
// stress, which prints the stress column alone, lets all seven values of
// record 4 into its extremes and writes nothing to SUMSCR.
void PTOPTAB(const int& sys, const int& qty, const int& npile, const ColMask& sel);

// The system-3 table (minima, qty 1, or maxima, qty 2, along the piles),
// the same in the plane and the space analysis.
void write_depth_extremes(const int& qty, const int& npile, const ColMask& sel);

// Writes the heading put before the tables of system 1, 2 or 3 (which 1..3;
// the heading of system 3 goes to SUMFILE and SUMSCR, the others to SUMFILE),
// the same in the plane and the space analysis.
void write_system_heading(const int& which);

// Values and pile positions of the extremes of one table (at most 29 columns).
using ExtVals = FArray<double, E1<NODEQTY>>;
using ExtPos = FArray<int, E1<NODEQTY>>;

// MINMAXLOC: folds the n values of the pile at position k (1-based) into the
// running extremes: k = 1 sets every extreme to the values and every position
// to 1; then a strictly larger value raises the maximum (position k), a
// strictly smaller one lowers the minimum, so a tie keeps the earlier pile.
// Nothing when n < 1; n at most 29.
void MINMAXLOC(const int& k, const int& n, ExtPos& minpos, ExtPos& maxpos, const ExtVals& vals, ExtVals& vmin,
               ExtVals& vmax);

// ------------------------------------------------ pieces the tables share
// (the load-case tables here and the pushover tables, ptoptabp.hpp)

// Reads one record of the scratch file: use(k, rec) with the pile position k
// (1..npile) and the record's place in the pile's group (1..8).
using ScratchUse = std::function<void(int, int)>;

// scan_result_records(npile, want1, want2, use): walks the eight records of every pile
// of RESSCR: for the records want1 and want2 (1..8; 0 = none) calls use, which
// must read that record; every other record is skipped. Replays the
// writer's copy of the file when there is one that holds every record, else
// opens the file by name and closes it; nothing is read when npile < 1.
void scan_result_records(const int& npile, const int& want1, const int& want2, const ScratchUse& use);

// The labels of a plane heading: qty 1 the displacements (length twice,
// rotation), 2 the reactions (force twice, moment, stress).
std::vector<seqio::Item> pile_top_labels_2d(const int& qty);
// The labels of a space heading: qty 1 displacements (length three times,
// rotation three times), 2 reactions (force three times, moment three
// times), 3 the stress.
std::vector<seqio::Item> pile_top_labels(const int& qty);

// write_extremes_pair_2d(unit, minimum, n, v, pos): one plane summary pair on `unit`:
// "MINIMUM" (or "MAXIMUM") with the n extremes v(1..n), then the line of
// their pile positions pos(1..n).
void write_extremes_pair_2d(const int& unit, const bool& minimum, const int& n, const ExtVals& v,
                            const ExtPos& pos);
// write_extremes_pair(unit, minimum, first, last, v, pos): one space summary pair on
// `unit` with the extremes of columns first..last and their positions.
void write_extremes_pair(const int& unit, const bool& minimum, const int& first, const int& last,
                         const ExtVals& v, const ExtPos& pos);

}  // namespace klova
