// rows_fixture.hpp - a run directory with the report files open, for the
// table row routines, the result scratch file and the pile-top tables.
//
// US customary units with forces in kips (IFORCEK = 1), so every force-type
// value is printed divided by 1000 and every depth in feet (inches / 12): a
// value that skipped its conversion shows at once. Plane column labels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/units_table.hpp"
#include "pile/nodetab.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

class ReportRows : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_blocks();
    set_units(1, 1, 2);
    FILENAMES.RESSCR = "res.scr";
    FILENAMES.SUMFILE = "summary.out";
    FILENAMES.SUMSCR = "summary.scr";
    seqio::open(RESFILE, "results.out");
    seqio::open(SHORTRES, "short.out");
    seqio::open(SUMFILE, "summary.out");
    seqio::open(SUMSCR, "summary.scr");
  }
  void TearDown() override {
    EXPECT_FALSE(seqio::take_write_error().has_value()) << "a report write failed";
    RunDir::TearDown();
  }

  // Unit system, kips switch and dimension of the labels.
  static void set_units(int iunsys, int forcek, int ndim) {
    GRPSCAL.IUNSYS = iunsys;
    ANLFLAGS.IFORCEK = forcek;
    ANLFLAGS.NDIM = ndim;
    UNITLAB(iunsys == 1 ? 1 : (iunsys == 2 ? -1 : 0), forcek);
    COLHEAD(ndim);
  }

  // The lines written so far to `unit` (closed first) from file `name`.
  static std::vector<std::string> lines_of(int unit, const std::string& name) {
    seqio::close(unit);
    return read_lines(name);
  }
  static std::vector<std::string> results() { return lines_of(RESFILE, "results.out"); }
  static std::vector<std::string> shortres() { return lines_of(SHORTRES, "short.out"); }
  static std::vector<std::string> summary() { return lines_of(SUMFILE, "summary.out"); }
  static std::vector<std::string> sumscr() { return lines_of(SUMSCR, "summary.scr"); }
  static std::vector<std::string> scratch() { return read_lines("res.scr"); }
};

// A node table of zeros; rows 4..n+4 are the nodes.
inline NodeTab zero_table() {
  NodeTab t;
  t.fill(0.0);
  return t;
}

// Characters first..last (1-based) of a line, "" past its end.
inline std::string cols(const std::string& line, int first, int last) {
  if (static_cast<int>(line.size()) < first) return "";
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

}  // namespace klova::test
