// reportline.hpp - report lines built piece by piece.
//
// A table row whose columns vary at run time (the number of columns depends on
// the model, or a real's best form depends on its magnitude) is written by
// calling the piece routines from left to right on one unit and closing the
// line with WREOL; every line so built ends with one blank. Each piece is one
// formatted write whose format ends in "\", so the line stays open. A caller
// may also open a line with its own write ending in "\" and continue it here.
//
// FMTREAL and PADBLANK build the same kind of row inside a caller's text
// buffer: `pos` is the number of characters already placed (0-based offset of
// the next one).
//
// Widths and digit counts go into the run-time format as two decimal digits,
// so each must lie in 0..99. A routine given one outside that range writes
// nothing and records a seqio::IoError naming itself and the bad value (the
// run driver reports it after the step); it never throws, because the report
// sections call these routines inside OpenMP regions.
//
// The routines keep no state: several threads may build lines at once, each
// on its own unit.
#pragma once

#include <span>
#include <string_view>

#include "core/fstr.hpp"

namespace klova {

// One real in a field of w characters, fixed-point or exponent form by its
// magnitude. With L = log10|v|: zero (or |v| < 1e-50) prints as Fw.n of 0;
// values with 10^(1-n) < |v| < 10^n (bounds in single precision) print as
// Fw.d with d = n - k, k = trunc(L) less 1 when negative (n+1 significant
// digits above 1, n decimals in (0.1, 1), n+2 decimals in (0.01, 0.1]);
// everything else (also NaN) as 1PEw.n. unit: open output unit; w: field
// width 0..99; n: digits 0..99; v: the value.
void WRREALG(const int& unit, const int& w, const int& n, const double& v);

// The integer v right-justified in w characters (Iw). w: 0..99.
void WRINT(const int& unit, const int& w, const int& v);

// n blanks, one write each; nothing when n < 1.
void WRBLANKS(const int& unit, const int& n);

// A blank, the 10-character text, a blank (12 characters).
void WRSTR10(const int& unit, const FStr<10>& text);

// A blank, the 6-character text, a blank (8 characters).
void WRSTR6(const int& unit, const FStr<6>& text);

// The text as it stands, in its own width (1, 2 or 3 characters).
void WRCHAR1(const int& unit, const FStr<1>& text);
void WRSTR2(const int& unit, const FStr<2>& text);
void WRSTR3(const int& unit, const FStr<3>& text);

// The text (at most its first 256 characters) without its trailing blanks,
// one character per write; embedded blanks are kept, an all-blank text
// writes nothing.
void WRTRIM(const int& unit, std::string_view text);

// One blank, then the line end.
void WREOL(const int& unit);

// The real v in w characters placed in buf at pos+1 ... pos+w (1-based), and
// pos advanced by w. The rule of WRREALG, except that the lower bound of the
// fixed-point form is 10^(3-n): with n = 4 only |v| > 0.1 prints fixed-point.
// w: 0..50 (the field is formatted in a 50-character scratch text); n: 0..99.
// Only what fits in buf is placed and pos advances by what was placed; a
// field that does not fit, or a pos outside 0..buf.size(), is recorded as an
// error.
void FMTREAL(std::span<char> buf, const int& w, const int& n, const double& v, int& pos);

// n blanks placed in buf from pos+1 when n > 0, pos advanced by n; for n <= 0
// nothing is placed and pos += n (a negative n steps back). Bounded as
// FMTREAL.
void PADBLANK(std::span<char> buf, const int& n, int& pos);

}  // namespace klova
