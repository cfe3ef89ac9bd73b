// filenames.hpp - the file-name list of a run ("Names.dat") and opening the
// run's files by the names it gives.
//
// "Names.dat" in the working directory holds 28 lines. Lines 1 to 4 are
// texts for the report's title block (no file names); lines 5 to 28 name the
// run's files, each reached through the unit of units_table.hpp. Relative
// names are relative to the working directory.
//
// Written by OPENFILES (once per run, on the calling thread, before any other
// step reads it); read by every routine that opens a run file by name, also by
// the scratch-file users inside the solvers (read only there).
#pragma once

#include <string>
#include <string_view>

#include "core/fstr.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

inline constexpr int NAMESLINES = 28;  // lines of "Names.dat"

struct FILENAMES_t {
  FStr<12> HEADTXT1;    // line 1: title-block text, "(A12)"
  FStr<256> HEADTXT2;   // line 2: title-block text, "(A256)"
  FStr<256> HEADTXT3;   // line 3: title-block text
  FStr<12> HEADTXT4;    // line 4: title-block text, "(A12)"
  FStr<256> INPFILE;    // line 5: input data file (unit 15)
  FStr<256> ECHOFILE;   // line 6: input echo report (unit 32)
  FStr<256> RESFILE;    // line 7: results report (unit 16)
  FStr<256> SUMFILE;    // line 8: summary report (unit 18)
  FStr<256> PLOTFILE;   // line 9: plot data (unit 17)
  FStr<256> RUNLOG;     // line 10: runtime log (unit 10)
  FStr<256> STATFILE;   // line 11: status file (unit 19)
  FStr<256> SHORTRES;   // line 12: short results (unit 14)
  FStr<256> PROGFILE;   // line 13: progress file (unit 21)
  FStr<256> AXDIAG;     // line 14: curve-generation tables (unit 20)
  FStr<256> CAPPTSCR;   // line 15: estimation point scratch (unit 11)
  FStr<256> PUSHSCR;    // line 16: estimation step scratch (unit 12)
  FStr<256> RESSCR;     // line 17: result scratch (unit 13)
  FStr<256> STOPFILE;   // line 18: stop-flag file (unit 22)
  FStr<256> EQSTFFILE;  // line 19: equivalent-stiffness file (unit 23)
  FStr<256> EQSTFLOG;   // line 20: equivalent-stiffness log (unit 24)
  FStr<256> WARNSCR;    // line 21: per-pile warning scratch (unit 25)
  FStr<256> ITERTRACE;  // line 22: iteration trace (unit 26)
  FStr<256> AXLIST;     // line 23: axial load-transfer listing (unit 27)
  FStr<256> CURVDATA;   // line 24: curve data file (unit 28)
  FStr<256> PTSFILE;    // line 25: cap stiffness points file (unit 29)
  FStr<256> SUMSCR;     // line 26: summary scratch (unit 30)
  FStr<256> MCURVLST;   // line 27: moment-curvature listing (unit 33)
  FStr<256> AXCURVOUT;  // line 28: generated axial-curve listing (unit 34)
  FStr<256> NAMESDAT;   // the list's own name, "Names.dat"
};

inline FILENAMES_t FILENAMES{};

// Line k (1..28) of "Names.dat" as stored (blank-padded to 12 or 256
// characters); an empty view for any other k.
std::string_view names_line(int k);
// The line of "Names.dat" that names the file of `unit`; 0 when no line does.
int names_line_of_unit(int unit);
// The file name of `unit` without trailing blanks; "" when no line names it.
std::string run_file_name(int unit);
// What the file of `unit` is, for messages ("results report").
std::string_view run_file_role(int unit);

// Opens `unit` under its name from FILENAMES with status "UNKNOWN" (an
// existing file is used from its start, a missing one is created). Throws
// seqio::IoError naming the file, its role and its line of "Names.dat" when
// the line is blank or the file can neither be opened nor created.
void open_run_file(int unit, seqio::Form form = seqio::Form::Formatted, bool buffered = false);
// The same without an error: false when the name is blank or the open failed
// (the progress and stop-flag files, whose failures never stop a run).
bool try_open_run_file(int unit, seqio::Form form = seqio::Form::Formatted, bool buffered = false) noexcept;

// Reads "Names.dat" into FILENAMES and opens the run's files; sets IAXTRANS
// to 1; writes " - ANALYSIS STARTED" to the progress file; looks once into
// the stop-flag file. code: in 0; out 4 when the stop-flag file holds 1,
// else unchanged. Throws seqio::IoError when "Names.dat" is missing or has
// fewer than 28 lines, a run file cannot be opened or created, or the input
// data file does not exist (the run driver turns it into completion code 91;
// a missing input is never created). A missing moment-curvature listing is
// left unopened and not created.
void OPENFILES(int& code);

}  // namespace klova
