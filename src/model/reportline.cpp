// reportline.cpp - the piece routines of report lines (see reportline.hpp).
#include "model/reportline.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The scratch text of the internal write of FMTREAL.
constexpr int kScratch = 50;

// Records a refused argument as a write error of `routine`. Never throws:
// these routines run inside OpenMP regions.
void refuse(int unit, const char* routine, const std::string& expected, const std::string& found) noexcept {
  try {
    std::string file;
    if (unit >= 0) {
      file = seqio::name_of(unit);
      if (file.empty()) file = "unit " + std::to_string(unit);
    }
    seqio::IoError e(file, 0, 0, expected, found);
    e.set_context(routine);
    seqio::record_write_error(e);
  } catch (...) {
    // Out of memory while composing the message: the failure is marked.
    seqio::record_lost_write_error();
  }
}

// A width or digit count goes into the format text as two decimal digits.
bool two_digits_ok(int x) {
  return x >= 0 && x <= 99;
}

// Checks one width or digit count; records the refusal when it is outside
// 0..99. unit < 0 for the buffer routines.
bool check_two_digits(int unit, const char* routine, const char* what, int x) noexcept {
  if (two_digits_ok(x)) return true;
  try {
    refuse(unit, routine, std::string(what) + " in 0..99", std::to_string(x));
  } catch (...) {
    seqio::record_lost_write_error();
  }
  return false;
}

// Builds a format text in a small local array (no allocation on the hot path).
class FormatText {
 public:
  FormatText& text(std::string_view s) {
    for (char ch : s) c_[n_++] = ch;
    return *this;
  }
  // x as two decimal digits with leading zero, as "(I2.2)" writes 0..99.
  FormatText& two(int x) {
    c_[n_++] = static_cast<char>('0' + x / 10);
    c_[n_++] = static_cast<char>('0' + x % 10);
    return *this;
  }
  std::string_view view() const { return {c_, n_}; }

 private:
  char c_[32];
  std::size_t n_ = 0;
};

// The form a real takes in WRREALG and FMTREAL.
struct RealForm {
  bool fixed;    // Fw.d when true, 1PEw.n otherwise
  int d;         // decimals of the fixed-point form
  double value;  // the value written (exactly 0 for a value below 1e-50)
};

// Chooses fixed-point or exponent form. lowexp is 1 for WRREALG and 3 for
// FMTREAL: the fixed-point form needs 10^(lowexp-n) < |v| < 10^n, bounds in
// single precision widened to double. NaN fails both tests: exponent form.
RealForm choose_form(int n, double v, int lowexp) {
  const double a = std::fabs(v);
  if (v == 0.0 || a < 1e-50) return {true, n, 0.0};
  const double lower = sp_pow10(lowexp - n);
  const double upper = sp_pow10(n);
  if (!(a > lower) || !(a < upper)) return {false, n, v};
  // k = log10|v| truncated toward zero, one less when negative (a is finite
  // here, so |log10 a| < 400 and the conversion is defined).
  int k = static_cast<int>(std::log10(a));
  if (k < 0) k -= 1;
  const int d = n - k;
  // k <= -3 (|v| <= 0.01): too many leading zeros for the fixed-point form.
  if (d > n + 2) return {false, n, v};
  return {true, d, v};
}

// "(   1Fww.dd" or "(1P,1Eww.nn", closed by ",\)" (line kept open) or ")".
FormatText real_format(const RealForm& f, int w, int n, bool open_line) {
  FormatText t;
  if (f.fixed)
    t.text("(   1F").two(w).text(".").two(f.d);
  else
    t.text("(1P,1E").two(w).text(".").two(n);
  t.text(open_line ? ",\\)" : ")");
  return t;
}

// Checks w and n of WRREALG/FMTREAL and the decimals the value leads to.
bool real_args_ok(int unit, const char* routine, int w, int maxw, int n) noexcept {
  if (w < 0 || w > maxw) {
    try {
      refuse(unit, routine,
             "a field width in 0.." + std::to_string(maxw) +
                 (maxw < 99 ? " (the field is formatted in a 50-character scratch text)" : ""),
             std::to_string(w));
    } catch (...) {
      seqio::record_lost_write_error();
    }
    return false;
  }
  return check_two_digits(unit, routine, "a digit count", n);
}

bool decimals_ok(int unit, const char* routine, int n, int d) noexcept {
  if (two_digits_ok(d)) return true;
  try {
    refuse(unit, routine, "a decimal count in 0..99 (digits " + std::to_string(n) + ")", std::to_string(d));
  } catch (...) {
    seqio::record_lost_write_error();
  }
  return false;
}

// Checks that characters pos+1 ... pos+count (1-based) lie in buf; records
// the refusal otherwise. Returns how many of them can be placed from pos.
int room_in_buffer(std::span<char> buf, const char* routine, int count, int pos) noexcept {
  const long long size = static_cast<long long>(buf.size());
  const long long first = static_cast<long long>(pos) + 1;
  const long long last = static_cast<long long>(pos) + count;
  if (pos >= 0 && last <= size) return count;
  try {
    refuse(-1, routine, "a field within the " + std::to_string(size) + "-character text buffer",
           "characters " + std::to_string(first) + " to " + std::to_string(last));
  } catch (...) {
    seqio::record_lost_write_error();
  }
  if (pos < 0 || pos >= size) return 0;
  return static_cast<int>(size - pos);
}

}  // namespace

void WRREALG(const int& unit, const int& w, const int& n, const double& v) {
  if (!real_args_ok(unit, "WRREALG", w, 99, n)) return;
  const RealForm f = choose_form(n, v, 1);
  if (f.fixed && !decimals_ok(unit, "WRREALG", n, f.d)) return;
  seqio::write(unit, real_format(f, w, n, true).view(), {f.value});
}

void WRINT(const int& unit, const int& w, const int& v) {
  if (!check_two_digits(unit, "WRINT", "a field width", w)) return;
  FormatText t;
  t.text("(    I").two(w).text(",\\)");
  seqio::write(unit, t.view(), {v});
}

void WRBLANKS(const int& unit, const int& n) {
  for (int i = 1; i <= n; ++i) seqio::write(unit, "(1H ,\\)");
}

void WRSTR10(const int& unit, const FStr<10>& text) {
  seqio::write(unit, "(1H ,\\)");
  seqio::write(unit, "(A10 ,\\)", {text.view()});
  seqio::write(unit, "(1H ,\\)");
}

void WRSTR6(const int& unit, const FStr<6>& text) {
  seqio::write(unit, "(1H ,\\)");
  seqio::write(unit, "(A6 ,\\)", {text.view()});
  seqio::write(unit, "(1H ,\\)");
}

void WRCHAR1(const int& unit, const FStr<1>& text) {
  seqio::write(unit, "(A1 ,\\)", {text.view()});
}

void WRSTR2(const int& unit, const FStr<2>& text) {
  seqio::write(unit, "(A2 ,\\)", {text.view()});
}

void WRSTR3(const int& unit, const FStr<3>& text) {
  seqio::write(unit, "(A3 ,\\)", {text.view()});
}

void WRTRIM(const int& unit, std::string_view text) {
  // The text is a 256-character variable: longer input is cut there.
  std::string_view s = text.substr(0, std::min<std::size_t>(text.size(), 256));
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  for (std::size_t i = 0; i < s.size(); ++i) seqio::write(unit, "(A1 ,\\)", {s.substr(i, 1)});
}

void WREOL(const int& unit) {
  seqio::write(unit, "(1H )");
}

void FMTREAL(std::span<char> buf, const int& w, const int& n, const double& v, int& pos) {
  if (!real_args_ok(-1, "FMTREAL", w, kScratch, n)) return;
  const RealForm f = choose_form(n, v, 3);
  if (f.fixed && !decimals_ok(-1, "FMTREAL", n, f.d)) return;
  // Format into the scratch text, then copy its first w characters.
  char scratch[kScratch];
  if (!seqio::write_internal(std::span<char>(scratch, kScratch), real_format(f, w, n, false).view(),
                             {f.value}))
    return;
  const int k = room_in_buffer(buf, "FMTREAL", w, pos);
  if (k > 0) std::copy_n(scratch, k, buf.begin() + pos);
  pos += k;
}

void PADBLANK(std::span<char> buf, const int& n, int& pos) {
  if (n <= 0) {
    // Nothing placed; the position moves by n as the caller asked.
    pos = static_cast<int>(std::max<long long>(INT_MIN, static_cast<long long>(pos) + n));
    return;
  }
  const int k = room_in_buffer(buf, "PADBLANK", n, pos);
  if (k > 0) std::fill_n(buf.begin() + pos, k, ' ');
  pos += k;
}

}  // namespace klova
