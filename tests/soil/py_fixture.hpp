// py_fixture.hpp - a small pile and soil model for the tests of the p-y
// dispatch and the soil criteria: properties with one constant section,
// layers with linear soil profiles, piles set up by the node set-up, and the
// report, echo, plot and log files captured in temporary files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/node.hpp"
#include "seqio/seqio.hpp"
#include "soil/pynode.hpp"
#include "soil/pyprint.hpp"

namespace klova::pytest {

inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Soil values at one point of a layer (internal units).
struct Soil {
  double gamma = 0.0;  // effective unit weight (force / length^3)
  double c = 0.0;      // cohesion (force / length^2)
  double e50 = 0.0;    // strain at 50 percent stress
  double J = 0.0;      // J of the soft clay with user J
  double k = 0.0;      // initial modulus k (force / length^3)
};

// Node arrays of one PYNODE call.
struct Springs {
  NodeVec y, E, sy, sz, Es, p;
};

class PyModel : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    renew_block(PILESECT);
    renew_block(SOILLAYR);
    renew_block(GRPSCAL);
    renew_block(GRPDATA);
    renew_block(ANLFLAGS);
    renew_block(RUNOPTS);
    renew_block(CAPOPTS);
    renew_block(PROPIN);
    renew_block(PYMODTAB);
    renew_block(SOILMOVE);
    renew_block(CURVOPTS);
    renew_block(PYREQUEST);
    renew_block(PYPRINT);
    GRPSCAL.IUNSYS = 1;
    UNITLAB(1, 0);
    GRPDATA.ILOADTYP = 1;
    const std::string stem = ::testing::TempDir() + "klova_py_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int u : {ECHOFILE, PLOTFILE, RESFILE, RUNLOG}) {
      paths_.push_back(stem + "_" + std::to_string(u) + ".txt");
      seqio::open(u, paths_.back());
    }
  }
  void TearDown() override {
    for (int u : {ECHOFILE, PLOTFILE, RESFILE, RUNLOG}) seqio::close(u);
    for (const std::string& p : paths_) std::remove(p.c_str());
    (void)seqio::take_write_error();
    int code = 0;
    FREEWRK(code);
  }

  // Closes unit u and returns what was written to it.
  std::vector<std::string> lines_of(int u) {
    const int k = u == ECHOFILE ? 0 : u == PLOTFILE ? 1 : u == RESFILE ? 2 : 3;
    seqio::close(u);
    return file_lines(paths_[k]);
  }

  // Layer L from xt to xb with soil code `code`, its profile points linear
  // from `top` to `bot` (strength and unit-weight points at its top and
  // bottom, as the echo builds them).
  static void layer(int L, double xt, double xb, int code, const Soil& top, const Soil& bot) {
    auto& S = SOILLAYR;
    S.XT(L) = xt;
    S.XB(L) = xb;
    S.KSOIL(L) = code;
    const Soil* v[2] = {&top, &bot};
    for (int j = 0; j < 2; ++j) {
      const int k = 2 * L - 1 + j;
      S.XSTRGTH(k) = j == 0 ? xt : xb;
      S.XUNITWT(k) = j == 0 ? xt : xb;
      S.UNITWT(k) = v[j]->gamma;
      S.COHPRF(k) = v[j]->c;
      S.E50PRF(k) = v[j]->e50;
      S.JRQDPRF(k) = v[j]->J;
      S.KPYPRF(k) = v[j]->k;
    }
    S.NLAYER = std::max(S.NLAYER, L);
    S.NPTSTR = 2 * S.NLAYER;
    S.NPTUWT = 2 * S.NLAYER;
  }

  // Property p: n increments over plen, one section of constant diameter.
  static void property(int p, int n, double plen, double diam) {
    auto& P = PILESECT;
    P.NINC(p) = n;
    P.PLEN(p) = plen;
    P.NSECT(p) = 1;
    P.XTOP(p, 1) = 0.0;
    P.XBOT(p, 1) = plen;
    P.DIAMTOP(p, 1) = diam;
    P.DIAMBOT(p, 1) = diam;
    P.XTOP(p, 2) = static_cast<double>(1.2f) * plen;
    PROPIN.NPROPIN = std::max(PROPIN.NPROPIN, p);
  }

  // Pile i of property p with its head at depth d0 and the ground surface
  // groundrel below the head (negative: the head is embedded).
  static void pile(int i, int p, double d0, double groundrel) {
    auto& A = PILEARR;
    A.IPILEPROP(i) = p;
    A.XHEADP(i) = d0;
    A.XHEAD(i) = d0;
    A.GROUNDREL(i) = groundrel;
    A.PMULT(i) = 1.0;
    A.YMULT(i) = 1.0;
    GRPSCAL.NGROUP = std::max(GRPSCAL.NGROUP, i);
  }

  // The model preparation and the node set-up of piles 1..n.
  static void set_up_nodes(int n) {
    int code = 0;
    prepare_node_constants(code);
    ASSERT_EQ(code, 0);
    for (int i = 1; i <= n; ++i) {
      NODE2D(i, code);
      ASSERT_EQ(code, 0) << "pile " << i;
    }
  }

  // PYNODE of pile i with every node at deflection y (no soil movement).
  static Springs springs_at(int i, double y, int& code) {
    Springs s{};
    s.y.fill(y);
    int prop = PILEARR.IPILEPROP(i);
    PYNODE(prop, code, i, i, s.y, s.E, s.sy, s.sz, s.Es, s.p);
    return s;
  }

  std::vector<std::string> paths_;
};

}  // namespace klova::pytest
