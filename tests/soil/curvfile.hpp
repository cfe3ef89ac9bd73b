// curvfile.hpp - the curve data file (unit 28) of a test, captured in a
// temporary file, formatted or unformatted, and read back line by line or
// record by record.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/curveblocks.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova::curvtest {

// One unformatted record, read item by item.
struct Rec {
  std::vector<std::byte> bytes;
  std::size_t size() const { return bytes.size(); }
  seqio::RecordReader reader() const { return seqio::RecordReader(bytes); }
};

// ---- blocks of the unformatted file, parsed with every record length checked

// Reads records in order; each take() checks the record's length in bytes
// and throws std::runtime_error naming the record when it differs.
class Cursor {
 public:
  explicit Cursor(const std::vector<Rec>& r) : r_(r) {}
  seqio::RecordReader take(std::size_t len, const std::string& what) {
    if (at_ >= r_.size()) throw std::runtime_error("missing record: " + what);
    const Rec& rec = r_[at_++];
    if (rec.size() != len)
      throw std::runtime_error(what + ": record " + std::to_string(at_) + " holds " +
                               std::to_string(rec.size()) + " bytes, expected " + std::to_string(len));
    return rec.reader();
  }
  bool done() const { return at_ == r_.size(); }
  std::size_t at() const { return at_; }

 private:
  const std::vector<Rec>& r_;
  std::size_t at_ = 0;
};

// Section-profile block (kind 0): 12-byte head, 8-byte length, position and
// axes of 16 (plane) or 24 (space) bytes, per division a 12-byte point and
// 32 or 48 bytes of section values.
struct ProfileBlock {
  int pile = 0, ndiv = 0, kind = -1;
  double length = 0.0;
  std::vector<double> head;                 // 2 or 3 coordinates
  std::vector<std::vector<double>> axes;    // 2 or 3 axes
  std::vector<double> xm;                   // division midpoints
  std::vector<std::vector<double>> values;  // section values per division
};
inline ProfileBlock read_profile(Cursor& c, int ndim) {
  const int nv = ndim == 2 ? 2 : 3;
  ProfileBlock b;
  auto h = c.take(12, "profile head");
  b.pile = h.i32();
  b.ndiv = h.i32();
  b.kind = h.i32();
  b.length = c.take(8, "pile length").f64();
  auto pos = c.take(8 * nv, "head position");
  for (int k = 0; k < nv; ++k) b.head.push_back(pos.f64());
  for (int a = 0; a < nv; ++a) {
    auto ax = c.take(8 * nv, "axis");
    std::vector<double> v;
    for (int k = 0; k < nv; ++k) v.push_back(ax.f64());
    b.axes.push_back(v);
  }
  const int ns = ndim == 2 ? 4 : 6;
  for (int i = 1; i <= b.ndiv; ++i) {
    auto pt = c.take(12, "division");
    if (pt.i32() != i) throw std::runtime_error("division number out of order");
    b.xm.push_back(pt.f64());
    auto sv = c.take(8 * ns, "section values");
    std::vector<double> v;
    for (int k = 0; k < ns; ++k) v.push_back(sv.f64());
    b.values.push_back(v);
  }
  return b;
}

// One point of a spring (kind 1) or load-transfer (kind 2, 3) block.
struct CurvePoint {
  int number = 0;
  double at = 0.0;           // s or zp
  int flag = 0;              // f or g
  int count = 0;             // records announced
  int genflg = 0;            // spring blocks: PYGENFLG
  std::vector<double> x, y;  // the curve records
};
struct CurveBlock {
  int pile = 0, npts = 0, kind = -1;
  std::vector<CurvePoint> pts;
};
// Spring block: 12-byte head; per point a 12-byte point, a 12-byte curve
// head (f, c, g) and c records of 20 bytes.
// Load-transfer block: 12-byte head; per point a 12-byte point, an 8-byte
// flag record (g, n) and n records of 20 bytes.
inline CurveBlock read_curves(Cursor& c) {
  CurveBlock b;
  auto h = c.take(12, "block head");
  b.pile = h.i32();
  b.npts = h.i32();
  b.kind = h.i32();
  for (int i = 1; i <= b.npts; ++i) {
    CurvePoint p;
    auto pt = c.take(12, "point");
    p.number = pt.i32();
    p.at = pt.f64();
    if (b.kind == 1) {
      auto ch = c.take(12, "curve head");
      p.flag = ch.i32();
      p.count = ch.i32();
      p.genflg = ch.i32();
    } else {
      auto fl = c.take(8, "flag record");
      p.flag = fl.i32();
      p.count = fl.i32();
    }
    for (int j = 1; j <= p.count; ++j) {
      auto r = c.take(20, "curve record");
      if (r.i32() != j) throw std::runtime_error("curve record number out of order");
      p.x.push_back(r.f64());
      p.y.push_back(r.f64());
    }
    b.pts.push_back(p);
  }
  return b;
}

class CurvFile {
 public:
  CurvFile() {
    path_ = ::testing::TempDir() + "klova_curv_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
  }
  ~CurvFile() {
    seqio::close(CURVDATA);
    std::remove(path_.c_str());
  }

  // Opens the file empty, formatted or unformatted, and sets CURVUNF to match.
  void open(bool unformatted) {
    seqio::close(CURVDATA);
    std::remove(path_.c_str());
    CURVOPTS.CURVUNF = unformatted ? 1 : 0;
    seqio::open(CURVDATA, path_, unformatted ? seqio::Form::Unformatted : seqio::Form::Formatted);
  }

  // The lines of the formatted file (closes it).
  std::vector<std::string> lines() {
    seqio::close(CURVDATA);
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> v;
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
  }

  // The records of the unformatted file (closes it).
  std::vector<Rec> records() {
    seqio::close(CURVDATA);
    seqio::open(CURVDATA, path_, seqio::Form::Unformatted);
    std::vector<Rec> v;
    while (!seqio::at_eof(CURVDATA)) v.push_back(Rec{seqio::read_record(CURVDATA)});
    seqio::close(CURVDATA);
    return v;
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace klova::curvtest
