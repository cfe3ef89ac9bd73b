// capmodwr.hpp - plate mode 2: the pile cap written as a plate model.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/vec.hpp"

namespace klova {

// The rectangular mesh of 8-node elements over the cap: NX elements along
// the length L (global Y), NY along the width W (global Z), the cap centred
// at Y = a, Z = -b. Nodes lie on 2 NY + 1 rows from Z = W/2 - b down to
// Z = -W/2 - b, numbered row after row in increasing Y (odd rows 2 NX + 1
// nodes, even rows the NX + 1 corner columns); elements row after row from
// the largest Z, nodes in the order: four corners (larger-Z left, larger-Z
// right, smaller-Z right, smaller-Z left), then the mid-side nodes of the
// larger-Z, right, smaller-Z and left edges.
struct PlateMesh {
  int npoin = 0;
  int nelem = 0;
  std::vector<double> y, z;               // node coordinates, index 0 = node 1
  std::vector<std::array<int, 8>> elnod;  // element nodes N1..N8, index 0 = element 1
};
PlateMesh plate_mesh(int nx, int ny, double a, double b, double L, double W);

// The most nodes a written deck can hold: its integers stand in 8-column
// fields, and a number of 8 digits would touch the one before it, so that
// the deck could not be read back.
inline constexpr std::int64_t MAXPLATEPOIN = 9'999'999;

// The nodes of that mesh, (2 NX + 1)(NY + 1) + NY (NX + 1), in 64 bits (NX
// and NY below 0 count as 0).
std::int64_t plate_mesh_nodes(int nx, int ny);

// The value `v` as the deck writes it in the field `fmt` ("(F12.4)" for a
// node coordinate, "(E13.5)" for a record's value) and the analysis reads
// it back.
double value_as_read(const char* fmt, double v);

// The plate's extent along Y and Z as the deck writes its nodes (F12.4) and
// the analysis reads them back: where an edge or corner of the plate lies
// in the deck.
struct WrittenExtent {
  double ylo = 0.0, yhi = 0.0;  // along group Y
  double zlo = 0.0, zhi = 0.0;  // along group Z
};
WrittenExtent written_extent(const PlateMesh& m);

// The circle of the twisting couple on mesh `m` of a cap of thickness T
// (internal length unit): centred on the origin (y, z = 0) with the radius D
// = min(T, the origin's distance to the plate's nearest edge); when the
// origin lies on an edge, centred on the plate's centre with D = min(T, a
// quarter of the plate's smaller side). The edges are taken as the deck
// writes the nodes (written_extent) and D is cut down to five significant
// digits, what the records (E13.5) hold, so that every point of the couple,
// as written, lies on the plate.
struct CoupleCircle {
  double y = 0.0, z = 0.0;  // centre (group Y, Z)
  double D = 0.0;           // radius
};
CoupleCircle couple_circle(const PlateMesh& m, double T);

// CAPMODWR(load, code): writes the cap of the current space solve as a plate
// model: "gslab.dat" (SLABNAMES), then the numeric model deck and the keyword
// model file under its lines 2 and 1, both rewritten from their start. load:
// the solve's cap load at the origin FX, FY, FZ, MX, MY, MZ (read); a twist
// MX above 1.0E-10 in magnitude is written as eight tangential point forces
// MX / (8 D) on the circle of couple_circle. Every point (the load, the
// couple, the pile heads) is written so that it reads back on the plate as
// its nodes read back (written_extent): a point whose five digits would
// carry it past an edge, as a head on a corner of a cap whose edge needs
// more digits, is written at the five-digit value next to that edge on the
// plate. code (in/out): a model file that cannot be opened or written ends
// the run with code 91.
void CAPMODWR(const Vec6& load, int& code);

}  // namespace klova
