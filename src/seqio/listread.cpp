// listread.cpp - free-format (list-directed) reads of record groups, whole
// text lines, and the line counter used in messages.
//
// Rules of one free-format read (read_list):
//   - it starts on a new line and takes as many lines as its items need;
//     whatever stands on its last line after the last item is skipped;
//   - items are separated by blanks (or tabs), a comma, or a line end; blanks
//     around a comma belong to it; a line end counts as a blank;
//   - a comma right after the start of the group or after another comma
//     stands for a null item, which leaves its variable unchanged;
//   - "r*v" is r copies of v, "r*" is r null items;
//   - a slash ends the group: the items not reached keep their values;
//   - an integer item is an optional sign and digits; a real item may also
//     carry a point and an exponent with E or D (either case), or a signed
//     exponent without the letter ("1.5+100", as the exponent form of the
//     formatted writes prints exponents of three digits);
//   - a text item ends at a blank, comma, slash or line end, unless it is
//     quoted with ' or " (a doubled quote inside stands for one quote; the
//     closing quote must be on the same line); at most maxlen characters are
//     kept.
#include <cctype>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>
#include <system_error>

#include "seqio/seqio.hpp"
#include "seqio/unitstate.hpp"

namespace klova::seqio {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool ends_value(char c) {
  return is_blank(c) || c == ',' || c == '/';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

const char* kind_text(ReadItem::Kind k) {
  switch (k) {
    case ReadItem::Kind::Int:
      return "an integer";
    case ReadItem::Kind::Real:
      return "a real number";
    case ReadItem::Kind::Text:
      break;
  }
  return "a text";
}

enum class Num { Ok, Bad, Range };

// [+-]digits into a 32-bit integer.
Num parse_int(std::string_view s, int& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return Num::Bad;
  long long acc = 0;
  bool big = false;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return Num::Bad;
    if (!big) acc = acc * 10 + (s[i] - '0');
    big = big || acc > 2147483648LL;
  }
  if (neg) acc = -acc;
  if (big || acc < INT_MIN || acc > INT_MAX) return Num::Range;
  v = static_cast<int>(acc);
  return Num::Ok;
}

// [+-](digits[.digits] | .digits)[(E|e|D|d)[+-]digits | (+|-)digits] into a
// double. The
// conversion does not depend on the process locale. A value too small for a
// double reads as zero; one too large is refused.
Num parse_real(std::string_view s, double& v) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  const std::size_t int_at = i;
  while (i < n && is_digit(s[i])) ++i;
  const std::string_view ints = s.substr(int_at, i - int_at);
  std::string_view frac;
  if (i < n && s[i] == '.') {
    const std::size_t frac_at = ++i;
    while (i < n && is_digit(s[i])) ++i;
    frac = s.substr(frac_at, i - frac_at);
  }
  if (ints.empty() && frac.empty()) return Num::Bad;
  long exp = 0;
  // The exponent letter may be left out before a signed exponent: the
  // exponent form of the formatted writes prints a three-digit exponent as
  // "1.2345678+100", and what the file layer writes it must read back.
  const bool letter = i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd');
  const bool sign_only = i < n && (s[i] == '+' || s[i] == '-');
  if (letter || sign_only) {
    if (letter) ++i;
    bool eneg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    const std::size_t exp_at = i;
    while (i < n && is_digit(s[i])) {
      if (exp < 1000000) exp = exp * 10 + (s[i] - '0');  // far beyond any double
      ++i;
    }
    if (i == exp_at) return Num::Bad;
    if (eneg) exp = -exp;
  }
  if (i != n) return Num::Bad;

  std::string t = ints.empty() ? std::string("0") : std::string(ints);
  if (!frac.empty()) {
    t += '.';
    t += frac;
  }
  t += 'e';
  t += std::to_string(exp);
  double x = 0.0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (r.ec == std::errc::result_out_of_range) {
    // Decimal magnitude of the leading non-zero digit decides: overflow or
    // a value below the smallest double.
    long mag = 0;
    const std::size_t k = ints.find_first_not_of('0');
    if (k != std::string_view::npos) {
      mag = static_cast<long>(ints.size() - k) - 1;
    } else {
      const std::size_t f = frac.find_first_not_of('0');
      mag = (f == std::string_view::npos) ? -1 : -static_cast<long>(f) - 1;
    }
    if (mag + exp > 0) return Num::Range;
    x = 0.0;
  } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
    return Num::Bad;
  }
  v = neg ? -x : x;
  return Num::Ok;
}

// The state of one read_list call on a locked unit.
class ListRead {
 public:
  ListRead(detail::Unit& u, std::span<const ReadItem> items) : u_(u), items_(items) {}

  std::size_t run() {
    next_line(0);
    if (items_.empty()) return 0;  // a read of nothing skips one line
    std::size_t k = 0;             // items taken so far
    bool after_comma = true;       // a comma now would stand for a null item
    while (k < items_.size()) {
      while (i_ < line_.size() && is_blank(line_[i_])) ++i_;
      if (i_ == line_.size()) {
        next_line(k);
        continue;
      }
      const char c = line_[i_];
      if (c == ',') {
        if (after_comma) ++k;  // null: the item keeps its value
        after_comma = true;
        ++i_;
        continue;
      }
      if (c == '/') return k;
      k = value(k);
      after_comma = false;
    }
    count_ignored();
    return items_.size();
  }

  // Values left on the last line after the group's last item (read: skipped).
  std::size_t ignored() const { return ignored_; }

 private:
  // Fetches the next line; an end of file while item k is awaited ends the read.
  void next_line(std::size_t k) {
    if (detail::fetch_line(u_, line_)) {
      i_ = 0;
      return;
    }
    const bool none = items_.empty();
    throw IoError(u_.path, u_.recno, 0, none ? "a line" : kind_text(items_[k].kind), std::string(END_OF_FILE),
                  none ? 0 : static_cast<int>(k + 1));
  }

  [[noreturn]] void fail(std::size_t col0, std::string expected, std::string_view found,
                         std::size_t k) const {
    throw IoError(u_.path, u_.recno, static_cast<long>(col0 + 1), std::move(expected), std::string(found),
                  static_cast<int>(k + 1));
  }

  // One value (with its repeat count) starting at i_, given to items k, k+1,
  // ...; returns the index of the next item.
  std::size_t value(std::size_t k) {
    const std::size_t n = line_.size();
    std::size_t count = 1;
    std::size_t j = i_;
    while (j < n && is_digit(line_[j])) ++j;
    if (j > i_ && j < n && line_[j] == '*') {
      int r = 0;
      const std::string_view rtext(line_.data() + i_, j - i_);
      if (parse_int(rtext, r) != Num::Ok || r < 1)
        fail(i_, "a repeat count of at least 1", std::string_view(line_.data() + i_, j + 1 - i_), k);
      count = static_cast<std::size_t>(r);
      i_ = j + 1;
    }

    const std::size_t at = i_;
    bool null = false;
    bool quoted = false;
    std::string text;
    if (i_ == n || ends_value(line_[i_])) {
      null = true;  // "r*"
    } else if (line_[i_] == '\'' || line_[i_] == '"') {
      quoted = true;
      const char q = line_[i_++];
      for (;;) {
        if (i_ == n)
          fail(at, std::string("a closing ") + q + " on the same line", std::string_view(line_).substr(at),
               k);
        if (line_[i_] == q) {
          if (i_ + 1 < n && line_[i_ + 1] == q) {
            text += q;
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        text += line_[i_++];
      }
      if (i_ < n && !ends_value(line_[i_]))
        fail(i_, "a blank, comma or slash after the quoted text",
             std::string_view(line_).substr(at, i_ + 1 - at), k);
    } else {
      while (i_ < n && !ends_value(line_[i_])) ++i_;
      text.assign(line_, at, i_ - at);
    }
    const std::string_view raw(line_.data() + at, i_ - at);

    for (std::size_t r = 0; r < count && k < items_.size(); ++r, ++k) {
      if (!null) assign(items_[k], text, quoted, raw, at, k);
    }
    return k;
  }

  void assign(const ReadItem& it, const std::string& text, bool quoted, std::string_view raw, std::size_t at,
              std::size_t k) const {
    switch (it.kind) {
      case ReadItem::Kind::Int: {
        int v = 0;
        const Num r = quoted ? Num::Bad : parse_int(text, v);
        if (r == Num::Bad) fail(at, "an integer", raw, k);
        if (r == Num::Range) fail(at, "an integer in -2147483648..2147483647", raw, k);
        *static_cast<int*>(it.target) = v;
        break;
      }
      case ReadItem::Kind::Real: {
        double v = 0.0;
        const Num r = quoted ? Num::Bad : parse_real(text, v);
        if (r == Num::Bad) fail(at, "a real number", raw, k);
        if (r == Num::Range) fail(at, "a real number of magnitude below 1.7E+308", raw, k);
        *static_cast<double*>(it.target) = v;
        break;
      }
      case ReadItem::Kind::Text:
        static_cast<std::string*>(it.target)->assign(text, 0, it.maxlen);
        break;
    }
  }

  // Counts the values that stand on the rest of the line: blank- or
  // comma-separated, "r*v" as r values, a quoted text as one; a slash ends
  // the count (what follows it is a remark). Nulls are not values.
  void count_ignored() {
    const std::size_t n = line_.size();
    std::size_t j = i_;
    while (j < n) {
      const char c = line_[j];
      if (is_blank(c) || c == ',') {
        ++j;
        continue;
      }
      if (c == '/') return;
      std::size_t count = 1;
      std::size_t d = j;
      while (d < n && is_digit(line_[d])) ++d;
      if (d > j && d < n && line_[d] == '*') {
        int r = 0;
        count = (parse_int(std::string_view(line_.data() + j, d - j), r) == Num::Ok && r > 0)
                    ? static_cast<std::size_t>(r)
                    : 1;
        j = d + 1;
        if (j == n || ends_value(line_[j])) continue;  // "r*": nulls
      }
      if (line_[j] == '\'' || line_[j] == '"') {
        const char q = line_[j++];
        while (j < n && line_[j] != q) ++j;
        if (j < n) ++j;
      }
      while (j < n && !ends_value(line_[j])) ++j;
      ignored_ += count;
    }
  }

  detail::Unit& u_;
  std::span<const ReadItem> items_;
  std::string line_;
  std::size_t i_ = 0;        // next character of line_
  std::size_t ignored_ = 0;  // values skipped after the last item
};

}  // namespace

// Reads one record group into `items` (rules in the file comment). Returns the
// number of items taken (assigned or null) before a slash, or items.size().
std::size_t read_list(int unit, std::span<const ReadItem> items) {
  std::size_t ignored = 0;
  return read_list(unit, items, ignored);
}

std::size_t read_list(int unit, std::span<const ReadItem> items, std::size_t& ignored) {
  std::unique_lock<std::mutex> lock;
  detail::Unit& u = detail::unit_for_read(unit, lock, Form::Formatted);
  ListRead r(u, items);
  const std::size_t n = r.run();
  ignored = r.ignored();
  return n;
}

// The next line as a text of `width` characters: blank-padded or cut.
std::string read_text(int unit, std::size_t width) {
  std::string line = read_line(unit);
  line.resize(width, ' ');
  return line;
}

std::string read_line(int unit) {
  std::unique_lock<std::mutex> lock;
  detail::Unit& u = detail::unit_for_read(unit, lock, Form::Formatted);
  std::string line;
  if (!detail::fetch_line(u, line))
    throw IoError(u.path, u.recno, 0, "a line of text", std::string(END_OF_FILE));
  return line;
}

// 1-based number of the line the next read starts on; 0 when not open.
long current_line(int unit) {
  detail::Unit* u = detail::unit_at(unit);
  if (u == nullptr) return 0;
  const std::lock_guard<std::mutex> lock(u->mu);
  return u->fd < 0 ? 0 : u->recno + 1;
}

}  // namespace klova::seqio
