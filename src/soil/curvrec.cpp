// curvrec.cpp - the record layouts of the curve data file and the report of
// a block left out.
#include "soil/curvrec.hpp"

#include <string>
#include <vector>

#include "model/curveblocks.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The flag is read anew for each record, so CURVUNF must stay the same throughout a file, or text
// and binary records would mix.
bool unformatted() {
  return CURVOPTS.CURVUNF != 0;
}

void put(const seqio::RecordBuilder& rec) {
  seqio::write_record(CURVDATA, rec.bytes());
}

}  // namespace

// live_ is never changed afterwards, so the dry and the live run of a block each need their own
// object.
CurvRecords::CurvRecords(bool live) : live_(live) {}

void CurvRecords::ints(std::initializer_list<int> v) {
  if (!live_) return;
  if (unformatted()) {
    seqio::RecordBuilder rec;
    for (int i : v) rec.i32(i);
    put(rec);
    return;
  }
  // The repeat count comes from the list's size, which keeps the values on one line: three
  // integers give "(3I10)".
  const std::vector<seqio::Item> items(v.begin(), v.end());
  std::string fmt = "(";
  fmt += std::to_string(v.size());
  fmt += "I10)";
  seqio::write(CURVDATA, fmt, items);
}

// Text keeps four decimals of x (12.34567 becomes 12.3457), while the binary record holds the full
// double.
void CurvRecords::point(int i, double x) {
  if (!live_) return;
  if (unformatted()) {
    seqio::RecordBuilder rec;
    rec.i32(i).f64(x);
    put(rec);
    return;
  }
  seqio::write(CURVDATA, "(I10,F10.4)", {i, x});
}

void CurvRecords::reals(std::initializer_list<double> v) {
  if (!live_) return;
  if (unformatted()) {
    seqio::RecordBuilder rec;
    for (double d : v) rec.f64(d);
    put(rec);
    return;
  }
  // The format has six real fields; under Fortran rules a seventh value would start a second line.
  const std::vector<seqio::Item> items(v.begin(), v.end());
  seqio::write(CURVDATA, "(1P,10X,6(1X,G15.8))", items);
}

void CurvRecords::pypoint(int j, double y, double f) {
  if (!live_) return;
  if (unformatted()) {
    seqio::RecordBuilder rec;
    rec.i32(j).f64(y).f64(f);
    put(rec);
    return;
  }
  seqio::write(CURVDATA, "(1P,I10,2(1X,G15.8))", {j, y, f});
}

// The binary record matches that of pypoint, 20 bytes of items; only the text differs.
void CurvRecords::ltpoint(int m, double x, double y) {
  if (!live_) return;
  if (unformatted()) {
    seqio::RecordBuilder rec;
    rec.i32(m).f64(x).f64(y);
    put(rec);
    return;
  }
  seqio::write(CURVDATA, "(I10,2(1X,D15.8))", {m, x, y});
}

void report_dropped_curve_block(std::string_view block, int pile, int code) {
  // The A without a width takes the block name at its own length.
  static constexpr std::string_view kFmt =
      "(/29X,'**** WARNING ****'/5X,'CURVE DATA FILE: ',A,' OF PILE GROUP',I5,' NOT WRITTEN, RUN CODE',I4)";
  seqio::write(RESFILE, kFmt, {block, pile, code});
  seqio::write(RUNLOG, kFmt, {block, pile, code});
}

}  // namespace klova
