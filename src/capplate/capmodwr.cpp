// capmodwr.cpp - CAPMODWR: the plate model deck and keyword file of plate
// mode 2, and the mesh they describe.
#include "capplate/capmodwr.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <new>
#include <string>

#include "capplate/plateunits.hpp"
#include "capplate/slabnames.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;


const char* const TITLE = "TEST OF KLOVA5_FC";
const char* const FMT_INTS = "(20I8)";
const char* const FMT_REC = "(10E13.5)";
const char* const FMT_KREC = "('*',10E13.5)";

// A direction value of a pile head: written as 0 below the single-precision
// 1.0E-10.
double dircos(double v) {
  v = std::abs(v);
  return v < sp(1.0e-10f) ? 0.0 : v;
}

// The text of one value in the field `fmt` ("(F10.4)", ...), without the
// end of the line.
std::string field_text(const char* fmt, double v) {
  std::string f = seqio::format(fmt, {v});
  if (!f.empty() && f.back() == '\n') f.pop_back();
  return f;
}

// One time value of the time line: F10.4 where its four decimals read back
// as the value; else (below 1E-4, more decimals, too wide for the field)
// the shortest exponent form that reads back to it, in ten columns or
// after one blank.
std::string time_value_field(double v) {
  const std::string f = field_text("(F10.4)", v);
  if (std::strtod(f.c_str(), nullptr) == v) return f;
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  std::string e(buf, end);
  std::replace(e.begin(), e.end(), 'e', 'E');
  return std::string(e.size() < 10 ? 10 - e.size() : 1, ' ') + e;
}

// The time line, laid out as (4F10.4,I10,E13.5) with each time value as
// time_value_field writes it, so the reader finds the case's values.
std::string time_line_text(const std::array<double, 4>& times, int maxiter, double tol) {
  std::string line;
  for (double v : times) line += time_value_field(v);
  std::string rest = seqio::format("(I10,E13.5)", {maxiter, tol});
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return line + rest;
}

// The step of the last of the five digits (E13.5) from `r`, a value as
// written, to its neighbour: towards zero when `down` is `r > 0`, else away
// from it. Towards zero from a power of ten the neighbour has a digit of the
// decade below (0.10000E+03 to 0.99999E+02: 0.001, not 0.01).
double last_digit_step(double r, bool down) {
  const double unit = std::pow(10.0, std::floor(std::log10(std::abs(r))) - 4.0);
  const bool towards_zero = down == (r > 0.0);
  const bool decade_start = field_text("(E13.5)", std::abs(r)).find("0.10000E") != std::string::npos;
  return towards_zero && decade_start ? unit / 10.0 : unit;
}

// The coordinate of a point, to be written in a record (E13.5), such that
// the value read back lies in lo..hi, the plate's extent along that axis as
// its nodes read back: `v` itself where its five digits already do (every
// point inside the plate); else the five-digit value nearest to `v` on the
// plate's side of the edge (a point on an edge or corner whose rounding
// would carry it past the edge written with four decimals): a unit of its
// last digit from `v` at most, or the edge itself where the nodes' rounding
// moved it farther.
double on_written_plate(double v, double lo, double hi) {
  const double w = value_as_read("(E13.5)", v);
  if (!(lo <= hi) || (w >= lo && w <= hi)) return v;
  double r = value_as_read("(E13.5)", std::clamp(v, lo, hi));
  // A step of the last digit inwards; more only if rounding undid it.
  for (int k = 0; k < 3 && !(r >= lo && r <= hi) && r != 0.0 && std::isfinite(r); ++k)
    r = value_as_read("(E13.5)", r + (r > hi ? -1.0 : 1.0) * last_digit_step(r, r > hi));
  return r >= lo && r <= hi ? r : v;
}

// Writes one record of nine reals to both model files; v[1], v[2] are the
// point's Y and Z, placed on the plate `on` as written.
void both_records(std::array<double, 9> v, const WrittenExtent& on) {
  v[1] = on_written_plate(v[1], on.ylo, on.yhi);
  v[2] = on_written_plate(v[2], on.zlo, on.zhi);
  const std::initializer_list<seqio::Item> items = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
  write(PLATEDECK, FMT_REC, items);
  write(PLATEKEYS, FMT_KREC, items);
}

}  // namespace

PlateMesh plate_mesh(int nx, int ny, double a, double b, double L, double W) {
  nx = std::max(nx, 0);  // a negative count describes no element, like 0
  ny = std::max(ny, 0);
  PlateMesh m;
  m.npoin = (2 * nx + 1) * (ny + 1) + ny * (nx + 1);
  m.nelem = nx * ny;
  m.y.reserve(m.npoin);
  m.z.reserve(m.npoin);
  const double h = nx > 0 ? L / (2.0 * nx) : 0.0;  // node spacing along Y
  const double k = ny > 0 ? W / (2.0 * ny) : 0.0;  // node spacing along Z
  for (int r = 1; r <= 2 * ny + 1; ++r) {
    const double z = W / 2.0 - b - (r - 1) * k;
    const bool full = r % 2 == 1;  // odd rows hold every column, even rows the corner columns
    const int ncol = full ? 2 * nx + 1 : nx + 1;
    const double step = full ? h : 2.0 * h;
    for (int c = 1; c <= ncol; ++c) {
      m.y.push_back(a - L / 2.0 + (c - 1) * step);
      m.z.push_back(z);
    }
  }
  m.elnod.reserve(m.nelem);
  for (int j = 1; j <= ny; ++j) {
    const int s = (j - 1) * (3 * nx + 2) + 1;  // first node of row 2j - 1
    const int mm = s + 2 * nx + 1;             // first node of row 2j
    const int t = s + 3 * nx + 2;              // first node of row 2j + 1
    for (int i = 1; i <= nx; ++i) {
      const int n1 = s + 2 * (i - 1);
      const int n4 = t + 2 * (i - 1);
      m.elnod.push_back({n1, n1 + 2, n4 + 2, n4, n1 + 1, mm + i, n4 + 1, mm + i - 1});
    }
  }
  return m;
}

double value_as_read(const char* fmt, double v) {
  return std::strtod(field_text(fmt, v).c_str(), nullptr);
}

WrittenExtent written_extent(const PlateMesh& m) {
  WrittenExtent x;
  if (m.y.empty() || m.z.empty()) return x;
  // Rounding never reverses an order: the extremes as written are the
  // written extremes.
  const auto [ylo, yhi] = std::minmax_element(m.y.begin(), m.y.end());
  const auto [zlo, zhi] = std::minmax_element(m.z.begin(), m.z.end());
  x.ylo = value_as_read("(F12.4)", *ylo), x.yhi = value_as_read("(F12.4)", *yhi);
  x.zlo = value_as_read("(F12.4)", *zlo), x.zhi = value_as_read("(F12.4)", *zhi);
  return x;
}

CoupleCircle couple_circle(const PlateMesh& m, double T) {
  // The plate's edges as the deck states them: its nodes as they read back.
  const WrittenExtent x = written_extent(m);
  const double ylo = x.ylo, yhi = x.yhi, zlo = x.zlo, zhi = x.zhi;
  CoupleCircle c;
  // Around the origin when it lies inside the plate, at most to its nearest
  // edge; else (the origin on an edge) around the plate's centre, at most a
  // quarter of the plate's smaller side: a couple has the same moment about
  // every point.
  const double edge = std::min({yhi, -ylo, zhi, -zlo});
  if (!(edge > 0.0)) c.y = (ylo + yhi) / 2.0, c.z = (zlo + zhi) / 2.0;
  const double room = edge > 0.0 ? edge : std::min(yhi - ylo, zhi - zlo) / 4.0;
  c.D = std::min(T, room);
  // Cut to five significant digits, downwards: E13.5 holds five, so a
  // point D from the origin is written as computed, no farther out than
  // the edge it may touch.
  if (c.D > 0.0) {
    const double scale = std::pow(10.0, 4.0 - std::floor(std::log10(c.D)));  // a power of ten, exact
    c.D = std::floor(c.D * scale * (1.0 + 1.0e-12)) / scale;
  }
  return c;
}

std::int64_t plate_mesh_nodes(int nx, int ny) {
  const std::int64_t x = std::max(nx, 0), y = std::max(ny, 0);
  return (2 * x + 1) * (y + 1) + y * (x + 1);
}

void CAPMODWR(const Vec6& load, int& code) {
  const auto& G = GRPDATA;
  const auto& A = PILEARR;
  const int NGROUP = GRPSCAL.NGROUP;

  // The plate record as read: PLATEY, PLATEZ are the mesh offsets a and b
  // (along the length and the width), PLATENY and PLATENZ the element counts
  // NX along the length and NY along the width, PLATEMAT1 and PLATEMAT2
  // Young's modulus and Poisson's ratio; all used as read. The mesh spans the
  // cap's length and its width as read (CAPWIDIN), not the width the p-y
  // criteria use for the cap.
  const double L = G.CAPLENGTH, W = G.CAPWIDIN, T = G.CAPTHICK;
  const int nx = std::max(G.PLATENY, 0), ny = std::max(G.PLATENZ, 0);
  const std::int64_t npoin64 = plate_mesh_nodes(nx, ny);
  if (npoin64 > MAXPLATEPOIN) {
    refuse_run(code, CODE_INPUT_REFUSED,
               "plate record: " + std::to_string(nx) + " by " + std::to_string(ny) + " elements give " +
                   std::to_string(npoin64) + " nodes, more than the " + std::to_string(MAXPLATEPOIN) +
                   " the plate model deck can number");
    return;
  }

  // 1. "gslab.dat" and the names of the two model files.
  FStr<256> deckname, keyname;
  SLABNAMES(deckname, keyname, code);
  if (code == CODE_RUN_FILE_ERROR || code == CODE_INPUT_REFUSED) return;

  // 2. Both files, written from their start.
  try {
    seqio::open(PLATEDECK, std::string(deckname.trimmed()));
    seqio::open(PLATEKEYS, std::string(keyname.trimmed()));
  } catch (const seqio::IoError& e) {
    seqio::close(PLATEDECK);
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate model file: ") + e.what());
    return;
  }

  // 3. Mesh, load count and the couple of a twisting moment.
  PlateMesh m;
  try {
    m = plate_mesh(nx, ny, G.PLATEY, G.PLATEZ, L, W);
  } catch (const std::bad_alloc&) {
    seqio::close(PLATEDECK);
    seqio::close(PLATEKEYS);
    refuse_run(code, CODE_INPUT_REFUSED,
               "plate record: no memory for the mesh of " + std::to_string(npoin64) + " nodes");
    return;
  }
  const double MX = load(4);
  const bool couple = std::abs(MX) > sp(1.0e-10f);
  const int NCLOD = couple ? 9 : 1;

  // 4. Headings, control and time lines.
  seqio::write_list(PLATEDECK, {TITLE});
  seqio::write_list(PLATEKEYS, {"KLOVA5_FC"});
  seqio::write_list(PLATEKEYS, {"TITLE"});
  seqio::write_list(PLATEKEYS, {TITLE});
  write(PLATEDECK, FMT_INTS, {m.npoin, m.nelem, 1, 8, 2, 0, 0, 0, 0, 0, NCLOD, 0, 0, 0, NGROUP, 1});
  const std::string time = time_line_text({G.DLFAC, 0.0, 1.0, G.DLFMIN}, G.MAXITCAP, G.TOLCAP);
  write(PLATEDECK, "(A)", {time});
  seqio::write_list(PLATEKEYS, {"ELEMENT_DATA"});
  seqio::write_list(PLATEKEYS, {"QUAD8  REDUCED_INTEGRATION"});

  // 5. Elements.
  for (int e = 1; e <= m.nelem; ++e) {
    const auto& n = m.elnod[e - 1];
    write(PLATEDECK, FMT_INTS, {e, e, 1, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
    write(PLATEKEYS, "('*',20I8)", {e, 1, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
  }
  seqio::write_list(PLATEKEYS, {"END_ELEMENT_DATA"});

  // 6. Nodes, in the plane X = 0.
  seqio::write_list(PLATEKEYS, {"NODE_DATA"});
  for (int p = 1; p <= m.npoin; ++p) {
    write(PLATEDECK, "(2I8,3F12.4)", {p, p, 0.0, m.y[p - 1], m.z[p - 1]});
    write(PLATEKEYS, "('*',I8,3F12.4)", {p, 0.0, m.y[p - 1], m.z[p - 1]});
  }
  seqio::write_list(PLATEKEYS, {"END_NODE_DATA"});

  // 7. Material and loads.
  seqio::write_list(PLATEKEYS, {"MATERIAL_DATA"});
  write(PLATEDECK, "(I8,3E13.5)", {1, G.PLATEMAT1, G.PLATEMAT2, T});
  write(PLATEKEYS, "('*','    ALL',3E13.5)", {G.PLATEMAT1, G.PLATEMAT2, T});
  seqio::write_list(PLATEKEYS, {"END_MATERIAL_DATA"});
  seqio::write_list(PLATEKEYS, {"CONCENTRATED_LOAD_DATA"});
  // Deliberate: the twisting moment never appears as a moment (the plate's
  // drilling component is free of its membrane): a point load at the
  // origin carries the other five components, a couple of forces the twist.
  const WrittenExtent plate = written_extent(m);
  both_records({0.0, 0.0, 0.0, load(1), load(2), load(3), 0.0, load(5), load(6)}, plate);
  if (couple) {
    // Eight tangential forces F on the circle of radius D around the centre
    // (cy, cz): each has the moment D F about X, so F = MX / (8 D) gives the
    // moment MX, and they cancel as forces.
    const CoupleCircle cc = couple_circle(m, T);
    const double D = cc.D, cy = cc.y, cz = cc.z;
    const double F = MX / (8.0 * D);
    const double r = 0.7071067811865476;  // 1/sqrt(2)
    const double pts[8][4] = {{D, 0.0, 0.0, F},
                              {0.0, D, -F, 0.0},
                              {-D, 0.0, 0.0, -F},
                              {0.0, -D, F, 0.0},
                              {r * D, r * D, -r * F, r * F},
                              {-r * D, r * D, -r * F, -r * F},
                              {-r * D, -r * D, r * F, -r * F},
                              {r * D, -r * D, r * F, r * F}};
    std::array<std::array<double, 2>, 8> at{};  // each point's Y, Z as written
    for (std::size_t k = 0; k < 8; ++k)
      at[k] = {on_written_plate(cy + pts[k][0], plate.ylo, plate.yhi),
               on_written_plate(cz + pts[k][1], plate.zlo, plate.zhi)};
    for (std::size_t k = 0; k < 8; ++k)
      write(PLATEDECK, FMT_REC, {0.0, at[k][0], at[k][1], 0.0, pts[k][2], pts[k][3], 0.0, 0.0, 0.0});
    for (std::size_t k = 0; k < 8; ++k)
      write(PLATEKEYS, FMT_KREC, {0.0, at[k][0], at[k][1], 0.0, pts[k][2], pts[k][3], 0.0, 0.0, 0.0});
  }
  seqio::write_list(PLATEKEYS, {"END_CONCENTRATED_LOAD_DATA"});

  // 8. One pile-head point per pile: the head (CorX, CorY, CorZ), the
  // direction values of the pile (g is the pile angle held at 0), and its
  // head connection (about z, "CONN.Z-Z") as a flag: 0 pinned, 1 otherwise.
  seqio::write_list(PLATEKEYS, {"TOTAL_CONCENTRATED_STIFFNESS_DATA"});
  for (int p = 1; p <= NGROUP; ++p) {
    const double g = A.ANGZERO(p);
    const double flag = A.ICONNZ(p) != 1 ? 1.0 : 0.0;
    both_records({A.XHEAD(p), A.YHEAD(p), A.ZHEAD(p), dircos(std::cos(A.ALPHA(p))),
                  dircos(std::cos(g) * std::cos(A.BETA(p))), dircos(std::sin(g) * std::cos(A.BETA(p))), flag,
                  flag, flag},
                 plate);
  }
  seqio::write_list(PLATEKEYS, {"END_TOTAL_CONCENTRATED_STIFFNESS_DATA"});

  // 9. Close the deck; the keyword file ends with the time stepping.
  seqio::close(PLATEDECK);
  seqio::write_list(PLATEKEYS, {"TIME_STEPPING_DATA"});
  write(PLATEKEYS, "(A)", {time});
  seqio::write_list(PLATEKEYS, {"END_TIME_STEPPING_DATA"});
  seqio::write_list(PLATEKEYS, {"END_DATA"});
  seqio::close(PLATEKEYS);
  if (auto w = seqio::take_write_error())
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate model files: cannot write: ") + w->what());
}

}  // namespace klova
