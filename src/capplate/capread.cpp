// capread.cpp - the plate model deck: head, sections, echo, checks and the
// location of points (see capread.hpp).
#include "capplate/capread.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "capplate/element.hpp"
#include "capplate/frontsol.hpp"
#include "capplate/platesink.hpp"
#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;
using R2 = PLATESTORE_t::View<double, 2>;
using I1 = PLATESTORE_t::View<int, 1>;
using I2 = PLATESTORE_t::View<int, 2>;

constexpr double MAXSTEPS = PLATE_MAX_STEPS;   // the most load steps of the first increment DT
constexpr int MAXHALVINGS = PLATE_MAX_HALVINGS;  // the most halvings from DT down to DTMIN
constexpr double SMALL_STORAGE = 1 << 20;  // bytes of storage obtained without checking the counts

long g_control_line = 0;  // the deck line that ends the control line, for the refusals of its counts

constexpr int MAP[7] = {0, 3, 2, 1, 5, 6, 4};  // plate component k <- group component MAP[k]
constexpr int INV[7] = {0, 3, 2, 1, 6, 4, 5};  // group component j -> plate component INV[j]

// The deck refused at its current line: what was expected, what was found.
[[noreturn]] void refuse(const std::string& expected, const std::string& found) {
  throw ModelRefused(seqio::name_of(PLATEDECK), seqio::current_line(PLATEDECK) - 1, 0, expected, found);
}

// The deck refused at the control line: one of its values cannot be used.
[[noreturn]] void refuse_counts(const std::string& expected, const std::string& found) {
  throw ModelRefused(seqio::name_of(PLATEDECK), g_control_line, 0, expected, found);
}

// The place of a deck refusal, in the form of the reader's own errors:
// "plate model deck: NAME, line N" (no line when `line` is 0).
std::string deck_place(long line) {
  return "plate model deck: " + seqio::name_of(PLATEDECK) + (line > 0 ? ", line " + std::to_string(line) : "");
}

// A number that serves as a position: refused outside lo..hi.
void in_range(int v, int lo, int hi, const std::string& what) {
  if (v < lo || v > hi)
    refuse(what + " from " + std::to_string(lo) + " to " + std::to_string(hi), std::to_string(v));
}

// The deck lines after a failed check, on the listing, then the refusal
// (`line`: the deck line at fault, 0 when the fault is not on one line).
void post_disaster(int& code, long line, const std::string& reason) {
  write(PLATELIST, "(//' NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS'/)");
  try {
    for (;;) write(PLATELIST, "(5X,A80)", {seqio::read_text(PLATEDECK, 80)});
  } catch (const seqio::IoError&) {
    // the end of the deck, or a line that cannot be read: the listing ends
  }
  refuse_run(code, CODE_INPUT_REFUSED,
             deck_place(line) + ": " + reason);
}

// Six group values of a record turned into plate components.
void to_plate(const double (&g)[7], double (&p)[7], bool signed_values) {
  // (+ 0.0: a negated zero prints as 0, not -0)
  for (int k = 1; k <= 6; ++k) p[k] = (signed_values ? plate_load_sign(k) : 1.0) * g[MAP[k]] + 0.0;
}

// The sections of six values per entry: nodal or distributed loads and
// stiffnesses. `target` names a node (nodal) or an element (distributed).
void six_value_section(int count, bool nodal, bool load, const char* title, const I1& where, const R2& values,
                       const I1& NODLAB, const I1& ELMLAB) {
  if (count <= 0) return;
  const auto& c = CAPCTRL;
  write(PLATELIST, title);
  write(PLATELIST, nodal ? "('    NODE,',6X,'     VALUES')" : "('  ELEMENT',6X,'     VALUES')");
  for (int i = 1; i <= count; ++i) {
    int n = 0;
    double g[7] = {}, p[7] = {};
    seqio::read_list(PLATEDECK, {n, g[1], g[2], g[3], g[4], g[5], g[6]});
    in_range(n, 1, nodal ? c.NPOIN : c.NELEM, nodal ? "a node number" : "an element number");
    to_plate(g, p, load);
    where(i) = n;
    for (int k = 1; k <= 6; ++k) values(k, i) = p[k];
    write(PLATELIST, "(1X,I7,2X,6E13.5)",
          {nodal ? NODLAB(n) : ELMLAB(n), p[1], p[2], p[3], p[4], p[5], p[6]});
  }
}

// Concentrated loads or stiffnesses: X, Y, Z and six group values; `lines`
// gets the deck line that ends each record.
void point_section(int count, bool load, const char* title, const R2& xy, const R2& values,
                   std::vector<long>& lines) {
  if (count <= 0) return;
  write(PLATELIST, title);
  write(PLATELIST, "('     X        Y ',6X,'     VALUES')");
  for (int i = 1; i <= count; ++i) {
    double X = 0, Y = 0, Z = 0, g[7] = {}, p[7] = {};
    seqio::read_list(PLATEDECK, {X, Y, Z, g[1], g[2], g[3], g[4], g[5], g[6]});
    lines.push_back(seqio::current_line(PLATEDECK) - 1);
    // A load off the plane X = 0 of the plate acts at the plate's point
    // (0, Y, Z) as its force and its moment about that point: the moment
    // gains r x F, r = (X, 0, 0).
    if (load && X != 0.0) {
      g[5] -= X * g[3];
      g[6] += X * g[2];
    }
    to_plate(g, p, load);
    xy(1, i) = Z;
    xy(2, i) = Y;
    for (int k = 1; k <= 6; ++k) values(k, i) = p[k];
    write(PLATELIST, "(1X,2F10.4,2X,6E13.5)", {Z, Y, p[1], p[2], p[3], p[4], p[5], p[6]});
  }
}

// Edge loads or stiffnesses: element, side, group component, three values.
void edge_section(int count, bool load, const char* title, const I2& cod, const R2& values) {
  if (count <= 0) return;
  write(PLATELIST, title);
  write(PLATELIST, "('   ELEM    SIDE    DOF  ',6X,'     VALUES')");
  for (int i = 1; i <= count; ++i) {
    int e = 0, side = 0, comp = 0;
    double q[3] = {};
    seqio::read_list(PLATEDECK, {e, side, comp, q[0], q[1], q[2]});
    in_range(e, 1, CAPCTRL.NELEM, "an element number");
    in_range(side, 1, 4, "a side");
    in_range(comp, 1, 6, "a component");
    const int k = INV[comp];
    const double s = load ? plate_load_sign(k) : 1.0;
    cod(1, i) = e, cod(2, i) = side, cod(3, i) = k;
    for (int j = 1; j <= 3; ++j) values(j, i) = s * q[j - 1] + 0.0;
    write(PLATELIST, "(3I8,2X,6E13.5)", {e, side, k, values(1, i), values(2, i), values(3, i)});
  }
}

// Points no element holds are refused, each named, at the deck line of the
// first of them (`lines`: the line that ends each point's record). (Refused
// rather than left out: a load or pile head that acts nowhere would make the
// analysis answer another model.)
void all_located(int n, const I1& elem, const std::vector<std::pair<double, double>>& xy, const char* kind,
                 const std::vector<long>& lines) {
  std::string missing;
  long line = 0;
  for (int i = 1; i <= n; ++i)
    if (elem(i) == 0) {
      if (line == 0) line = lines[static_cast<std::size_t>(i - 1)];
      missing += std::string(missing.empty() ? "" : "; ") + kind + " " + std::to_string(i) + " (line " +
                 std::to_string(lines[static_cast<std::size_t>(i - 1)]) + ") at x = " +
                 msg_real(xy[i - 1].first) + ", y = " + msg_real(xy[i - 1].second);
    }
  if (!missing.empty())
    throw ModelRefused(seqio::name_of(PLATEDECK), line, 0, "every point inside an element of the plate", missing);
}

std::vector<std::pair<double, double>> copy_xy(int n, const R2& xy) {
  std::vector<std::pair<double, double>> v;
  for (int i = 1; i <= n; ++i) v.emplace_back(xy(1, i), xy(2, i));
  return v;
}

// The counts of the control line against the deck: when their storage is
// more than a small amount, the rest of the deck must hold at least the
// values the counts need (a record per element and per node, and the
// records of every section), so a short deck or a mistyped count is refused
// before any storage is obtained. Empty when they fit.
std::string counts_fault(const CAPCTRL_t& c) {
  using I64 = long long;
  const auto n = [](int v) { return static_cast<I64>(std::max(v, 0)); };
  // The storage the counts ask for, in floating point: counts up to 2^31 - 1
  // overflow any integer product. The element matrices and vectors, six
  // reals per node for each of the node arrays, and the sections.
  const auto d = [](int v) { return static_cast<double>(std::max(v, 0)); };
  const double nnode = std::clamp(c.NNODE, 0, 9);  // as the storage takes it (CHECK1 refuses the others)
  const double nevab = 6.0 * nnode;
  const double bytes =
      8.0 * (nevab * nevab * d(c.NELEM) + nevab * d(c.NELEM) + 42.0 * d(c.NPOIN) +
             12.0 * (d(c.NVFIX) + d(c.NNLOD) + d(c.NNSTI) + d(c.NDLOD) + d(c.NDSTI) + d(c.NCLOD) + d(c.NCSTI) +
                     d(c.NCTSTI) + d(c.NELOD) + d(c.NESTI))) +
      4.0 * (nnode + 3.0) * d(c.NELEM);
  if (bytes <= SMALL_STORAGE) return {};
  // Every record starts on a line of its own (its values may run on over
  // the next lines, a "/" ends them early, what follows its last value on
  // its line is skipped), so the deck holds at least one line that is not
  // blank per record: one per element, one per restraint, material and
  // section entry, and one per node but one (a single node without a record
  // lies at the origin; a second one would coincide with it and fail the
  // mesh check). Storage is thus obtained for at most NEVAB^2 + NEVAB reals
  // and a few more values per line of the deck.
  const I64 need = n(c.NELEM) + std::max<I64>(n(c.NPOIN) - 1, 1) + n(c.NVFIX) + n(c.NMATS) + n(c.NNLOD) +
                   n(c.NNSTI) + n(c.NDLOD) + n(c.NDSTI) + n(c.NCLOD) + n(c.NCSTI) + n(c.NCTSTI) + n(c.NELOD) +
                   n(c.NESTI);
  std::ifstream in(seqio::name_of(PLATEDECK), std::ios::binary);
  std::string line;
  for (long k = 1; k < seqio::current_line(PLATEDECK) && std::getline(in, line); ++k) {
  }
  I64 have = 0;
  while (have < need && std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) ++have;
  if (have >= need) return {};
  return "the control line's counts (" + std::to_string(c.NPOIN) + " nodes, " + std::to_string(c.NELEM) +
         " elements, and the sections) need at least " + std::to_string(need) +
         " records after the time line, each on a line of its own, the deck holds " + std::to_string(have) +
         " lines that are not blank; no storage (about " + msg_real(bytes) + " bytes) was obtained for them";
}

// A warning about the deck, on the listing and the standard-error sink.
void plate_warning(const std::string& text) {
  write(PLATELIST, "(/' *** WARNING: ',A)", {text});
  plate_error_write("(' *** WARNING: ',A)", {text});
}

// "pile 4" or "piles 3 to 6".
std::string pile_range(int from, int to) {
  return from == to ? "pile " + std::to_string(from)
                    : "piles " + std::to_string(from) + " to " + std::to_string(to);
}

// Warns where the deck does not match the model it is analysed with (a deck
// belongs to the model that wrote it, but it may be edited): piles without a
// pile-head record carry nothing; a head record away from its pile's head
// puts that pile elsewhere; a mesh of another length or width than the cap
// is another cap. CTSTXY holds the heads' plan coordinates (x = Z, y = Y),
// `lines` the deck line of each head record.
void warn_model_mismatch(const R2& XYNOD, const R2& CTSTXY, const std::vector<long>& lines) {
  const auto& c = CAPCTRL;
  const auto& G = GRPDATA;
  const auto& A = PILEARR;
  const int NGROUP = GRPSCAL.NGROUP;
  const std::string deck = "plate model deck " + seqio::name_of(PLATEDECK) + ": ";
  const int heads = c.KPILE > 0 ? std::max(c.NCTSTI, 0) : 0;
  if (heads < NGROUP)
    plate_warning(deck +
                  (c.KPILE > 0 ? std::to_string(heads) + " pile-head records (NCTSTI)"
                               : "the pile heads switched off (KPILE " + std::to_string(c.KPILE) + ")") +
                  " for the model's " + std::to_string(NGROUP) + " piles: " + pile_range(heads + 1, NGROUP) +
                  (heads + 1 == NGROUP ? " carries nothing and is" : " carry nothing and are") +
                  " left out of the analysis");
  // Positions are compared to 1E-4 of the cap's size: the deck holds five
  // significant digits.
  const double size = std::max({G.CAPLENGTH, G.CAPWIDIN, 0.0});
  std::string moved;
  for (int k = 1; k <= std::min(heads, NGROUP); ++k) {
    const double X = PLATESTORE.CTSTX(k), Y = CTSTXY(2, k), Z = CTSTXY(1, k);
    const double tol =
        1.0e-4 * std::max({size, std::abs(A.XHEAD(k)), std::abs(A.YHEAD(k)), std::abs(A.ZHEAD(k))});
    if (std::abs(Y - A.YHEAD(k)) <= tol && std::abs(Z - A.ZHEAD(k)) <= tol) {
      // The head's X sets its lever arm below the plate.
      if (std::abs(X - A.XHEAD(k)) <= tol) continue;
      moved += std::string(moved.empty() ? "" : "; ") + "record " + std::to_string(k) + " (line " +
               std::to_string(lines[static_cast<std::size_t>(k - 1)]) + ") at X = " + msg_real(X) +
               ", pile " + std::to_string(k) + " at X = " + msg_real(A.XHEAD(k));
      continue;
    }
    moved += std::string(moved.empty() ? "" : "; ") + "record " + std::to_string(k) + " (line " +
             std::to_string(lines[static_cast<std::size_t>(k - 1)]) + ") at Y = " + msg_real(Y) + ", Z = " +
             msg_real(Z) + ", pile " + std::to_string(k) + " at Y = " + msg_real(A.YHEAD(k)) + ", Z = " +
             msg_real(A.ZHEAD(k));
  }
  if (!moved.empty())
    plate_warning(deck + "pile heads away from the model's piles (each pile is analysed at its record's point): " +
                  moved);
  if (c.NPOIN < 1 || !(G.CAPLENGTH > 0.0) || !(G.CAPWIDIN > 0.0)) return;
  const PlanExtent x = plate_plan_extent(XYNOD);
  const double zlo = x.lo[0], zhi = x.hi[0], ylo = x.lo[1], yhi = x.hi[1];
  const double tol = 1.0e-4 * size;
  if (std::abs((yhi - ylo) - G.CAPLENGTH) > tol || std::abs((zhi - zlo) - G.CAPWIDIN) > tol)
    plate_warning(deck + "the mesh spans " + msg_real(yhi - ylo) + " along Y and " + msg_real(zhi - zlo) +
                  " along Z, the model's cap " + msg_real(G.CAPLENGTH) + " by " + msg_real(G.CAPWIDIN) +
                  ": the deck was written for another cap");
}

// A node the model's cap cannot hold: its plan coordinates must be finite
// numbers, and, when the model's cap has a size, lie within FARNODE times
// the cap's larger side of the origin along Y and Z; an element reaching
// out so far makes its matrices meaningless (a mistyped coordinate such as
// 1E38 gives stiffnesses of 1E-38 and results that overflow every field).
constexpr double FARNODE = 10.0;
void check_node_place(int p, double Y, double Z) {
  const auto& G = GRPDATA;
  const std::string node = "node " + std::to_string(p) + " at Y = " + msg_real(Y) + ", Z = " + msg_real(Z);
  if (!std::isfinite(Y) || !std::isfinite(Z)) refuse("a node whose coordinates are finite numbers", node);
  const double size = std::max({G.CAPLENGTH, G.CAPWIDIN, 0.0});
  if (!(size > 0.0)) return;
  const double reach = FARNODE * size;
  if (std::abs(Y) > reach || std::abs(Z) > reach)
    refuse("a node within " + msg_real(reach) + " of the origin along Y and Z (" + msg_real(FARNODE) +
               " times the larger side of the model's cap, " + msg_real(size) + ")",
           node);
}

// The elements whose matrices cannot be formed: at every Gauss point the
// Jacobian determinant must be a number above 0 (corners counter-clockwise
// in the plan), and at least DISTORTED times its largest value in the
// element (a collapsed or folded element has none of its area at some
// points). The first such element, with the deck line of its record.
constexpr double DISTORTED = 1.0e-8;
std::string element_shape_fault(const R2& XYNOD, const I2& ELNOD, const std::vector<long>& line) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  for (int e = 1; e <= c.NELEM; ++e) {
    for (int a = 1; a <= c.NNODE; ++a) {
      const int node = std::abs(ELNOD(a, e));
      W.ELXY(1, a) = XYNOD(1, node);
      W.ELXY(2, a) = XYNOD(2, node);
    }
    double lo = 0.0, hi = 0.0;
    bool number = true;
    for (int i = 1; i <= c.NGAUS; ++i)
      for (int j = 1; j <= c.NGAUS; ++j) {
        SHAPE8(c.GAUSSPT(i), c.GAUSSPT(j), c.NNODE);
        const double det = point_jacobian().det;
        if (!std::isfinite(det)) number = false;
        lo = i + j == 2 ? det : std::min(lo, det);
        hi = i + j == 2 ? det : std::max(hi, det);
      }
    if (number && lo > 0.0 && lo >= DISTORTED * hi) continue;
    const std::string where = deck_place(line[static_cast<std::size_t>(e)]) + ": element " + std::to_string(e);
    if (!number || lo <= 0.0)
      return where +
             ": expected an area above 0 at every Gauss point (its corners counter-clockwise in the plan "
             "x = Z, y = Y), found a zero or negative area";
    return where + ": expected an element whose Jacobian at its Gauss points varies by at most a factor " +
           msg_real(1.0 / DISTORTED) + ", found " + msg_real(lo) + " to " + msg_real(hi) +
           " (a collapsed or folded element)";
  }
  return {};
}

// The natural coordinates (xi, eta) of the plan point (x, y) in the element
// whose nodes ELXY holds, by Newton steps from the centre: true when they
// settle (the point may lie outside -1..1), false when the element cannot
// take the point (a zero Jacobian) or 50 steps do not settle.
bool natural_point(double x, double y, double& xi, double& eta) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  xi = 0.0, eta = 0.0;
  for (int count = 0; count < 50;) {
    SHAPE8(xi, eta, c.NNODE);
    double xc = 0, yc = 0;
    for (int a = 1; a <= c.NNODE; ++a) {
      xc += W.SHPN(a) * W.ELXY(1, a);
      yc += W.SHPN(a) * W.ELXY(2, a);
    }
    const Jacobian Jp = point_jacobian();
    const double J11 = Jp.J11, J12 = Jp.J12, J21 = Jp.J21, J22 = Jp.J22, det = Jp.det;
    // Deliberate: gives up on a zero determinant, not only on a zero J11 or
    // J22, so a rotated element (J11 = 0 with J12 != 0) can take points.
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double deta = ((y - yc) * J11 - J12 * (x - xc)) / det;
    const double dxi = (J22 * (x - xc) - J21 * (y - yc)) / det;
    const double xi0 = xi, eta0 = eta;
    xi += dxi, eta += deta;
    ++count;
    if (count == 1) continue;  // always a second step
    // Relative change, but never relative to less than 1: a coordinate
    // near 0 (a point on a side, off by rounding) would otherwise never
    // settle and the point be refused as outside the plate.
    const double rx = dxi / std::max(std::abs(xi0), 1.0), ry = deta / std::max(std::abs(eta0), 1.0);
    if (std::abs(rx) < sp(1.0e-10f) && std::abs(ry) < sp(1.0e-10f)) return true;
  }
  return false;
}

// How far outside the plate, in each plan coordinate, a point of the deck
// may lie and still be on its edge: the records hold five significant
// digits (E13.5) and the nodes four decimals (F12.4), so a coordinate of a
// point written on an edge may read back off it by half a unit of the fifth
// significant digit of the plate's size (the larger of its extent and its
// farthest node coordinate), plus the nodes' own rounding.
double edge_rounding(const R2& XYNOD) {
  const PlanExtent x = plate_plan_extent(XYNOD);
  double size = std::max(x.hi[0] - x.lo[0], x.hi[1] - x.lo[1]);
  for (int k = 0; k < 2; ++k) size = std::max({size, std::abs(x.lo[k]), std::abs(x.hi[k])});
  if (!(size > 0.0) || !std::isfinite(size)) return 0.0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(size)) - 4.0) + 0.5e-4;
}

// The points LOCPOINT left unlocated that lie off the plate's edge by at
// most `tol` in x and in y (the deck rounds each coordinate, so a point
// off a corner may be off by `tol` in both): each is taken on the edge, at
// the nearest point of the element whose side it is closest to (its
// natural coordinates clamped to -1..1). The bound is compared with a
// margin of 1E-6 of itself, far below the rounding and far above the
// floating-point error of the differences, so that a point at exactly
// `tol` is taken.
void locate_on_edge(int n, const R2& xy, const I1& elem, const I2& ELNOD, const R2& XYNOD, double tol) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const double reach = tol * (1.0 + 1.0e-6);
  for (int i = 1; i <= n; ++i) {
    if (elem(i) != 0) continue;
    const double x = xy(1, i), y = xy(2, i);
    int best = 0;
    double gap = 0.0, bxi = 0.0, beta = 0.0;
    for (int e = 1; e <= c.NELEM; ++e) {
      gather_element_nodes(e, XYNOD, ELNOD);
      double xi = 0.0, eta = 0.0;
      if (!natural_point(x, y, xi, eta)) continue;
      xi = std::clamp(xi, -1.0, 1.0), eta = std::clamp(eta, -1.0, 1.0);
      SHAPE8(xi, eta, c.NNODE);
      double xc = 0, yc = 0;
      for (int a = 1; a <= c.NNODE; ++a) {
        xc += W.SHPN(a) * W.ELXY(1, a);
        yc += W.SHPN(a) * W.ELXY(2, a);
      }
      if (!(std::abs(x - xc) <= reach && std::abs(y - yc) <= reach)) continue;
      const double d = std::hypot(x - xc, y - yc);
      if (best == 0 || d < gap) best = e, gap = d, bxi = xi, beta = eta;
    }
    if (best == 0) continue;
    elem(i) = best;
    xy(1, i) = bxi;
    xy(2, i) = beta;
  }
}

}  // namespace

std::string plate_time_line_fault(double DT, double TINI, double TEND, double DTMIN) {
  for (const auto& [name, v] : {std::pair<const char*, double>{"DT", DT}, {"TINI", TINI},
                                {"TEND", TEND}, {"DTMIN", DTMIN}})
    if (!std::isfinite(v)) return std::string("the time line's ") + name + " is not a finite number";
  const std::string times = "(DT " + msg_real(DT) + ", TINI " + msg_real(TINI) + ", TEND " + msg_real(TEND) +
                            ", DTMIN " + msg_real(DTMIN) + ")";
  if (!(TEND > TINI))
    return "the time line " + times + ": expected a final time TEND above the initial time TINI";
  if (!(DT > 0.0) || !(DTMIN > 0.0)) return {};
  const double steps = (TEND - TINI) / DT;
  if (!(steps <= MAXSTEPS))
    return "the time line " + times + " asks for " + msg_real(steps) + " load steps of DT; at most " +
           msg_real(MAXSTEPS) + " are analysed ((TEND - TINI) / DT)";
  if (!(DT / DTMIN <= std::ldexp(1.0, MAXHALVINGS)))
    return "the time line " + times + " lets DT be halved " + msg_real(std::floor(std::log2(DT / DTMIN))) +
           " times before DTMIN; at most " + std::to_string(MAXHALVINGS) + " halvings are analysed";
  const double top = std::max(std::abs(TINI), std::abs(TEND)), dt = std::min(DT, DTMIN);
  if (top + dt == top)
    return "the time line " + times + ": an increment of " + msg_real(dt) + " does not change the time " +
           msg_real(top) + " in floating point, so the stepping would never end";
  return {};
}

PlanExtent plate_plan_extent(const R2& XYNOD) {
  PlanExtent x;
  if (CAPCTRL.NPOIN < 1) return x;
  for (int k = 0; k < 2; ++k) x.lo[k] = x.hi[k] = XYNOD(k + 1, 1);
  for (int p = 2; p <= CAPCTRL.NPOIN; ++p)
    for (int k = 0; k < 2; ++k)
      x.lo[k] = std::min(x.lo[k], XYNOD(k + 1, p)), x.hi[k] = std::max(x.hi[k], XYNOD(k + 1, p));
  return x;
}

std::string unsupported_plate_fault() {
  const auto& c = CAPCTRL;
  if ((c.KPILE > 0 && c.NCTSTI > 0) || c.NVFIX > 0 || c.NNSTI > 0 || c.NDSTI > 0 || c.NCSTI > 0 || c.NESTI > 0)
    return {};
  return deck_place(g_control_line) +
         ": expected something that holds the plate: pile heads (NCTSTI and KPILE above 0), restraints (NVFIX) "
         "or springs (NNSTI, NDSTI, NCSTI, NESTI), found none (NCTSTI " +
         std::to_string(c.NCTSTI) + ", KPILE " + std::to_string(c.KPILE) +
         "): the plate would float and its equations have no solution";
}

double plate_load_sign(int k) {
  return k == 3 || k == 4 || k == 6 ? -1.0 : 1.0;
}

void read_plate_head(std::string& title, int& code) {
  auto& c = CAPCTRL;
  try {
    title = seqio::read_text(PLATEDECK, 80);
    seqio::read_list(PLATEDECK, {c.NPOIN, c.NELEM, c.NMATS, c.NNODE, c.NGAUS, c.NVFIX, c.NNLOD, c.NNSTI,
                                 c.NDLOD, c.NDSTI, c.NCLOD, c.NCSTI, c.NELOD, c.NESTI, c.NCTSTI, c.KPILE});
    g_control_line = seqio::current_line(PLATEDECK) - 1;
    seqio::read_list(PLATEDECK, {c.DT, c.TINI, c.TEND, c.DTMIN, c.MAXITER, c.TOLER});
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_INPUT_REFUSED, std::string("plate model deck: ") + e.what());
    return;
  }
  const std::string where = deck_place(seqio::current_line(PLATEDECK) - 1);
  if (const std::string why = plate_time_line_fault(c.DT, c.TINI, c.TEND, c.DTMIN); !why.empty()) {
    refuse_run(code, CODE_INPUT_REFUSED, where + ": " + why);
    return;
  }
  if (const std::string why = counts_fault(c); !why.empty()) {
    refuse_run(code, CODE_INPUT_REFUSED,
               deck_place(g_control_line) + ": " + why);
    return;
  }
  c.NCASE = 1, c.NTYPE = 0, c.NDOFN = 6, c.NPROP = 3, c.NDIME = 2, c.NSTRE = 8;
  // CHECK1 refuses every other node count; the clamp keeps the product in
  // range until it has.
  c.NEVAB = 6 * std::clamp(c.NNODE, 0, 9);
  c.TOLER = sp(1.0e-4f);  // the analysis's own tolerance replaces the deck's
}

void CHECK1(int& code) {
  auto& c = CAPCTRL;
  c.CHKERR.fill(0);
  const auto set = [&](int k, bool cond) {
    if (cond) c.CHKERR(k) = 1;
  };
  set(1, c.NPOIN <= 0);
  set(2, static_cast<long long>(c.NPOIN) > static_cast<long long>(c.NELEM) * c.NNODE);
  set(3, c.NVFIX < 0 || c.NVFIX > c.NPOIN);
  set(4, c.NCASE <= 0);
  set(5, c.NTYPE < 0 || c.NTYPE > 2);
  set(6, c.NNODE < 3 || c.NNODE > 9);
  set(7, c.NDOFN < 2 || c.NDOFN > 6);
  set(8, c.NMATS <= 0 || c.NMATS > c.NELEM);
  set(9, c.NPROP < 3 || c.NPROP > 5);
  set(10, c.NGAUS < 1 || c.NGAUS > 3);
  set(11, c.NDIME < 1 || c.NDIME > 3);
  set(12, c.NSTRE < 2 || c.NSTRE > 8);
  // What each error means, with the values that fail (the control line's
  // items; the others are fixed by the analysis).
  const auto v = [](int x) { return std::to_string(x); };
  const std::string what[13] = {
      "",
      "NPOIN (control line item 1) is " + v(c.NPOIN) + ", not above 0",
      "NPOIN " + v(c.NPOIN) + " exceeds NELEM x NNODE = " + std::to_string(static_cast<long long>(c.NELEM) * c.NNODE) +
          " (more nodes than the elements can hold)",
      "NVFIX (item 6) is " + v(c.NVFIX) + ", not from 0 to NPOIN " + v(c.NPOIN),
      "NCASE is " + v(c.NCASE) + ", not above 0",
      "NTYPE is " + v(c.NTYPE) + ", not from 0 to 2",
      "NNODE (item 4) is " + v(c.NNODE) + ", not from 3 to 9",
      "NDOFN is " + v(c.NDOFN) + ", not from 2 to 6",
      "NMATS (item 3) is " + v(c.NMATS) + ", not from 1 to NELEM " + v(c.NELEM),
      "NPROP is " + v(c.NPROP) + ", not from 3 to 5",
      "NGAUS (item 5) is " + v(c.NGAUS) + ", not from 1 to 3",
      "NDIME is " + v(c.NDIME) + ", not from 1 to 3",
      "NSTRE is " + v(c.NSTRE) + ", not from 2 to 8"};
  std::string errors;
  for (int k = 1; k <= 12; ++k) {
    if (c.CHKERR(k) == 0) continue;
    for (int u : {PLATELOG, PLATELIST}) write(u, "(//' *** DIAGNOSIS BY CHECK1, ERROR',I3)", {k});
    plate_error_write("(//' *** DIAGNOSIS BY CHECK1, ERROR',I3)", {k});
    errors += (errors.empty() ? "" : "; ") + std::string("error ") + v(k) + ": " + what[k];
  }
  if (!errors.empty())
    post_disaster(code, g_control_line, "the control values fail check 1 (" + errors + ")");
}

void LOCPOINT(const int& n, const R2& xy, const I1& elem, const I2& ELNOD, const R2& XYNOD) {
  const auto& c = CAPCTRL;
  for (int i = 1; i <= n; ++i) elem(i) = 0;
  int located = 0;
  for (int e = 1; e <= c.NELEM && located < n; ++e) {
    gather_element_nodes(e, XYNOD, ELNOD);
    for (int i = 1; i <= n; ++i) {
      if (elem(i) != 0) continue;
      double xi = 0.0, eta = 0.0;
      if (!natural_point(xy(1, i), xy(2, i), xi, eta)) continue;
      // Deliberate: accepted within 1E-9 of a side and clamped onto it, so
      // a point on a shared side or node, off by rounding, is located.
      const double lim = 1.0 + 1.0e-9;
      if (std::abs(xi) <= lim && std::abs(eta) <= lim) {
        elem(i) = e;
        xy(1, i) = std::clamp(xi, -1.0, 1.0);
        xy(2, i) = std::clamp(eta, -1.0, 1.0);
        ++located;
      }
    }
  }
}

void CHECK2(const R2& XYNOD, const I1& FIXNOD, const I2& FIXCOD, const I2& ELNOD, const I1& ELMAT,
            int& code) {
  auto& c = CAPCTRL;
  auto& E = c.CHKERR;
  const int NPOIN = c.NPOIN, NELEM = c.NELEM, NNODE = c.NNODE;
  // The first case of each error, for the message: the element, node or
  // restraint record and what is wrong with it.
  std::string first_case[25];
  const auto add = [&](int k, const std::function<std::string()>& what) {
    if (E(k)++ == 0) first_case[k] = what();
  };
  const auto v = [](int x) { return std::to_string(x); };
  // 1. Coincident nodes: every pair of nodes at one point.
  std::map<std::pair<double, double>, std::vector<int>> at;
  for (int p = 1; p <= NPOIN; ++p) {
    auto& same = at[{XYNOD(1, p), XYNOD(2, p)}];
    for (std::size_t i = 0; i < same.size(); ++i)
      add(13, [&] {
        return "nodes " + v(same[0]) + " and " + v(p) + " both lie at x = " + msg_real(XYNOD(1, p)) +
               ", y = " + msg_real(XYNOD(2, p));
      });
    same.push_back(p);
  }
  // 2.-3. Materials and node numbers of the elements.
  for (int e = 1; e <= NELEM; ++e) {
    if (ELMAT(e) < 1 || ELMAT(e) > c.NMATS)
      add(14, [&] {
        return "element " + v(e) + " has material " + v(ELMAT(e)) + ", not from 1 to NMATS " + v(c.NMATS);
      });
    for (int j = 1; j <= NNODE; ++j) {
      if (ELNOD(j, e) == 0) add(15, [&] { return "element " + v(e) + " gives node " + v(j) + " as 0"; });
      if (ELNOD(j, e) < 0 || ELNOD(j, e) > NPOIN)
        add(16, [&] {
          return "element " + v(e) + " gives node " + v(j) + " as " + v(ELNOD(j, e)) + ", not from 1 to NPOIN " +
                 v(NPOIN);
        });
    }
  }
  // 4. The front: each node enters at its first element and leaves after its
  // last; one forward pass finds the first, one backward pass the last.
  std::vector<int> first(NPOIN + 1, 0), last(NPOIN + 1, 0), d(NELEM + 2, 0);
  for (int e = 1; e <= NELEM; ++e)
    for (int j = 1; j <= NNODE; ++j) {
      const int p = ELNOD(j, e);
      if (p < 1 || p > NPOIN) continue;
      for (int i = 1; i < j; ++i)
        if (ELNOD(i, e) == p) {
          add(17, [&] { return "element " + v(e) + " lists node " + v(p) + " twice"; });
          break;
        }
      if (first[p] == 0) {
        first[p] = e;
        d[e] += c.NDOFN;
      }
    }
  for (int e = NELEM; e >= 1; --e)
    for (int j = NNODE; j >= 1; --j) {
      const int p = ELNOD(j, e);
      if (p < 1 || p > NPOIN || last[p] != 0) continue;
      last[p] = e;
      ELNOD(j, e) = -p;
      if (e < NELEM) d[e + 1] -= c.NDOFN;
    }
  for (int p = 1; p <= NPOIN; ++p) {
    if (first[p] != 0) continue;
    write(PLATELIST, "(/' CHECK WHY NODE',I4,' NEVER APPEARS')", {p});
    add(18, [&] { return "node " + v(p) + " is in no element"; });
    if (std::abs(XYNOD(1, p)) + std::abs(XYNOD(2, p)) > sp(1.0e-30f))
      add(19, [&] {
        return "node " + v(p) + ", in no element, lies at x = " + msg_real(XYNOD(1, p)) + ", y = " +
               msg_real(XYNOD(2, p)) + ", not at the origin";
      });
    for (int i = 1; i <= c.NVFIX; ++i)
      if (FIXNOD(i) == p)
        add(20, [&] { return "restraint record " + v(i) + " holds node " + v(p) + ", which is in no element"; });
  }
  // 5. The largest front.
  int front = 0, F = 0;
  for (int e = 1; e <= NELEM; ++e) F = std::max(F, front += d[e]);
  write(PLATELIST, "(//' MAXIMUM FRONTWIDTH ENCOUNTERED =',I5)", {F});
  c.FRONTCAP = F <= 60 ? 60 : F + 1;
  // 6. Restraints.
  for (int i = 1; i <= c.NVFIX; ++i) {
    if (FIXNOD(i) < 1 || FIXNOD(i) > NPOIN)
      add(22, [&] {
        return "restraint record " + v(i) + " names node " + v(FIXNOD(i)) + ", not from 1 to NPOIN " + v(NPOIN);
      });
    bool any = false;
    for (int k = 1; k <= c.NDOFN; ++k) any = any || FIXCOD(k, i) > 0;
    if (!any)
      add(23, [&] { return "restraint record " + v(i) + " (node " + v(FIXNOD(i)) + ") has no code above 0"; });
    for (int j = 1; j < i; ++j)
      if (FIXNOD(j) == FIXNOD(i))
        add(24, [&] {
          return "restraint records " + v(j) + " and " + v(i) + " both hold node " + v(FIXNOD(i));
        });
  }
  for (int e = 1; e <= NELEM; ++e)
    for (int j = 1; j <= NNODE; ++j) ELNOD(j, e) = std::abs(ELNOD(j, e));
  // 7.-8. Diagnostics.
  std::string errors;
  for (int k = 13; k <= 24; ++k) {
    if (E(k) == 0) continue;
    write(PLATELIST, "(//' *** DIAGNOSIS BY CHECK2, ERROR',I3,6X,' ASSOCIATED NUMBER',I5)", {k, E(k)});
    errors += (errors.empty() ? "" : "; ") + std::string("error ") + v(k) + " (" + v(E(k)) +
              (E(k) == 1 ? " case): " : " cases, the first): ") + first_case[k];
  }
  if (!errors.empty()) post_disaster(code, 0, "the mesh or the restraints fail check 2 (" + errors + ")");
}

void CAPREAD(const R2& XYNOD, const R2& PROPM, const R2& FIXVAL, const I1& FIXNOD, const R2& NODLOD,
             const R2& NODSTF, const R2& DISLOD, const R2& DISSTF, const R2& CONLOD, const R2& CONSTF,
             const R2& CTSTXY, const R2& EDGLOD, const R2& EDGSTF, const R2& CLODXY, const R2& CSTFXY,
             const I1& NLNOD, const I1& NSNOD, const I1& DLELM, const I1& DSELM, const I1& CLELM,
             const I1& CSELM, const I1& CTELM, const I2& ELCOD, const I2& ESCOD, const I2& FIXCOD,
             const I2& ELNOD, const I1& ELMAT, const I1& NODLAB, const I1& ELMLAB, int& code) {
  auto& c = CAPCTRL;
  std::vector<long> lines[3];  // the deck line that ends each point's record, by kind
  std::vector<long> element_line(static_cast<std::size_t>(std::max(c.NELEM, 0)) + 1, 0);  // by element
  try {
    // 1.-2. Control and time values, the first check.
    write(
        PLATELIST,
        "(//' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',I4,4X,' NNODE "
        "=',I4,4X,"
        "' NDOFN =',I4//' NMATS =',I4,4X,' NPROP =',I4,4X,' NGAUS =',I4,4X,' NDIME =',I4,4X,' NSTRE =',I4,4X,"
        "' NEVAB =',I4)",
        {c.NPOIN, c.NELEM, c.NVFIX, c.NCASE, c.NTYPE, c.NNODE, c.NDOFN, c.NMATS, c.NPROP, c.NGAUS, c.NDIME,
         c.NSTRE, c.NEVAB});
    write(PLATELIST,
          "(/' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',I4,4X,' NCSTI "
          "=',I4,"
          "' NCTSTI =',I4)",
          {c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI, c.NCLOD, c.NCSTI, c.NCTSTI});
    write(
        PLATELIST,
        "(/'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,' DTMIN =',F10.4,4X,' MAXITER =',I5)",
        {c.DT, c.TINI, c.TEND, c.DTMIN, c.MAXITER});
    CHECK1(code);
    if (code != 0) return;
    // Values the model cannot use.
    if (c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9)
      refuse_counts("4, 8 or 9 nodes per element (control line item 4)", std::to_string(c.NNODE));
    if (!(c.DT > 0.0)) refuse("a first time increment DT above 0", msg_real(c.DT));
    if (!(c.DTMIN > 0.0)) refuse("a smallest time increment DTMIN above 0", msg_real(c.DTMIN));
    if (c.KPILE > 0 && c.NCTSTI > GRPSCAL.NGROUP)
      refuse_counts("at most one pile head per pile of the model (" + std::to_string(GRPSCAL.NGROUP) + ")",
                    std::to_string(c.NCTSTI) + " pile heads");

    // 3. Elements.
    write(PLATELIST, "(//' ELEMENT',3X,'PROPERTY',6X,'NODE NUMBERS')");
    for (int r = 1; r <= c.NELEM; ++r) {
      int e = 0, label = 0, mat = 0;
      int nodes[10] = {};
      std::vector<seqio::ReadItem> items = {e, label, mat};
      for (int j = 1; j <= c.NNODE; ++j) items.emplace_back(nodes[j]);
      seqio::read_list(PLATEDECK, items);
      in_range(e, 1, c.NELEM, "an element number");
      in_range(mat, 1, c.NMATS, "a material number");
      element_line[static_cast<std::size_t>(e)] = seqio::current_line(PLATEDECK) - 1;
      ELMLAB(e) = label;
      ELMAT(e) = mat;
      for (int j = 1; j <= c.NNODE; ++j) ELNOD(j, e) = nodes[j];
      std::vector<seqio::Item> out = {label, mat};
      for (int j = 1; j <= c.NNODE; ++j) out.emplace_back(nodes[j]);
      write(PLATELIST, "(12I8)", out);
    }

    // 4. Nodes, up to the record of node NPOIN; plan x = Z, y = Y.
    for (int p = 1; p <= c.NPOIN; ++p) XYNOD(1, p) = XYNOD(2, p) = 0.0;
    write(PLATELIST, "(//'   NODAL POINT COORDINATES')");
    write(PLATELIST, "('     NODE',10X,'X',12X,'Y')");
    for (int p = 0; p != c.NPOIN;) {
      int label = 0;
      double X = 0, Y = 0, Z = 0;
      seqio::read_list(PLATEDECK, {p, label, X, Y, Z});
      in_range(p, 1, c.NPOIN, "a node number");
      check_node_place(p, Y, Z);
      NODLAB(p) = label;
      XYNOD(1, p) = Z;
      XYNOD(2, p) = Y;
    }
    for (int p = 1; p <= c.NPOIN; ++p)
      write(PLATELIST, "(1X,I8,3F13.4)", {NODLAB(p), XYNOD(1, p), XYNOD(2, p)});

    // 5. Restraints.
    write(PLATELIST, "(//' RESTRAINED NODES')");
    write(PLATELIST, "('    NODF',1X,' CODF ',6X,'FIXED VALUES')");
    for (int i = 1; i <= c.NVFIX; ++i) {
      int node = 0, gc[7] = {};
      double gv[7] = {}, pv[7] = {};
      seqio::read_list(PLATEDECK, {node, gc[1], gc[2], gc[3], gc[4], gc[5], gc[6], gv[1], gv[2], gv[3], gv[4],
                                   gv[5], gv[6]});
      to_plate(gv, pv, true);
      FIXNOD(i) = node;
      for (int k = 1; k <= 6; ++k) FIXCOD(k, i) = gc[MAP[k]], FIXVAL(k, i) = pv[k];
      const int label = node >= 1 && node <= c.NPOIN ? NODLAB(node) : node;
      write(PLATELIST, "(1X,I7,2X,6I1,6E13.5)",
            {label, FIXCOD(1, i), FIXCOD(2, i), FIXCOD(3, i), FIXCOD(4, i), FIXCOD(5, i), FIXCOD(6, i), pv[1],
             pv[2], pv[3], pv[4], pv[5], pv[6]});
    }

    // 6. Materials.
    write(PLATELIST, "(//'  MATERIAL PROPERTIES')");
    write(PLATELIST, "('  NUMBER',7X,'YOUNG MODULUS POISSON RATIO','   THICKNESS   ')");
    for (int i = 1; i <= c.NMATS; ++i) {
      int m = 0;
      double E = 0, nu = 0, t = 0;
      seqio::read_list(PLATEDECK, {m, E, nu, t});
      in_range(m, 1, c.NMATS, "a material number");
      if (!(E > 0.0)) refuse("a Young's modulus above 0", msg_real(E));
      // The bounds of an isotropic material, as the input's plate record has them.
      if (!(nu > -1.0 && nu < 0.5)) refuse("a Poisson's ratio above -1 and below 0.5", msg_real(nu));
      if (!(t > 0.0)) refuse("a thickness above 0", msg_real(t));
      PROPM(1, m) = E, PROPM(2, m) = nu, PROPM(3, m) = t;
      write(PLATELIST, "(1X,I5,7X,5E14.6)", {m, E, nu, t});
    }

    // 7. Nodal and distributed loads and stiffnesses.
    six_value_section(c.NNLOD, true, true, "(//' NODAL LOADS')", NLNOD, NODLOD, NODLAB, ELMLAB);
    six_value_section(c.NNSTI, true, false, "(//' NODAL STIFFNESSES')", NSNOD, NODSTF, NODLAB, ELMLAB);
    six_value_section(c.NDLOD, false, true, "(//' DISTRIBUTED LOADS')", DLELM, DISLOD, NODLAB, ELMLAB);
    six_value_section(c.NDSTI, false, false, "(//' DISTRIBUTED STIFFNESSES')", DSELM, DISSTF, NODLAB, ELMLAB);

    // 8.-9. Concentrated loads and stiffnesses, located in their elements.
    // (located after CHECK2: a mesh with node numbers out of range cannot
    // locate anything, and its error is the one to report)
    point_section(c.NCLOD, true, "(//' CONCENTRATED LOADS')", CLODXY, CONLOD, lines[0]);
    point_section(c.NCSTI, false, "(//' CONCENTRATED STIFFNESSES')", CSTFXY, CONSTF, lines[1]);

    // 10. Edge loads and stiffnesses.
    edge_section(c.NELOD, true, "(//' EDGE LOADS')", ELCOD, EDGLOD);
    edge_section(c.NESTI, false, "(//' EDGE STIFFNESS')", ESCOD, EDGSTF);

    // 11. Pile heads: X, Y, Z and six values not used.
    if (c.NCTSTI > 0) {
      write(PLATELIST, "(//' CONCENTRATED TOTAL STIFFNESSES')");
      write(PLATELIST, "('       X          Y ')");
      for (int i = 1; i <= c.NCTSTI; ++i) {
        double X = 0, Y = 0, Z = 0, unused[6];
        seqio::read_list(PLATEDECK,
                         {X, Y, Z, unused[0], unused[1], unused[2], unused[3], unused[4], unused[5]});
        lines[2].push_back(seqio::current_line(PLATEDECK) - 1);
        CTSTXY(1, i) = Z, CTSTXY(2, i) = Y;
        PLATESTORE.CTSTX(i) = X;
        write(PLATELIST, "(1X,2F10.4,2X,6E13.5)", {Z, Y});
      }
    }
    warn_model_mismatch(XYNOD, CTSTXY, lines[2]);
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_INPUT_REFUSED, std::string("plate model deck: ") + e.what());
    return;
  }

  // 12. Gauss table, then the mesh check, then the points located in the
  // checked mesh.
  GAUSSTAB();
  CHECK2(XYNOD, FIXNOD, FIXCOD, ELNOD, ELMAT, code);
  if (code != 0) return;
  if (const std::string why = element_shape_fault(XYNOD, ELNOD, element_line); !why.empty()) {
    refuse_run(code, CODE_INPUT_REFUSED, why);
    return;
  }
  const struct {
    int n;
    const R2& xy;
    const I1& elem;
    const char* kind;
  } points[3] = {{c.NCLOD, CLODXY, CLELM, "concentrated load"},
                 {c.NCSTI, CSTFXY, CSELM, "concentrated stiffness"},
                 {c.NCTSTI, CTSTXY, CTELM, "pile head"}};
  try {
    for (int k = 0; k < 3; ++k) {
      if (points[k].n <= 0) continue;
      const auto xy = copy_xy(points[k].n, points[k].xy);
      LOCPOINT(points[k].n, points[k].xy, points[k].elem, ELNOD, XYNOD);
      locate_on_edge(points[k].n, points[k].xy, points[k].elem, ELNOD, XYNOD, edge_rounding(XYNOD));
      all_located(points[k].n, points[k].elem, xy, points[k].kind, lines[k]);
    }
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_INPUT_REFUSED, std::string("plate model deck: ") + e.what());
  }
}

}  // namespace klova
