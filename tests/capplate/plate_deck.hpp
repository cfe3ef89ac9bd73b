// plate_deck.hpp - plate model decks written by hand for the analysis tests:
// a rectangular mesh of 8-node elements, restraints, loads and springs given
// in plate components (x, y, z, slope x, slope y, about z) and written in
// the deck's group components.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "capplate/capmodwr.hpp"
#include "capplate/capread.hpp"

namespace klova::test {

using V6 = std::array<double, 6>;

// The group component (1..6: X, Y, Z, about X, about Y, about Z) that the
// deck gives for plate component k (1..6): plate x, y, z are group Z, Y and
// -X; the slopes along x and y are about -Y and about Z; the in-plane
// rotation is about -X.
inline int deck_group_component(int k) {
  static constexpr int kGroup[7] = {0, 3, 2, 1, 5, 6, 4};
  return kGroup[k];
}

struct PlateDeckText {
  // Mesh: nx elements along the plan y (group Y, length Ly), ny along the
  // plan x (group Z, length Lx), centred at the origin.
  int nx = 2, ny = 2;
  double Ly = 4.0, Lx = 4.0;
  double E = 1.2e7, nu = 0.3, t = 0.1;
  int ngaus = 2;
  double DT = 1.0, TINI = 0.0, TEND = 1.0, DTMIN = 0.01;
  int MAXITER = 10;
  int kpile = 0;
  std::map<int, std::pair<std::array<int, 6>, V6>> fix;  // node: codes, values (plate components)
  std::vector<std::pair<int, V6>> nodload, nodstf, disload, disstf;
  std::vector<std::pair<std::array<double, 2>, V6>> conload, constf;              // plan (x, y)
  std::vector<std::tuple<int, int, int, std::array<double, 3>>> edgload, edgstf;  // element, side, plate comp
  std::vector<std::array<double, 2>> heads;                                       // plan (x, y)
  int label_offset = 0;          // node labels = position + offset
  bool clockwise_first = false;  // element 1 written clockwise
  std::vector<int> element_order;  // deck element e is the mesh's element element_order[e - 1] (empty: in order)

  PlateMesh mesh() const { return plate_mesh(nx, ny, 0.0, 0.0, Ly, Lx); }

  // Plan coordinates of node p (1-based).
  std::array<double, 2> xy(int p) const {
    const PlateMesh m = mesh();
    return {m.z[p - 1], m.y[p - 1]};
  }
  // The node at plan (x, y), 0 when none.
  int node_at(double x, double y) const {
    const PlateMesh m = mesh();
    for (int p = 1; p <= m.npoin; ++p)
      if (std::abs(m.z[p - 1] - x) < 1e-9 && std::abs(m.y[p - 1] - y) < 1e-9) return p;
    return 0;
  }

  static std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, " %.17g", v);
    return b;
  }
  // Six plate values as group values (signed for loads).
  static std::string group6(const V6& p, bool load) {
    std::array<double, 7> g{};
    for (int k = 1; k <= 6; ++k) g[deck_group_component(k)] = (load ? plate_load_sign(k) : 1.0) * p[k - 1];
    std::string s;
    for (int j = 1; j <= 6; ++j) s += num(g[j]);
    return s;
  }

  std::string text() const {
    const PlateMesh m = mesh();
    std::string s = " TEST PLATE\n";
    const int control[16] = {m.npoin,
                             m.nelem,
                             1,
                             8,
                             ngaus,
                             static_cast<int>(fix.size()),
                             static_cast<int>(nodload.size()),
                             static_cast<int>(nodstf.size()),
                             static_cast<int>(disload.size()),
                             static_cast<int>(disstf.size()),
                             static_cast<int>(conload.size()),
                             static_cast<int>(constf.size()),
                             static_cast<int>(edgload.size()),
                             static_cast<int>(edgstf.size()),
                             static_cast<int>(heads.size()),
                             kpile};
    for (int v : control) s += " " + std::to_string(v);
    s += "\n" + num(DT) + num(TINI) + num(TEND) + num(DTMIN) + " " + std::to_string(MAXITER) + " 0.5\n";
    for (int e = 1; e <= m.nelem; ++e) {
      s += std::to_string(e) + " " + std::to_string(e) + " 1";
      auto nodes = m.elnod[element_order.empty() ? e - 1 : element_order[e - 1] - 1];
      if (e == 1 && clockwise_first)
        nodes = {nodes[0], nodes[3], nodes[2], nodes[1], nodes[7], nodes[6], nodes[5], nodes[4]};
      for (int n : nodes) s += " " + std::to_string(n);
      s += "\n";
    }
    for (int p = 1; p <= m.npoin; ++p)
      s += std::to_string(p) + " " + std::to_string(p + label_offset) + " 0" + num(m.y[p - 1]) +
           num(m.z[p - 1]) + "\n";
    for (const auto& [node, cv] : fix) {
      std::array<int, 7> gc{};
      for (int k = 1; k <= 6; ++k) gc[deck_group_component(k)] = cv.first[k - 1];
      s += std::to_string(node);
      for (int j = 1; j <= 6; ++j) s += " " + std::to_string(gc[j]);
      s += group6(cv.second, true) + "\n";
    }
    s += "1" + num(E) + num(nu) + num(t) + "\n";
    for (const auto& [n, v] : nodload) s += std::to_string(n) + group6(v, true) + "\n";
    for (const auto& [n, v] : nodstf) s += std::to_string(n) + group6(v, false) + "\n";
    for (const auto& [e, v] : disload) s += std::to_string(e) + group6(v, true) + "\n";
    for (const auto& [e, v] : disstf) s += std::to_string(e) + group6(v, false) + "\n";
    for (const auto& [at, v] : conload) s += " 0" + num(at[1]) + num(at[0]) + group6(v, true) + "\n";
    for (const auto& [at, v] : constf) s += " 0" + num(at[1]) + num(at[0]) + group6(v, false) + "\n";
    const auto edges = [&](const auto& list, bool load) {
      for (const auto& [e, side, k, q] : list) {
        const double sg = load ? plate_load_sign(k) : 1.0;
        s += std::to_string(e) + " " + std::to_string(side) + " " + std::to_string(deck_group_component(k)) +
             num(sg * q[0]) + num(sg * q[1]) + num(sg * q[2]) + "\n";
      }
    };
    edges(edgload, true);
    edges(edgstf, false);
    for (const auto& h : heads) s += " 0" + num(h[1]) + num(h[0]) + " 0 0 0 0 0 0\n";
    return s;
  }
};

}  // namespace klova::test
