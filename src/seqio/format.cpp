// format.cpp - formatted write: the format parser, its per-thread cache and
// the edit descriptors (nX, Iw[.m], Fw.d, Ew.d[Ee], Dw.d, Gw.d[Ee], kP, A[w],
// literals, "/", "\"), plus format() and write_internal().
//
// Numbers are converted with std::to_chars at a given precision, which rounds
// the exact binary value correctly (ties to even), so every field shows the
// same digits as a conforming compiler's output; the layout (leading zero,
// exponent field, asterisks) is then put together around those digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "seqio/format_impl.hpp"
#include "seqio/seqio.hpp"

namespace klova::seqio::detail {

namespace {

// Largest width, digit count or repeat count a format may give: far beyond any
// report, small enough that no field can exhaust memory.
constexpr long long MAXNUMBER = 1'000'000;

// Parsed formats kept per thread before the cache starts afresh.
constexpr std::size_t MAXCACHED = 4096;

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// ------------------------------------------------------------------ parser

// Recursive descent over the format text. Blanks are insignificant outside
// literals, commas between descriptors may be left out, descriptor letters
// may be lower case.
class Parser {
 public:
  Parser(std::string_view s, Format& f) : s_(s), f_(f) {}

  void parse() {
    if (peek() != '(') fail(i_);
    ++i_;
    list(0);
    skip();
    if (i_ != s_.size()) fail(i_);
  }

 private:
  [[noreturn]] void fail(std::size_t at) {
    throw IoError("format", 0, static_cast<long>(at + 1), "a valid format", std::string(s_));
  }
  void skip() {
    while (i_ < s_.size() && is_blank(s_[i_])) ++i_;
  }
  char peek() {
    skip();
    return i_ < s_.size() ? upper(s_[i_]) : '\0';
  }
  // An unsigned number; blanks between its digits are ignored.
  bool number(std::int32_t& v) {
    skip();
    if (i_ >= s_.size() || !is_digit(s_[i_])) return false;
    const std::size_t at = i_;
    long long acc = 0;
    while (i_ < s_.size()) {
      if (is_digit(s_[i_])) {
        acc = acc * 10 + (s_[i_] - '0');
        if (acc > MAXNUMBER) fail(at);
        ++i_;
      } else if (is_blank(s_[i_])) {
        std::size_t j = i_;
        while (j < s_.size() && is_blank(s_[j])) ++j;
        if (j < s_.size() && is_digit(s_[j])) {
          i_ = j;
        } else {
          break;
        }
      } else {
        break;
      }
    }
    v = static_cast<std::int32_t>(acc);
    return true;
  }
  void push(const Node& nd) {
    f_.nodes.push_back(nd);
    if (nd.w > 0) f_.hint += static_cast<std::size_t>(nd.w) * static_cast<std::size_t>(nd.rep);
  }
  // Literal text; joined to a literal just before it (no jump lands between them).
  void literal(std::string_view text, std::size_t at) {
    if (!f_.nodes.empty() && f_.nodes.back().op == Op::Lit &&
        static_cast<std::size_t>(f_.nodes.back().a + f_.nodes.back().b) == f_.pool.size()) {
      f_.pool.append(text);
      f_.nodes.back().b += static_cast<std::int32_t>(text.size());
    } else {
      Node nd{Op::Lit};
      nd.a = static_cast<std::int32_t>(f_.pool.size());
      nd.b = static_cast<std::int32_t>(text.size());
      nd.col = static_cast<std::int32_t>(at + 1);
      f_.pool.append(text);
      f_.nodes.push_back(nd);
    }
    f_.hint += text.size();
  }
  // 'text' or "text", the quote doubled inside.
  void quoted(std::size_t at) {
    const char q = s_[i_++];
    std::string text;
    for (;;) {
      if (i_ >= s_.size()) fail(at);
      const char c = s_[i_];
      if (c == q) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
          text += q;
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      text += c;
      ++i_;
    }
    literal(text, at);
  }

  // Items up to and including the closing parenthesis of this level.
  void list(int level) {
    bool first = true;
    bool after_comma = false;
    for (;;) {
      const char c = peek();
      if (c == '\0') fail(i_);
      if (c == ')') {
        if (after_comma || (first && level > 0)) fail(i_);
        ++i_;
        return;
      }
      if (c == ',') {
        if (first || after_comma) fail(i_);
        ++i_;
        after_comma = true;
        continue;
      }
      item(level);
      first = false;
      after_comma = false;
    }
  }

  void item(int level) {
    skip();
    const std::size_t at = i_;
    Node nd{Op::Lit};
    nd.col = static_cast<std::int32_t>(at + 1);
    int sign = 0;
    if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) {
      sign = s_[i_] == '-' ? -1 : 1;
      ++i_;
    }
    std::int32_t n = 0;
    const bool has_n = number(n);
    if (sign != 0 && !has_n) fail(at);
    const char c = peek();
    if (sign != 0 && c != 'P') fail(at);
    if (has_n && n == 0 && c != 'P') fail(at);  // a zero count or repeat means nothing
    switch (c) {
      case 'P':
        if (!has_n) fail(at);
        ++i_;
        nd.op = Op::Scale;
        nd.a = sign < 0 ? -n : n;
        push(nd);
        return;
      case 'X':
        ++i_;
        nd.op = Op::X;
        nd.rep = has_n ? n : 1;
        push(nd);
        f_.hint += static_cast<std::size_t>(nd.rep);
        return;
      case 'H': {
        if (!has_n) fail(at);
        ++i_;
        if (s_.size() - i_ < static_cast<std::size_t>(n)) fail(at);
        literal(s_.substr(i_, static_cast<std::size_t>(n)), at);
        i_ += static_cast<std::size_t>(n);
        return;
      }
      case '\'':
      case '"':
        if (has_n) fail(at);  // a repeated literal is written as a group: 73('-')
        quoted(at);
        return;
      case '/':
        ++i_;
        nd.op = Op::Slash;
        nd.rep = has_n ? n : 1;
        push(nd);
        return;
      case '\\':
      case '$':
        if (has_n) fail(at);
        ++i_;
        nd.op = Op::Backslash;
        push(nd);
        return;
      case '(': {
        ++i_;
        if (level + 1 > MAXDEPTH) fail(at);
        nd.op = Op::GroupBegin;
        nd.rep = has_n ? n : 1;
        const auto begin = static_cast<std::int32_t>(f_.nodes.size());
        push(nd);
        list(level + 1);
        Node end{Op::GroupEnd};
        end.a = begin;
        end.col = nd.col;
        f_.nodes[static_cast<std::size_t>(begin)].a = static_cast<std::int32_t>(f_.nodes.size());
        push(end);
        if (level == 0) f_.revert = begin;  // reversion goes back to the last top-level group
        return;
      }
      case 'I':
      case 'F':
      case 'E':
      case 'D':
      case 'G':
      case 'A':
        ++i_;
        nd.rep = has_n ? n : 1;
        data(c, nd);
        f_.has_data = true;
        push(nd);
        return;
      default:
        fail(at);
    }
  }

  // Width, decimals and exponent digits of a data edit descriptor.
  void data(char c, Node& nd) {
    switch (c) {
      case 'A':
        nd.op = Op::A;
        if (number(nd.w) && nd.w == 0) fail(i_);
        return;
      case 'I':
        nd.op = Op::I;
        if (!number(nd.w)) fail(i_);
        if (peek() == '.') {
          ++i_;
          if (!number(nd.d)) fail(i_);
        }
        return;
      default:
        break;
    }
    nd.op = c == 'F' ? Op::F : c == 'E' ? Op::E : c == 'D' ? Op::D : Op::G;
    if (!number(nd.w)) fail(i_);
    if (nd.op == Op::G && nd.w == 0) fail(i_);
    if (peek() != '.') fail(i_);
    ++i_;
    if (!number(nd.d)) fail(i_);
    if ((nd.op == Op::E || nd.op == Op::G) && peek() == 'E') {
      ++i_;
      if (!number(nd.e) || nd.e == 0) fail(i_);
    }
  }

  std::string_view s_;
  Format& f_;
  std::size_t i_ = 0;
};

// ------------------------------------------------------------------ digits

// Scratch for the digits of one number: on the stack unless a field is huge.
class DigitBuf {
 public:
  explicit DigitBuf(std::size_t n) {
    if (n > sizeof(small_)) {
      big_ = std::make_unique<char[]>(n);
      p_ = big_.get();
      cap_ = n;
    }
  }
  char* data() { return p_; }
  char* end() { return p_ + cap_; }

 private:
  char small_[384];
  std::unique_ptr<char[]> big_;
  char* p_ = small_;
  std::size_t cap_ = sizeof(small_);
};

// A non-negative decimal 0.dig[0..len) x 10^P; zero when len == 0.
struct Dec {
  const char* dig = nullptr;
  int len = 0;
  int P = 0;
  char at(int j) const { return (j >= 0 && j < len) ? dig[j] : '0'; }
};

// a > 0 rounded to p >= 1 significant digits. buf needs p + 8 characters.
Dec significant(double a, int p, DigitBuf& buf) {
  char* b = buf.data();
  const auto r = std::to_chars(b, buf.end(), a, std::chars_format::scientific, p - 1);
  // "d.ddde+XX" (or "de+XX" when p == 1): read the exponent from the end.
  char* e = r.ptr - 1;
  while (*e != 'e') --e;
  int ex = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, ex);
  Dec v;
  if (p > 1) {
    b[1] = b[0];  // close the gap of the point: the digits run from b + 1
    v.dig = b + 1;
  } else {
    v.dig = b;
  }
  v.len = p;
  v.P = ex + 1;
  return v;
}

// a >= 0 rounded to f >= 0 decimals. buf needs (integer digits) + f + 2 characters.
Dec decimals(double a, int f, DigitBuf& buf) {
  char* b = buf.data();
  const auto r = std::to_chars(b, buf.end(), a, std::chars_format::fixed, f);
  int nint = static_cast<int>(r.ptr - b);
  Dec v;
  if (f > 0) {
    nint -= f + 1;
    std::memmove(b + 1, b, static_cast<std::size_t>(nint));
    v.dig = b + 1;
  } else {
    v.dig = b;
  }
  v.len = nint + f;
  v.P = nint;
  while (v.len > 0 && *v.dig == '0') {
    ++v.dig;
    --v.len;
    --v.P;
  }
  return v;
}

// ------------------------------------------------------------------ fields

void stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

// Room for a field of n characters at the end of out.
char* grow(std::string& out, std::size_t n) {
  const std::size_t o = out.size();
  out.resize(o + n);
  return out.data() + o;
}

// NaN and infinities as a conforming compiler writes them: "NaN", "Infinity"
// or "Inf" (the short form when the long one does not fit), right-justified.
void nonfinite(std::string& out, int w, double x) {
  std::string_view t;
  if (std::isnan(x)) {
    t = "NaN";
  } else if (x > 0) {
    t = (w == 0 || w >= 8) ? "Infinity" : "Inf";
  } else {
    t = (w == 0 || w >= 9) ? "-Infinity" : "-Inf";
  }
  if (w > 0 && static_cast<int>(t.size()) > w) return stars(out, w);
  if (w > static_cast<int>(t.size())) out.append(static_cast<std::size_t>(w) - t.size(), ' ');
  out.append(t);
}

// Fixed-point field of width w (0: minimal) with d decimals of v x 10^shift.
// The zero before the point of a value below one is left out when the field
// has no room for it (and there are decimals). False when it does not fit.
bool put_fixed(std::string& out, int w, bool neg, const Dec& v, int shift, int d) {
  const int pt = v.len == 0 ? 0 : v.P + shift;  // digits before the point
  const int nint = pt > 0 ? pt : 0;
  bool zero = nint == 0;
  long long len = (neg ? 1 : 0) + (zero ? 1 : nint) + 1LL + d;
  if (zero && w > 0 && len > w && d > 0) {
    zero = false;
    --len;
  }
  if (w > 0 && len > w) return false;
  const std::size_t n = w > 0 ? static_cast<std::size_t>(w) : static_cast<std::size_t>(len);
  char* p = grow(out, n);
  p = std::fill_n(p, n - static_cast<std::size_t>(len), ' ');
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  for (int j = 0; j < nint; ++j) *p++ = v.at(j);
  *p++ = '.';
  for (int j = 0; j < d; ++j) *p++ = v.at(pt + j);
  return true;
}

// Exponent field of width w (0: minimal): mantissa with scale factor k, then
// the exponent ("E+dd", "+ddd" beyond 99, or letter, sign and edig digits).
// v holds the p significant digits the scale factor calls for. False when the
// field does not fit.
bool put_exponent(std::string& out, int w, bool neg, const Dec& v, int k, int d, int edig, char letter) {
  const int ex = v.len == 0 ? 0 : v.P - k;
  const int aex = ex < 0 ? -ex : ex;
  int ndig = 1;  // digits of |ex|
  for (int a = aex; a >= 10; a /= 10) ++ndig;
  int width = 0;  // exponent digits written
  bool with_letter = true;
  if (edig > 0) {
    if (ndig > edig) return false;
    width = edig;
  } else {
    if (aex > 999) return false;
    with_letter = aex <= 99;  // "E+dd", or "+ddd" in the same four columns
    width = with_letter ? 2 : 3;
  }
  const int elen = (with_letter ? 1 : 0) + 1 + width;
  const int nint = k > 0 ? k : 0;
  const int nfrac = k > 0 ? d - k + 1 : d;
  bool zero = k <= 0;
  long long len = (neg ? 1 : 0) + (zero ? 1 : nint) + 1LL + nfrac + elen;
  if (zero && w > 0 && len > w) {
    zero = false;
    --len;
  }
  if (w > 0 && len > w) return false;
  const std::size_t n = w > 0 ? static_cast<std::size_t>(w) : static_cast<std::size_t>(len);
  char* p = grow(out, n);
  p = std::fill_n(p, n - static_cast<std::size_t>(len), ' ');
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  for (int j = 0; j < nint; ++j) *p++ = v.at(j);
  *p++ = '.';
  if (k > 0) {
    for (int j = nint; j < nint + nfrac; ++j) *p++ = v.at(j);
  } else {
    for (int j = 0; j < -k; ++j) *p++ = '0';
    for (int j = 0; j < d + k; ++j) *p++ = v.at(j);
  }
  if (with_letter) *p++ = letter;
  *p++ = ex < 0 ? '-' : '+';
  char* q = p + width;
  for (int a = aex, j = 0; j < width; ++j, a /= 10) *--q = static_cast<char>('0' + a % 10);
  return true;
}

// Fw.d with scale factor k (the value shown is x times 10^k).
void edit_f(std::string& out, int w, int d, int k, double x) {
  if (!std::isfinite(x)) return nonfinite(out, w, x);
  const bool neg = std::signbit(x);
  const double a = std::fabs(x);
  if (a == 0) {
    if (!put_fixed(out, w, neg, Dec{}, 0, d)) stars(out, w);
    return;
  }
  int e2 = 0;
  std::frexp(a, &e2);  // 2^(e2-1) <= a < 2^e2
  // Fewest integer digits the value can have: past the width it cannot fit.
  const long long least = static_cast<long long>(std::floor((e2 - 1) * 0.30102999566398120)) + 1 + k;
  if (w > 0 && least > w) return stars(out, w);
  const int most = e2 > 0 ? static_cast<int>(e2 * 0.30102999566398120) + 2 : 1;
  const int f = d + k;  // decimals of x itself
  Dec v;
  if (f >= 0) {
    DigitBuf buf(static_cast<std::size_t>(most) + static_cast<std::size_t>(f) + 8);
    v = decimals(a, f, buf);
    if (!put_fixed(out, w, neg, v, k, d)) stars(out, w);
    return;
  }
  // A negative scale factor beyond the decimals rounds x left of its point,
  // at the 10^-f place: keep the digits down to that place.
  DigitBuf buf(64);
  const int top = significant(a, 17, buf).P;  // a < 10^top, exactly (17 digits never round up a decade)
  const int p = top + f;
  DigitBuf more(static_cast<std::size_t>(std::max(p, 0)) + 16);
  if (p >= 1) {
    v = significant(a, p, more);
  } else if (p == 0 && a > 5.0 * std::pow(10.0, -f - 1)) {
    static const char one[] = "1";
    v = Dec{one, 1, -f + 1};
  }
  if (!put_fixed(out, w, neg, v, k, d)) stars(out, w);
}

// Ew.d[Ee] and Dw.d with scale factor k: -d < k <= 0 gives 0.(|k| zeros)(d+k
// digits); 0 < k < d+2 gives k digits, the point and d-k+1 digits.
void edit_e(std::string& out, int w, int d, int edig, int k, char letter, double x) {
  if (!std::isfinite(x)) return nonfinite(out, w, x);
  const bool valid = k <= 0 ? k > -d : k < d + 2;
  if (!valid) return stars(out, w);
  const int p = k <= 0 ? d + k : d + 1;
  const bool neg = std::signbit(x);
  const double a = std::fabs(x);
  DigitBuf buf(static_cast<std::size_t>(p) + 16);
  Dec v;  // zero: all digits '0', exponent 0
  if (a != 0) v = significant(a, p, buf);
  if (!put_exponent(out, w, neg, v, k, d, edig, letter)) stars(out, w);
}

// Gw.d[Ee]: fixed-point with d significant digits followed by n blanks (n = 4,
// or e+2) when the value rounded to d digits lies in [0.1, 10^d) or is zero;
// otherwise Ew.d[Ee] with the scale factor.
void edit_g(std::string& out, int w, int d, int edig, int k, double x) {
  if (!std::isfinite(x)) return nonfinite(out, w, x);
  const int n = edig > 0 ? edig + 2 : 4;
  const bool neg = std::signbit(x);
  const double a = std::fabs(x);
  if (d == 0) return edit_e(out, w, d, edig, k, 'E', x);
  if (a == 0) {
    if (w - n < 1 || !put_fixed(out, w - n, neg, Dec{}, 0, d - 1)) return stars(out, w);
    out.append(static_cast<std::size_t>(n), ' ');
    return;
  }
  DigitBuf buf(static_cast<std::size_t>(d) + 16);
  const Dec v = significant(a, d, buf);
  const int s = v.P;  // 10^(s-1) <= rounded value < 10^s
  if (s < 0 || s > d) return edit_e(out, w, d, edig, k, 'E', x);
  if (w - n < 1 || !put_fixed(out, w - n, neg, v, 0, d - s)) return stars(out, w);
  out.append(static_cast<std::size_t>(n), ' ');
}

// Iw.m: at least m digits (Iw.0 of zero is all blanks), right-justified.
void edit_i(std::string& out, int w, int m, long long x) {
  const bool neg = x < 0;
  const unsigned long long a =
      neg ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
  char dig[24];
  int nd = static_cast<int>(std::to_chars(dig, dig + sizeof(dig), a).ptr - dig);
  if (m == 0 && a == 0) nd = 0;
  const long long ndig = std::max<long long>(nd, m);
  const long long len = ndig + (neg ? 1 : 0);
  if (w > 0 && len > w) return stars(out, w);
  const std::size_t n = w > 0 ? static_cast<std::size_t>(w) : static_cast<std::size_t>(len);
  char* p = grow(out, n);
  p = std::fill_n(p, n - static_cast<std::size_t>(len), ' ');
  if (neg) *p++ = '-';
  p = std::fill_n(p, static_cast<std::size_t>(ndig - nd), '0');
  std::memcpy(p, dig, static_cast<std::size_t>(nd));
}

// A[w]: a shorter text right-justified after blanks, a longer one cut to its
// first w characters.
void edit_a(std::string& out, int w, std::string_view s) {
  if (w < 0) {
    out.append(s);
  } else if (s.size() >= static_cast<std::size_t>(w)) {
    out.append(s.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(static_cast<std::size_t>(w) - s.size(), ' ');
    out.append(s);
  }
}

[[noreturn]] void mismatch(const Format& f, const Node& nd, std::size_t item, const char* expected) {
  throw IoError("format", 0, nd.col, expected, f.text, static_cast<int>(item + 1));
}

// One data item through its descriptor.
void edit(const Format& f, const Node& nd, const Item& it, std::size_t index, int k, std::string& out) {
  using K = Item::Kind;
  switch (nd.op) {
    case Op::I:
      if (it.kind != K::Int) mismatch(f, nd, index, "an integer item");
      return edit_i(out, nd.w, nd.d, it.i);
    case Op::F:
      if (it.kind != K::Real) mismatch(f, nd, index, "a real item");
      return edit_f(out, nd.w, nd.d, k, it.d);
    case Op::E:
    case Op::D:
      if (it.kind != K::Real) mismatch(f, nd, index, "a real item");
      return edit_e(out, nd.w, nd.d, nd.e, k, nd.op == Op::E ? 'E' : 'D', it.d);
    case Op::G:
      // The general descriptor edits an integer as Iw and a text as Aw.
      if (it.kind == K::Int) return edit_i(out, nd.w, -1, it.i);
      if (it.kind == K::Text) return edit_a(out, nd.w, it.s);
      return edit_g(out, nd.w, nd.d, nd.e, k, it.d);
    case Op::A:
      if (it.kind != K::Text) mismatch(f, nd, index, "a text item");
      return edit_a(out, nd.w, it.s);
    default:
      return;
  }
}

}  // namespace

// ------------------------------------------------------------------ interface

Format parse_format(std::string_view fmt) {
  Format f;
  f.text = std::string(fmt);
  Parser(fmt, f).parse();
  return f;
}

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct FormatCache {
  std::unordered_map<std::string, std::unique_ptr<const Format>, TextHash, std::equal_to<>> map;
  const Format* last = nullptr;  // most recent hit: a report loop writes one format over and over
};

}  // namespace

const Format& cached_format(std::string_view fmt) {
  thread_local FormatCache cache;
  if (cache.last != nullptr && cache.last->text == fmt) return *cache.last;
  auto it = cache.map.find(fmt);
  if (it == cache.map.end()) {
    auto parsed = std::make_unique<const Format>(parse_format(fmt));  // throws before any change
    if (cache.map.size() >= MAXCACHED) {
      cache.map.clear();
      cache.last = nullptr;
    }
    it = cache.map.emplace(std::string(fmt), std::move(parsed)).first;
  }
  cache.last = it->second.get();
  return *cache.last;
}

// Format control: the nodes run left to right, groups repeat through a small
// stack, data descriptors take the items in order. Output stops at the first
// data descriptor without an item, or at the end of the format when no items
// remain; items left at the end start a new record and the format reverts.
void run_format(const Format& f, std::span<const Item> items, std::string& out) {
  const Node* nodes = f.nodes.data();
  const std::size_t count = f.nodes.size();
  struct Frame {
    std::size_t begin;
    std::int32_t left;
  };
  Frame stack[MAXDEPTH + 1];
  int depth = 0;
  std::size_t pc = 0;
  std::size_t next = 0;     // next item
  std::size_t taken = 0;    // items taken since the start or the last reversion
  int k = 0;                // scale factor: kept across reversion
  std::size_t pending = 0;  // blanks of X not yet written
  bool keep_open = false;   // "\" seen since the last record end

  auto end_record = [&] {
    pending = 0;  // position editing does not lengthen a record
    keep_open = false;
    out.push_back('\n');
  };

  for (;;) {
    if (pc == count) {
      if (next >= items.size()) break;
      // Items remain: a new record, then back to the last top-level group
      // (with its repeat count) or to the start. Nothing taken since the last
      // reversion means no data descriptor will ever take them.
      if (taken == 0) {
        throw IoError("format", 0, 0, "a data edit descriptor for each item", f.text,
                      static_cast<int>(next + 1));
      }
      end_record();
      pc = static_cast<std::size_t>(f.revert);
      depth = 0;
      taken = 0;
      continue;
    }
    const Node& nd = nodes[pc];
    switch (nd.op) {
      case Op::Lit:
        if (pending) out.append(std::exchange(pending, 0), ' ');
        out.append(f.pool, static_cast<std::size_t>(nd.a), static_cast<std::size_t>(nd.b));
        break;
      case Op::X:
        pending += static_cast<std::size_t>(nd.rep);
        break;
      case Op::Slash:
        for (int r = 0; r < nd.rep; ++r) end_record();
        break;
      case Op::Backslash:
        keep_open = true;
        break;
      case Op::Scale:
        k = nd.a;
        break;
      case Op::GroupBegin:
        stack[depth++] = Frame{pc, nd.rep};
        break;
      case Op::GroupEnd:
        if (--stack[depth - 1].left > 0) {
          pc = stack[depth - 1].begin + 1;
          continue;
        }
        --depth;
        break;
      default:
        for (int r = 0; r < nd.rep; ++r) {
          if (next >= items.size()) goto done;  // output stops at the first descriptor without an item
          if (pending) out.append(std::exchange(pending, 0), ' ');
          edit(f, nd, items[next], next, k, out);
          ++next;
          ++taken;
        }
        break;
    }
    ++pc;
  }
done:
  if (keep_open) {
    // The line goes on in the next write: blanks skipped so far stay.
    if (pending) out.append(pending, ' ');
  } else {
    out.push_back('\n');
  }
}

void format_append(std::string& out, std::string_view fmt, std::span<const Item> items) {
  const Format& f = cached_format(fmt);
  const std::size_t before = out.size();
  try {
    run_format(f, items, out);
  } catch (...) {
    out.resize(before);  // a refused statement leaves no partial record behind
    throw;
  }
}

}  // namespace klova::seqio::detail

namespace klova::seqio {

// One write statement as text: the records of `items` edited by `fmt`, each
// ended by '\n' except a last one kept open by "\". Throws IoError.
std::string format(std::string_view fmt, std::span<const Item> items) {
  const detail::Format& f = detail::cached_format(fmt);
  std::string out;
  out.reserve(f.hint + 2);
  detail::run_format(f, items, out);
  return out;
}

// Internal write: the first record into `buf`, left-justified and
// blank-filled. A record longer than the buffer keeps what fits and fails; a
// second record, a bad format or a wrong item kind fails too. Failures are
// recorded as write errors, never thrown.
bool write_internal(std::span<char> buf, std::string_view fmt, std::span<const Item> items) noexcept {
  try {
    thread_local std::string text;
    text.clear();
    detail::format_append(text, fmt, items);
    const std::size_t nl = text.find('\n');
    const std::size_t len = nl == std::string::npos ? text.size() : nl;
    const std::size_t n = std::min(len, buf.size());
    if (n > 0) std::memcpy(buf.data(), text.data(), n);
    std::fill(buf.begin() + static_cast<std::ptrdiff_t>(n), buf.end(), ' ');
    if (len > buf.size()) {
      record_write_error(IoError("", 0, 0,
                                 "a record of at most " + std::to_string(buf.size()) + " characters",
                                 text.substr(0, len)));
      return false;
    }
    // A text variable holds one record: a second one would be lost.
    if (nl != std::string::npos && nl + 1 < text.size()) {
      record_write_error(IoError("", 0, 0, "one record for a text variable", text));
      return false;
    }
    return true;
  } catch (const IoError& e) {
    record_write_error(e);
  } catch (...) {
    try {
      record_write_error(IoError("", 0, 0, "memory for an internal write", std::string(fmt)));
    } catch (...) {
      // No memory even for the message: the failure is marked all the same.
      record_lost_write_error();
    }
  }
  return false;
}

}  // namespace klova::seqio
