// units_table.hpp - the unit numbers of the run's files.
//
// Every file of a run is reached through a fixed unit number; its name is a
// line of "Names.dat" (FILENAMES, filenames.hpp). Report routines take the
// unit as their first argument: seqio::write(RESFILE, ...). The comment of
// each unit gives its line of "Names.dat" and who opens it.
#pragma once

namespace klova {

inline constexpr int INPFILE = 15;   // line 5: input data file; opened by OPENFILES
inline constexpr int ECHOFILE = 32;  // line 6: input echo report; OPENFILES
inline constexpr int RESFILE = 16;   // line 7: results report (buffered); OPENFILES
inline constexpr int SUMFILE = 18;   // line 8: summary report; OPENFILES
inline constexpr int PLOTFILE = 17;  // line 9: plot data; OPENFILES
inline constexpr int RUNLOG = 10;    // line 10: runtime log; OPENFILES
inline constexpr int STATFILE = 19;  // line 11: status file; OPENFILES
inline constexpr int SHORTRES = 14;  // line 12: short results (buffered); OPENFILES
inline constexpr int PROGFILE = 21;  // line 13: progress file; opened for each message (progress.hpp)
inline constexpr int AXDIAG = 20;    // line 14: axial and torque curve-generation tables; OPENFILES
inline constexpr int CAPPTSCR =
    11;  // line 15: point scratch of the stiffness estimation; main loop, cap stiffness
inline constexpr int PUSHSCR =
    12;                            // line 16: step scratch of the estimation passes; main loop, cap stiffness
inline constexpr int RESSCR = 13;  // line 17: result scratch of the result writers; group solution, reports
inline constexpr int STOPFILE = 22;   // line 18: stop-flag file; opened for each check (progress.hpp)
inline constexpr int EQSTFFILE = 23;  // line 19: equivalent-stiffness file; around each load-case solve
inline constexpr int EQSTFLOG = 24;   // line 20: equivalent-stiffness log; main loop, load-case phase
inline constexpr int WARNSCR = 25;    // line 21: per-pile warning scratch; single-pile and group solution
inline constexpr int ITERTRACE = 26;  // line 22: iteration trace; OPENFILES
inline constexpr int AXLIST = 27;     // line 23: axial load-transfer listing; OPENFILES
inline constexpr int CURVDATA = 28;   // line 24: curve data file; input reader
inline constexpr int PTSFILE = 29;    // line 25: cap stiffness points file; OPENFILES
inline constexpr int SUMSCR = 30;     // line 26: summary scratch, copied into SUMFILE at the end; OPENFILES
inline constexpr int NAMESUNIT = 31;  // "Names.dat" itself, while OPENFILES reads it
inline constexpr int MCURVLST = 33;   // line 27: moment-curvature listing from the front end; OPENFILES
inline constexpr int AXCURVOUT = 34;  // line 28: generated axial-curve listing; input echo

}  // namespace klova
