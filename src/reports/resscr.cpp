// resscr.cpp - records of the result scratch file (see resscr.hpp).
#include "reports/resscr.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Longest record: DEPTHROW and DEPTHAXIS, 417 characters; read a little more
// so a foreign longer line is not silently cut inside a field.
constexpr std::size_t kLineWidth = 512;

// One fixed-column field of a record being read: columns first..last
// (1-based) of `line`, which was line `lineno` of the file `file`.
struct Field {
  const std::string& line;
  long lineno;
  const std::string& file;
  int first;
  int last;

  std::string_view text() const {
    return std::string_view(line).substr(static_cast<std::size_t>(first - 1),
                                         static_cast<std::size_t>(last - first + 1));
  }
  [[noreturn]] void refuse(const std::string& expected) const {
    std::string found(text());
    while (!found.empty() && found.back() == ' ') found.pop_back();
    found.erase(0, found.find_first_not_of(' ') == std::string::npos ? found.size() : found.find_first_not_of(' '));
    throw seqio::IoError(file, lineno, first,
                         expected + " in columns " + std::to_string(first) + "-" + std::to_string(last), found);
  }
};

// The field without blanks (blanks inside a numeric field are not significant;
// an all-blank field reads as zero), into t. The readers keep their texts in
// per-thread buffers: a table reads thousands of fields.
void squeeze(std::string_view s, std::string& t) {
  t.clear();
  for (char ch : s)
    if (ch != ' ') t.push_back(ch);
}

bool digits(const std::string& s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i > start;
}

int read_int(const Field& f) {
  thread_local std::string s;
  squeeze(f.text(), s);
  if (s.empty()) return 0;
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (!digits(s, i) || i != s.size()) f.refuse("an integer");
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    f.refuse("an integer within range");
  }
}

// A real as the exponent, fixed and general edit descriptors write it:
// [sign] digits [. digits] [exponent], the exponent being E or D with an
// optional sign, or a bare sign (a three-digit exponent, "1.00000-100");
// also Infinity and NaN as the descriptors write them.
double read_real(const Field& f) {
  thread_local std::string s, lower, c_text;
  squeeze(f.text(), s);
  if (s.empty()) return 0.0;
  lower.clear();
  for (char ch : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  if (lower == "infinity" || lower == "+infinity" || lower == "inf" || lower == "+inf")
    return std::numeric_limits<double>::infinity();
  if (lower == "-infinity" || lower == "-inf") return -std::numeric_limits<double>::infinity();
  if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();

  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  bool any = digits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    any = digits(s, i) || any;
  }
  if (!any) f.refuse("a real number");
  c_text.assign(s, 0, i);
  if (i < s.size()) {
    // Exponent: E/D[sign]digits or sign digits.
    std::size_t j = i;
    if (lower[j] == 'e' || lower[j] == 'd') ++j;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    else if (j == i) f.refuse("a real number");
    const std::size_t ds = j;
    if (!digits(s, j) || j != s.size()) f.refuse("a real number");
    c_text += 'e';
    if (s[ds - 1] == '-') c_text += '-';
    c_text.append(s, ds, std::string::npos);
  }
  return std::strtod(c_text.c_str(), nullptr);
}

// The installed image of the scratch file (ScratchImage): its lines as they
// stand, one after the other in `text` (line k from ends[k - 1] to ends[k]),
// the line number of the first, the file name; and the replay cursor.
struct Image {
  bool loaded = false;
  bool whole = false;  // every line of the file was read
  std::string file;
  long first = 1;
  std::string text;
  std::vector<std::size_t> ends{0};
  bool replaying = false;
  std::size_t lines() const { return ends.size() - 1; }
};
Image* g_image = nullptr;
// The next line of the replay on this thread (each thread of a parallel
// replay reads its own lines).
thread_local std::size_t tl_next = 0;

// Reads the next line of `unit` (blank-padded to kLineWidth), noting its line
// number and the file's name for messages; from the image while it replays.
// `file` refers to the image's name or to `name`, which holds the unit's.
std::string next_line(int unit, long& lineno, std::string& name, const std::string*& file) {
  if (g_image != nullptr && g_image->replaying && unit == RESSCR) {
    Image& im = *g_image;
    lineno = im.first + static_cast<long>(tl_next);
    file = &im.file;
    // As read_text gives it: cut at the width, blank-padded to it.
    const std::size_t from = im.ends[tl_next], n = std::min(im.ends[tl_next + 1] - from, kLineWidth);
    ++tl_next;
    std::string line(im.text, from, n);
    line.resize(kLineWidth, ' ');
    return line;
  }
  lineno = seqio::current_line(unit);
  name = seqio::name_of(unit);
  file = &name;
  return seqio::read_text(unit, kLineWidth);
}

void load(Image& im) {
  im.loaded = true;
  try {
    open_run_file(RESSCR);
    im.file = seqio::name_of(RESSCR);
    im.first = seqio::current_line(RESSCR);
    // The text is at most the file's size: no regrowth doubling the copy.
    std::error_code size_error;
    const auto bytes = std::filesystem::file_size(im.file, size_error);
    if (!size_error) im.text.reserve(static_cast<std::size_t>(bytes));
    while (!seqio::at_eof(RESSCR)) {
      im.text += seqio::read_line(RESSCR);
      im.ends.push_back(im.text.size());
    }
    seqio::close(RESSCR);
    im.whole = true;
  } catch (...) {
    // Left to the readers of the unit, which fail where they always did.
    seqio::close(RESSCR);
  }
}

}  // namespace

void open_result_scratch() {
  open_run_file(RESSCR, seqio::Form::Formatted, true);  // closed before anything reads it
}

void close_result_scratch() {
  seqio::close(RESSCR);
}

void write_displacement_record(const int& pile, std::span<const double> disp) {
  assert(disp.size() <= 6);
  std::vector<seqio::Item> items;
  items.reserve(7);
  items.emplace_back(pile);
  for (double v : disp) items.emplace_back(v);
  seqio::write(RESSCR, FMT_PTDSPREC, items);
}

void write_reaction_record(const int& pile, std::span<const double> react) {
  assert(react.size() <= 7);
  std::vector<seqio::Item> items;
  items.reserve(8);
  items.emplace_back(pile);
  for (double v : react) items.emplace_back(CVOFORCE(v));
  seqio::write(RESSCR, FMT_PTRCTREC, items);
}

void write_depth_records(const int& pile, const FArray<double, E1<NODEQTY>>& vmin,
                         const FArray<double, E1<NODEQTY>>& dmin, const FArray<double, E1<NODEQTY>>& vmax,
                         const FArray<double, E1<NODEQTY>>& dmax) {
  std::vector<seqio::Item> items;
  items.reserve(NODEQTY + 1);
  // Force-type quantities 9..23 are printed in the report's force unit.
  const auto value_rec = [&](const FArray<double, E1<NODEQTY>>& v) {
    items.clear();
    items.emplace_back(pile);
    for (int c = 1; c <= NODEQTY; ++c) items.emplace_back((c >= 9 && c <= 23) ? CVOFORCE(v(c)) : v(c));
    seqio::write(RESSCR, FMT_DEPTHROW, items);
  };
  const auto depth_rec = [&](const FArray<double, E1<NODEQTY>>& d) {
    items.clear();
    items.emplace_back(ULABELS.ULDEPTH2.view());
    for (int c = 1; c <= NODEQTY; ++c) items.emplace_back(CVODEPTH(d(c)));
    seqio::write(RESSCR, FMT_DEPTHAXIS, items);
  };
  value_rec(vmin);
  depth_rec(dmin);
  value_rec(vmax);
  depth_rec(dmax);
}

void read_pile_top_record_2d(const int& unit, int& pile, std::span<double> vals) {
  long ln = 0;
  std::string name;
  const std::string* file = nullptr;
  const std::string line = next_line(unit, ln, name, file);
  pile = read_int(Field{line, ln, *file, 6, 11});
  for (std::size_t k = 0; k < vals.size(); ++k) {
    const int last = 29 + 14 * static_cast<int>(k);
    vals[k] = read_real(Field{line, ln, *file, last - 11, last});
  }
}

void read_pile_top_record(const int& unit, int& pile, std::span<double> vals) {
  long ln = 0;
  std::string name;
  const std::string* file = nullptr;
  const std::string line = next_line(unit, ln, name, file);
  pile = read_int(Field{line, ln, *file, 6, 11});
  for (std::size_t k = 0; k < vals.size(); ++k) {
    const int first = 16 + 14 * static_cast<int>(k);
    vals[k] = read_real(Field{line, ln, *file, first, first + 13});
  }
}

void read_depth_value_record(const int& unit, int& pile, FArray<double, E1<NODEQTY>>& vals) {
  long ln = 0;
  std::string name;
  const std::string* file = nullptr;
  const std::string line = next_line(unit, ln, name, file);
  pile = read_int(Field{line, ln, *file, 1, 9});
  for (int k = 1; k <= NODEQTY; ++k) {
    const int last = 25 + 14 * (k - 1);
    vals(k) = read_real(Field{line, ln, *file, last - 11, last});
  }
}

void read_depth_axis_record(const int& unit, FStr<5>& label, FArray<double, E1<NODEQTY>>& depths) {
  long ln = 0;
  std::string name;
  const std::string* file = nullptr;
  const std::string line = next_line(unit, ln, name, file);
  label = std::string_view(line).substr(5, 5);
  for (int k = 1; k <= NODEQTY; ++k) {
    const int last = 25 + 14 * (k - 1);
    depths(k) = read_real(Field{line, ln, *file, last - 10, last});
  }
}

void skip_result_record(const int& unit) {
  if (g_image != nullptr && g_image->replaying && unit == RESSCR) {
    ++tl_next;
    return;
  }
  (void)seqio::read_text(unit, 30);
}

ScratchImage::ScratchImage() {
  assert(g_image == nullptr);
  g_image = new Image;
}

ScratchImage::~ScratchImage() {
  delete g_image;
  g_image = nullptr;
}

bool ScratchImage::replay(long lines) {
  if (g_image == nullptr) return false;
  Image& im = *g_image;
  if (!im.loaded) load(im);
  if (!im.whole || static_cast<long>(im.lines()) < lines) return false;
  im.replaying = true;
  tl_next = 0;
  return true;
}

void ScratchImage::replay_from(long line) {
  tl_next = static_cast<std::size_t>(line - 1);
}

void ScratchImage::end_replay() {
  if (g_image != nullptr) g_image->replaying = false;
}

}  // namespace klova
