// inputread.hpp - reading the input data file with context.
//
// Every section reader goes through one InputReader, which knows the section
// being read (number and name) and turns every failure into a seqio::IoError
// whose message names the place:
//   "<file>, line 57, col 12: section 7 (arrangement of pile groups), row 3
//    item 2 (number of piles): expected an integer, found '2.5'"
// The run driver turns an IoError out of READINP into the refused-run path.
//
// Checks offered to the section readers, all throwing seqio::IoError:
//   count(...)   a count against the capacity of the storage that will hold
//                its items; called right after the count is read, before
//                anything it bounds is stored;
//   code(...)    a switch whose value must be one of a list;
//   range(...)   an integer in lo..hi (increments, soil codes);
//   positive(..) a real above 0 (lengths, load-step factors);
//   non_negative(..) a real of 0 or more (unit weights, strengths, springs);
//   at_least(..) an integer of at least lo (iteration limits, element counts);
//   depth_after(..) a profile depth not above the point before;
//   defer_index  an index naming something a later section may define; the
//                check runs in check_deferred(), after the whole file is read.
// The line a check reports is the last line of the group just read, which is
// the line of the item for a one-item group (all counts but a few). A check
// of a one-item group names no item number: "group 3.10 (LCNLOAD)".
//
// A wrong count shows up later and elsewhere: the reader takes the lines
// after it as what it counted, and fails where they stop making sense. So
// every failure but those of the deferred checks names, after the message,
// the counts read last (value, line and what they count), so the user can
// see which one was wrong:
//   "...: expected an integer, found '0.0'; lines counted before:
//    NROWS3D = 3 at line 31 (rows in the arrangement table), ..."
//
// Warnings (values beyond a group's items on its last line) go to the
// runtime log and to the run's warning list that the command shows.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "seqio/seqio.hpp"

namespace klova {

// The 22 sections of the input data file, by number (1..22), as the reader
// names them in its messages ("section 7 (arrangement of pile groups)").
inline constexpr std::array<std::string_view, 23> INPUT_SECTIONS{
    "",
    "control line",
    "pile cap",
    "load cases",
    "load combinations",
    "distributed-load sets",
    "soil-movement sets",
    "arrangement of pile groups",
    "pile properties",
    "cross sections",
    "soil layers",
    "printed p-y curve requests",
    "user p-y curves",
    "axial-curve generation list",
    "torque-curve generation list",
    "user axial load-displacement curves",
    "user torque-rotation curves",
    "user moment-curvature sets",
    "moment-curvature curves of the nonlinear cross sections",
    "second curve group of the nonlinear cross sections",
    "p-y modification factors",
    "soil-movement profile",
    "curve data file selection",
};

class InputReader {
 public:
  static constexpr int INUNIT = 15;   // unit of the input data file
  static constexpr int LOGUNIT = 10;  // runtime log: header lines are shown there

  explicit InputReader(int unit = INUNIT) : unit_(unit) {}

  // --- where we are -------------------------------------------------------

  // Starts section `number` named `name` ("arrangement of pile groups", its
  // entry of INPUT_SECTIONS):
  // reads its header line as 80 characters and writes it to the runtime log
  // as "(5X,'READING ',A80)". An end of file here refuses the file.
  void section(int number, std::string_view name);
  // Sets the section context without reading a header (the group that follows
  // the control line, the title lines).
  void enter(int number, std::string_view name);
  // "section 7 (arrangement of pile groups)", or "" before the first section.
  std::string where() const;

  // --- reads ----------------------------------------------------------------

  // One free-format group (seqio::read_list): `group` names it within the
  // section ("row 3", "load case 2, group 3.4"); its items are numbered from
  // `first_item` in messages (so the second group of a row can continue the
  // row's item count); `names`, when given, names each item of this group
  // ("NLCASE"). Any IoError gets its context:
  //   "<where>, <group> item <k> (<name>)".
  // Values left on the group's last line after its items are skipped and
  // reported once as a warning on the runtime log (the run goes on).
  // Returns what read_list returns (items assigned before a slash).
  std::size_t read(std::string_view group, std::initializer_list<seqio::ReadItem> items, int first_item = 1,
                   std::initializer_list<std::string_view> names = {});
  std::size_t read(std::string_view group, std::span<const seqio::ReadItem> items, int first_item = 1,
                   std::span<const std::string_view> names = {});
  // One line as a text of `width` characters (titles, case names, header
  // lines): an end of file is refused with the context "<where>, <group>".
  std::string text(std::string_view group, std::size_t width = 80);

  // Last line of the group read last (1-based); 0 before any read.
  long last_line() const { return last_line_; }

  // --- checks (each throws seqio::IoError on the last group's line) ---------

  // `value` (read as item `item` of the last group, named `name`) counts
  // things of which the storage holds `capacity`: refused when above it.
  // `things` says what is counted ("load cases"): "expected at most 100 load
  // cases". A count of 0 or less is legal (its loop is skipped). A count
  // that passes is kept for the note of a later failure.
  void count(std::string_view group, int item, std::string_view name, int value, int capacity,
             std::string_view things);
  // `value` must be one of `allowed`; `meaning` lists them for the message
  // ("2 (plane) or 3 (space)").
  void code(std::string_view group, int item, std::string_view name, int value,
            std::initializer_list<int> allowed, std::string_view meaning);
  // `value` must lie in lo..hi.
  void range(std::string_view group, int item, std::string_view name, int value, int lo, int hi);
  // `value` must be above 0.
  void positive(std::string_view group, int item, std::string_view name, double value);
  // `value` must be 0 or more (a physical quantity whose 0 the model uses:
  // "not given", "estimate it", "none").
  void non_negative(std::string_view group, int item, std::string_view name, double value);
  // `value` (an integer) must be at least `lo`: "expected at least 1, found '0'".
  void at_least(std::string_view group, int item, std::string_view name, int value, int lo);
  // The depth `value` of a profile point must not lie above `previous`, the
  // depth of the point before (profiles are read from the top down; equal
  // depths make a step): "expected a depth at or below that of the point
  // before (10), found '5'".
  void depth_after(std::string_view group, int item, std::string_view name, double value, double previous);
  // `value` must not lie below `bound`, the value of item `bound_name` (the
  // smallest load-step factor for the first one): "expected at least
  // LCDLFMIN = 0.01, found '1e-308'".
  void not_below(std::string_view group, int item, std::string_view name, double value, double bound,
                 std::string_view bound_name);
  // Refuses with a message of the caller's: "<where>, <group> item <item>
  // (<name>): expected <expected>, found '<found>'".
  [[noreturn]] void refuse(std::string_view group, int item, std::string_view name, std::string_view expected,
                           std::string_view found) const;
  // Refuses as refuse does, but at `line`: an item of an earlier group of the
  // section being read, whose check needs an item read after it (whether the
  // load case is analysed at all). `item` is named as given.
  [[noreturn]] void refuse_at(long line, std::string_view group, int item, std::string_view name,
                              std::string_view expected, std::string_view found) const;
  // Refuses an item read earlier, once what it must agree with has been read
  // too (a pile against the soil profile): the message names section
  // `section`, the group, the item and `line`, the line the item was read
  // from, rather than the section and line being read.
  [[noreturn]] void refuse_earlier(int section, long line, std::string_view group, int item,
                                   std::string_view name, std::string_view expected,
                                   std::string_view found) const;

  // --- deferred index checks ------------------------------------------------

  // Records that `value` (item `item` of the last group) must lie in
  // lo..upper(), where upper() is evaluated after the whole file is read
  // (the count of what the index names, e.g. the number of pile properties).
  // `target` names it for the message: "a pile property number (section 8)".
  // An index the model treats as "none" (0 for a curve assignment) is simply
  // not deferred by the caller, or passes with lo = 0.
  void defer_index(std::string_view group, int item, std::string_view name, int value, int lo,
                   std::function<int()> upper, std::string_view target, bool either_sign = false);
  // Runs the recorded checks in the order recorded; the first failure throws
  // with the line and context of the item that holds the index. Clears the list.
  void check_deferred();

  // The file name used in messages (the name the unit was opened with).
  std::string file() const;
  int unit() const { return unit_; }

 private:
  // A count read and accepted, for the note of a later failure.
  struct Counted {
    std::string name;   // "NROWS3D"
    int value;
    long line;
    std::string what;   // "rows in the arrangement table"
  };
  // "lines counted before: NROWS3D = 3 at line 31 (...), ...": the counts
  // kept last, newest first; "" before any count.
  std::string counts_note() const;
  // Throws `e` with the counts note added.
  [[noreturn]] void throw_noted(seqio::IoError e) const;

  struct Deferred {
    std::string context;  // "section 7 (...), row 3 item 3 (pile property)"
    long line;
    int value;
    int lo;
    std::function<int()> upper;
    std::string target;
    bool either_sign;  // the index may be given negated: its magnitude is checked, the value quoted as written
  };
  std::string context_of(std::string_view group, int item, std::string_view name) const;
  // The warning of a group whose last line held `ignored` values after its
  // `expected` items: "** WARNING ** <file>, line L: 2 items beyond the 4
  // expected were ignored", on the runtime log.
  void warn_ignored(std::size_t ignored, std::size_t expected) const;
  // The item number a check of the last group shows: none for a one-item group.
  int shown_item(int item) const;
  [[noreturn]] void fail(long line, const std::string& context, std::string_view expected,
                         std::string_view found) const;

  int unit_;
  int section_ = 0;
  std::string name_;
  long last_line_ = 0;
  std::size_t last_size_ = 0;  // items of the group read last
  int last_first_ = 1;         // number of its first item in messages
  std::vector<Deferred> deferred_;
  std::vector<Counted> counted_;  // the last few counts, oldest first
};

// A text shown in a message: control characters and bytes outside printable
// ASCII become '?', and it is cut to 40 characters with "..." after it.
std::string printable(std::string_view s);
// A real as a message shows it: the shortest %g form that reads back (20, 0.05).
std::string show_real(double v);

}  // namespace klova
