// resscr.hpp - the result scratch file: the per-pile records a results
// writer hands to the pile-top summary tables.
//
// RESSCR (unit 13, "Names.dat" line 17) is rewritten from its start by every
// results-writer call: for each pile 1..NGROUP in order exactly eight
// records,
//   1 PTDSPREC  pile-top displacements, structure axes
//   2 PTRCTREC  pile-top reactions, structure axes, and the head stress
//   3 PTDSPREC  pile-top displacements, pile axes
//   4 PTRCTREC  pile-top reactions, pile axes, and the head stress
//   5 DEPTHROW  minima of the 29 along-pile quantities
//   6 DEPTHAXIS depths of the minima
//   7 DEPTHROW  maxima
//   8 DEPTHAXIS depths of the maxima
// with no header, count or end marker: a reader finds pile k's records by
// counting groups of eight. Records 5..8 are written by PILEDEPWR
// (tablerows.hpp); records 1..4 by write_displacement_record and write_reaction_record below.
//
// Each value ends at a fixed column: the k-th value of PTDSPREC/PTRCTREC at
// column 29 + 14(k-1) (12 characters, then 2 blanks), the k-th value of
// DEPTHROW and its depth in DEPTHAXIS both at column 25 + 14(k-1). A trailing
// blank descriptor does not lengthen a record: each record ends with its last
// value (DEPTHROW and DEPTHAXIS are 417 characters).
//
// Threads: the writers run in the second section of a writer's per-pile
// region, each pile's records captured and written in pile order; the
// readers after the writer has closed the file, on the calling thread, or
// on the team while a ScratchImage replays.
#pragma once

#include <span>
#include <string_view>

#include "core/fstr.hpp"
#include "pile/nodetab.hpp"

namespace klova {

// Record layouts as written.
inline constexpr std::string_view FMT_PTDSPREC = "(5X,I6,6X,1P,6(G12.5,2X))";
inline constexpr std::string_view FMT_PTRCTREC = "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)";
inline constexpr std::string_view FMT_DEPTHROW = "(1X,I8,2X,29(2X,E12.5))";
inline constexpr std::string_view FMT_DEPTHAXIS = "(1X,4X,'x(',A2,')',1X,29(3X,F11.4))";

inline constexpr int RESSCR_RECS = 8;  // records per pile

// Opens unit 13 by FILENAMES.RESSCR for writing from the start of the file
// (whatever an earlier call left in it is cut at the first write). Throws
// seqio::IoError when the file can be neither opened nor created; call it on
// the calling thread before the report region.
void open_result_scratch();
// Closes unit 13 (the file stays).
void close_result_scratch();

// Record 1 or 3 (PTDSPREC): the pile number and disp.size() values (plane 3:
// two displacements and the rotation; space 6), internal units, written as
// given (no conversion). pile: 1..2500; disp.size() 0..6.
void write_displacement_record(const int& pile, std::span<const double> disp);
// Record 2 or 4 (PTRCTREC): the pile number and react.size() values (plane 4:
// two forces, the moment, the stress; space 7: three forces, three moments,
// the stress), given in internal units: each passes through CVOFORCE here.
// react.size() 0..7.
void write_reaction_record(const int& pile, std::span<const double> react);

// Records 5..8 from already reduced values: minima, their depths, maxima,
// their depths (depths in internal length units, values as stored; the
// conversions CVOFORCE for 9..23 and CVODEPTH are applied here). PILEDEPWR
// finds the extremes and calls this.
void write_depth_records(const int& pile, const FArray<double, E1<NODEQTY>>& vmin,
                         const FArray<double, E1<NODEQTY>>& dmin, const FArray<double, E1<NODEQTY>>& vmax,
                         const FArray<double, E1<NODEQTY>>& dmax);

// ---------------------------------------------------------------- reading
// The readers take the next line of an open unit (the tables open unit 13 by
// name) and parse it by fixed columns; they throw seqio::IoError (file, line,
// column, what was expected) on an end of file or a field that is not a
// number, so a short or foreign file never yields invented values.

// Record 1..4, plane layout "(5X,I6,6X,6(E12.4,2X))": the pile number from
// columns 6-11 and vals.size() values (3 or 4), the k-th from the 12 columns
// ending at 29 + 14(k-1). A field beyond the end of the line reads as 0.
void read_pile_top_record_2d(const int& unit, int& pile, std::span<double> vals);
// Record 1..4, space layout "(5X,I6,4X,7E14.4)": pile number from columns
// 6-11, vals.size() values (up to 7) from 14-column fields starting at 16.
void read_pile_top_record(const int& unit, int& pile, std::span<double> vals);
// Record 5 or 7, "(I9,2X,29(2X,G12.5))": pile number from columns 1-9 and the
// 29 values, the k-th from the 14 columns ending at 25 + 14(k-1).
void read_depth_value_record(const int& unit, int& pile, FArray<double, E1<NODEQTY>>& vals);
// Record 6 or 8, "(1X,4X,A5,1X,29(3X,F11.4))": the 5-character depth label
// from columns 6-10 and the 29 depths, the k-th from the 14 columns ending at
// 25 + 14(k-1).
void read_depth_axis_record(const int& unit, FStr<5>& label, FArray<double, E1<NODEQTY>>& depths);
// Skips one record ("(A30)"); throws at the end of the file.
void skip_result_record(const int& unit);

// The scratch file read once for the summary tables of one writer call.
// While a ScratchImage lives, the readers above take the lines of RESSCR
// from its copy of the file instead of the unit: the first ScratchImage
// replay after it was made reads the whole file (by FILENAMES.RESSCR) into
// memory, and each replay then serves its lines from the start, with the
// same line numbers and file name in any message. replay(lines) is false
// (nothing to replay; the caller reads the unit itself) when the file could not be
// read whole or holds fewer than `lines` lines, so a short or unreadable
// file fails exactly where a reading of the unit fails. Made, replayed and
// ended on the calling thread.
class ScratchImage {
 public:
  ScratchImage();
  ~ScratchImage();
  ScratchImage(const ScratchImage&) = delete;
  ScratchImage& operator=(const ScratchImage&) = delete;

  // Starts a replay of the first `lines` lines of the file when the image
  // holds them; the readers then take them in order until end_replay.
  // During a replay any thread may read: replay_from(line) makes the
  // calling thread's next read take line `line` (1-based) of the image.
  static bool replay(long lines);
  static void replay_from(long line);
  static void end_replay();
};

}  // namespace klova
