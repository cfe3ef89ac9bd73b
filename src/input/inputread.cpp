// inputread.cpp - the input reader's context, checks and deferred index checks.
#include "input/inputread.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "model/modelchk.hpp"

namespace klova {

// Works byte by byte, so a character encoded in two bytes shows as two question marks. The cut is
// judged on the input's length: 40 characters come back whole, 41 come back as the first 40 and
// the dots.
std::string printable(std::string_view s) {
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (s.size() > kMax) out += "...";
  return out;
}

// Tries 6 significant digits, then one more each time until the text reads back as the same
// double. Seventeen digits are enough for every finite double, so the last try succeeds at the
// latest. A NaN never equals itself, so it runs through all precisions and still returns its text.
std::string show_real(double v) {
  char buf[40];
  for (int prec = 6; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

// Changes only the context used in messages. The last line, the kept counts and the deferred
// checks carry over from the section before.
void InputReader::enter(int number, std::string_view name) {
  section_ = number;
  name_ = name;
}

// The context is set before the header is read, so an end of file at the header is reported under
// the section that was about to start. The name has to equal the table entry because
// refuse_earlier builds its context from that table, and both forms must read alike.
void InputReader::section(int number, std::string_view name) {
  assert(number >= 1 && number <= 22 && name == INPUT_SECTIONS[static_cast<std::size_t>(number)]);
  enter(number, name);
  const std::string header = text("header line");
  seqio::write(LOGUNIT, "(5X,'READING ',A80)", {header});
}

std::string InputReader::where() const {
  if (section_ <= 0) return name_;
  return "section " + std::to_string(section_) + " (" + name_ + ")";
}

std::string InputReader::file() const {
  return seqio::name_of(unit_);
}

namespace {

// "<where>, <group> item <k> (<name>)", each piece only when given.
std::string context_text(std::string c, std::string_view group, int item, std::string_view name) {
  // An item of 0 or less leaves the number out. With group "row 3", item 2 and name "number of
  // piles", the text added to the place is ", row 3 item 2 (number of piles)"; with an empty group
  // it is ", item 2 (number of piles)".
  std::string g(group);
  if (item > 0) g += (g.empty() ? "item " : " item ") + std::to_string(item);
  if (!g.empty()) {
    if (!c.empty()) c += ", ";
    c += g;
  }
  if (!name.empty()) {
    c += " (";
    c += name;
    c += ')';
  }
  return c;
}

}  // namespace

std::string InputReader::context_of(std::string_view group, int item, std::string_view name) const {
  return context_text(where(), group, item, name);
}

// The plain throw, without the note on counts. It serves refuse_earlier and check_deferred, which
// report items read earlier, where the counts read last need not have placed the line. Column 0 is
// passed because a check knows only the line.
void InputReader::fail(long line, const std::string& context, std::string_view expected,
                       std::string_view found) const {
  seqio::IoError e(file(), line, 0, std::string(expected), printable(found));
  e.set_context(context);
  throw e;
}

// A result of 0 makes context_text drop the number. Both conditions matter: a one-item group that
// continues a row at item 3 keeps its number, since the reader of the message needs it to find the
// place in the row.
int InputReader::shown_item(int item) const {
  return (item == 1 && last_size_ == 1 && last_first_ == 1) ? 0 : item;
}

// Relies on the line and size left by the last read, so a check has to run before the next group
// is read.
void InputReader::refuse(std::string_view group, int item, std::string_view name, std::string_view expected,
                         std::string_view found) const {
  refuse_at(last_line_, group, shown_item(item), name, expected, found);
}

// The item number does not pass through shown_item, because the remembered group size belongs to a
// later group than the one named here.
void InputReader::refuse_at(long line, std::string_view group, int item, std::string_view name,
                            std::string_view expected, std::string_view found) const {
  // A value out of place is as often a value read from the wrong line as a
  // wrong value: the note says which counts placed the line.
  seqio::IoError e(file(), line, 0, std::string(expected), printable(found));
  e.set_context(context_of(group, item, name));
  throw_noted(std::move(e));
}

void InputReader::refuse_earlier(int section, long line, std::string_view group, int item,
                                 std::string_view name, std::string_view expected,
                                 std::string_view found) const {
  assert(section >= 1 && section <= 22);
  // Built from the table and not by the member where(), which would name the section being read
  // now.
  const std::string where = "section " + std::to_string(section) + " (" +
                            std::string(INPUT_SECTIONS[static_cast<std::size_t>(section)]) + ")";
  fail(line, context_text(where, group, item, name), expected, found);
}

std::size_t InputReader::read(std::string_view group, std::initializer_list<seqio::ReadItem> items,
                              int first_item, std::initializer_list<std::string_view> names) {
  return read(group, std::span<const seqio::ReadItem>(items.begin(), items.size()), first_item,
              std::span<const std::string_view>(names.begin(), names.size()));
}

std::size_t InputReader::read(std::string_view group, std::span<const seqio::ReadItem> items, int first_item,
                              std::span<const std::string_view> names) {
  const long before = seqio::current_line(unit_);
  last_size_ = items.size();
  last_first_ = first_item;
  try {
    std::size_t ignored = 0;
    const std::size_t n = seqio::read_list(unit_, items, ignored);
    // The read skipped the rest of its last line: the next line is after it
    // (unless the group ended on an unterminated last line of the file).
    last_line_ = std::max(before, seqio::current_line(unit_) - 1);
    if (ignored > 0) warn_ignored(ignored, items.size());
    return n;
  } catch (const seqio::IoError& e) {
    // The position within this group, from 1. With first_item 3, a failure at position 2 is shown
    // as item 4, while the name is still looked up by position 2. A position beyond the names
    // given yields no name.
    const int k = e.item();
    const std::string_view name = (k >= 1 && static_cast<std::size_t>(k) <= names.size())
                                      ? names[static_cast<std::size_t>(k - 1)]
                                      : std::string_view{};
    // A one-item group needs no item number; a longer one does.
    const int shown = (k >= 1 && (items.size() > 1 || first_item > 1)) ? first_item + k - 1 : 0;
    // The error is rebuilt so that the text found passes through printable; file, line, column and
    // item are carried over.
    seqio::IoError out(e.file(), e.line(), e.col(), e.expected(), printable(e.found()), e.item());
    out.set_context(context_of(group, shown, name));
    last_line_ = e.line();
    throw_noted(std::move(out));
  }
}

void InputReader::warn_ignored(std::size_t ignored, std::size_t expected) const {
  // A value the group does not take is most often a typing slip (a decimal
  // comma reads as two values); the run goes on, the log says where.
  const std::string msg = file() + ", line " + std::to_string(last_line_) + ": " + std::to_string(ignored) +
                          (ignored == 1 ? " item" : " items") + " beyond the " + std::to_string(expected) +
                          " expected " + (ignored == 1 ? "was" : "were") + " ignored";
  warn_input(msg);
}

std::string InputReader::text(std::string_view group, std::size_t width) {
  const long before = seqio::current_line(unit_);
  // A size of 0 keeps shown_item from taking the text for a one-item group.
  last_size_ = 0;
  last_first_ = 1;
  try {
    std::string t = seqio::read_text(unit_, width);
    last_line_ = before;
    return t;
  } catch (const seqio::IoError& e) {
    seqio::IoError out(e.file(), e.line(), e.col(), e.expected(), printable(e.found()), e.item());
    out.set_context(context_of(group, 0, {}));
    last_line_ = e.line();
    throw_noted(std::move(out));
  }
}

// A count equal to the capacity passes. A refused count throws before it is stored, so the note
// lists accepted counts only.
void InputReader::count(std::string_view group, int item, std::string_view name, int value, int capacity,
                        std::string_view things) {
  if (value > capacity)
    refuse(group, item, name, "at most " + std::to_string(capacity) + " " + std::string(things),
           std::to_string(value));
  // Three counts are enough to reach back over the counts of a row or of
  // a case to the one that placed it.
  constexpr std::size_t kKept = 3;
  // Drops the oldest, at the front; counts_note walks from the back to name the newest first.
  if (counted_.size() == kKept) counted_.erase(counted_.begin());
  counted_.push_back(Counted{std::string(name), value, last_line_, std::string(things)});
}

std::string InputReader::counts_note() const {
  std::string note;
  for (auto c = counted_.rbegin(); c != counted_.rend(); ++c) {
    note += note.empty() ? "lines counted before: " : ", ";
    note += c->name + " = " + std::to_string(c->value) + " at line " + std::to_string(c->line) + " (" +
            c->what + ")";
  }
  return note;
}

void InputReader::throw_noted(seqio::IoError e) const {
  const std::string note = counts_note();
  if (!note.empty()) e.set_note(note);
  throw e;
}

void InputReader::code(std::string_view group, int item, std::string_view name, int value,
                       std::initializer_list<int> allowed, std::string_view meaning) {
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return;
  refuse(group, item, name, meaning, std::to_string(value));
}

void InputReader::range(std::string_view group, int item, std::string_view name, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return;
  refuse(group, item, name, "an integer in " + std::to_string(lo) + ".." + std::to_string(hi),
         std::to_string(value));
}

void InputReader::positive(std::string_view group, int item, std::string_view name, double value) {
  if (value > 0.0) return;  // a NaN is refused too
  refuse(group, item, name, "a value above 0", show_real(value));
}

void InputReader::non_negative(std::string_view group, int item, std::string_view name, double value) {
  if (value >= 0.0) return;  // a NaN is refused too
  refuse(group, item, name, "a value of 0 or more", show_real(value));
}

void InputReader::at_least(std::string_view group, int item, std::string_view name, int value, int lo) {
  if (value >= lo) return;
  refuse(group, item, name, "at least " + std::to_string(lo), std::to_string(value));
}

// Written as a passing test, so a NaN on either side is refused as well.
void InputReader::depth_after(std::string_view group, int item, std::string_view name, double value,
                              double previous) {
  if (value >= previous) return;
  refuse(group, item, name, "a depth at or below that of the point before (" + show_real(previous) + ")",
         show_real(value));
}

void InputReader::not_below(std::string_view group, int item, std::string_view name, double value,
                            double bound, std::string_view bound_name) {
  if (value >= bound) return;
  refuse(group, item, name, "at least " + std::string(bound_name) + " = " + show_real(bound), show_real(value));
}

// Context and line are fixed now, since later reads move both. The upper bound stays a function
// until check_deferred calls it, so whatever it refers to must still exist then.
void InputReader::defer_index(std::string_view group, int item, std::string_view name, int value, int lo,
                              std::function<int()> upper, std::string_view target, bool either_sign) {
  deferred_.push_back(Deferred{context_of(group, shown_item(item), name), last_line_, value, lo,
                               std::move(upper), std::string(target), either_sign});
}

void InputReader::check_deferred() {
  // Emptied before the first check, so a throw leaves no old entries behind for a second call.
  std::vector<Deferred> list;
  list.swap(deferred_);
  for (const Deferred& d : list) {
    const int hi = d.upper();
    // INT_MIN has no magnitude in int: it stays out of every range.
    const int v = d.either_sign && d.value < 0 && d.value != std::numeric_limits<int>::min() ? -d.value : d.value;
    // With lo 1, hi 5 and either sign allowed, -3 is tested as 3 and passes; -7 is tested as 7 and
    // refused with "in 1..5 or -5..-1", quoting -7 as written.
    if (v >= d.lo && v <= hi) continue;
    std::string expected = d.target + " in " + std::to_string(d.lo) + ".." + std::to_string(hi);
    if (d.either_sign) expected += " or " + std::to_string(-hi) + ".." + std::to_string(-d.lo);
    // Replaces the whole text, as a range such as 1..0 would tell the user nothing.
    if (hi < d.lo) expected = d.target + ", but none is defined";
    fail(d.line, d.context, expected, std::to_string(d.value));
  }
}

}  // namespace klova
