// secprops.cpp - section properties of a pile at a coordinate along its axis,
// and the node coordinates of a pile (also above its head).
//
// Every section lookup reads PILESECT for one property. Sections run from
// XTOP to XBOT, distances below the pile head; a coordinate s of the pile axis
// becomes x = s - XHEADP(pile). The lookups only read the table: the closing
// slot (section NSECT+1) is written once by the echo, and the closing depth
// 1.2 x PLEN that the step lookups compare with is formed here from PLEN, so
// the lookups never write shared storage inside the parallel pile loops.
#include "core/sp.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

using PSD = PILESECT_t::PS<double>;
using PSI = PILESECT_t::PS<int>;

// Depth below the pile head of the axis coordinate s of pile `pile`.
double below_head(const int& pile, const double& s) {
  return s - PILEARR.XHEADP(pile);
}

// Section that holds x for the interpolated lookups: 1 above the first
// section, NSECT below the last, else the first section whose bottom is at or
// below x. n = NSECT(p) >= 1.
int interp_section(const int& p, const int n, const double x) {
  const auto& XTOP = PILESECT.XTOP;
  const auto& XBOT = PILESECT.XBOT;
  if (x < XTOP(p, 1)) return 1;
  for (int i = 1; i <= n; ++i) {
    if (x <= XBOT(p, i)) return i;
  }
  return n;
}

// Linear lookup of a column pair (top, bottom) at x below the head.
//   above the first section: the top value of section 1;
//   below the last section:  the bottom value of section NSECT;
//   else top + (x - XTOP(i)) (bottom - top) / (XBOT(i) - XTOP(i)).
// A section of zero length (legal input) gives its top value: it has no
// slope. A property without sections gives 0, the value of its empty slot.
double sec_interp(const int& pile, const int& p, const double& s, const PSD& top, const PSD& bot) {
  const auto& XTOP = PILESECT.XTOP;
  const auto& XBOT = PILESECT.XBOT;
  const int n = PILESECT.NSECT(p);
  if (n < 1) return 0.0;
  const double x = below_head(pile, s);
  if (x < XTOP(p, 1)) return top(p, 1);
  if (x > XBOT(p, n)) return bot(p, n);
  const int i = interp_section(p, n, x);
  const double len = XBOT(p, i) - XTOP(p, i);
  if (len == 0.0) return top(p, i);
  return top(p, i) + (x - XTOP(p, i)) * (bot(p, i) - top(p, i)) / len;
}

// Slot of a step lookup: the first section i of 1..NSECT with x above the top
// of the next slot (for i = NSECT the closing depth 1.2 x PLEN); NSECT+1, the
// closing slot, when x is at or beyond the closing depth.
int step_slot(const int& pile, const int& p, const double& s) {
  const auto& XTOP = PILESECT.XTOP;
  const int n = PILESECT.NSECT(p);
  const double x = below_head(pile, s);
  const double closing = sp(1.2f) * PILESECT.PLEN(p);  // the value the echo stores in XTOP(p, n+1)
  for (int i = 1; i <= n; ++i) {
    const double next_top = (i < n) ? XTOP(p, i + 1) : closing;
    if (x < next_top) return i;
  }
  return n + 1;
}

// Section of the no-interpolation lookups (taper, nonlinear flag): section 1
// above, NSECT below, else as interp_section. 0 for a property without
// sections (the caller returns 0).
int plain_section(const int& pile, const int& p, const double& s) {
  const int n = PILESECT.NSECT(p);
  if (n < 1) return 0;
  const double x = below_head(pile, s);
  if (x > PILESECT.XBOT(p, n)) return n;
  return interp_section(p, n, x);
}

template <class T>
T step_value(const int& pile, const int& p, const double& s, const PILESECT_t::PS<T>& col) {
  return col(p, step_slot(pile, p, s));
}

template <class T>
T plain_value(const int& pile, const int& p, const double& s, const PILESECT_t::PS<T>& col) {
  const int i = plain_section(pile, p, s);
  return i < 1 ? T{} : col(p, i);
}

}  // namespace

// Diameter (length) of property iprop at axis coordinate s of pile `pile`,
// interpolated between DIAMTOP and DIAMBOT. A result below
// LAST_DIAMETER_BELOW is replaced by the top diameter of the last section,
// so callers can divide by it (the reader refuses a section diameter below
// it).
double SECDIAM(const int& pile, const int& iprop, const double& s) {
  const double d = sec_interp(pile, iprop, s, PILESECT.DIAMTOP, PILESECT.DIAMBOT);
  if (d < LAST_DIAMETER_BELOW) {
    const int n = PILESECT.NSECT(iprop);
    if (n >= 1) return PILESECT.DIAMTOP(iprop, n);
  }
  return d;
}

// Second moment of area about z (length^4), interpolated.
double SECIZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.IZTOP, PILESECT.IZBOT);
}

// Second moment of area about y (length^4), interpolated.
double SECIY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.IYTOP, PILESECT.IYBOT);
}

// Cross-section area (length^2), interpolated.
double SECAREA(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.AREATOP, PILESECT.AREABOT);
}

// Torsional rigidity GJ (force x length^2), interpolated.
double SECGJ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.GJTOP, PILESECT.GJBOT);
}

// Flexural rigidity E Iz (force x length^2), interpolated. The closing slot's
// EIZTOP (the last section's top value) is set once by the echo; the
// interpolation never reads it.
double SECEIZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.EIZTOP, PILESECT.EIZBOT);
}

// Flexural rigidity E Iy (force x length^2), interpolated; as SECEIZ.
double SECEIY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.EIYTOP, PILESECT.EIYBOT);
}

// Moment capacity (plane Mn, space resultant), interpolated.
double SECMCAP(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.MCAPTOP, PILESECT.MCAPBOT);
}

// Shear capacity (plane Vn, space resultant), interpolated.
double SECVCAP(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.VCAPTOP, PILESECT.VCAPBOT);
}

// Moment capacity about z, interpolated.
double SECMNZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.MNZTOP, PILESECT.MNZBOT);
}

// Shear capacity Vn, interpolated.
double SECVNZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.VNZTOP, PILESECT.VNZBOT);
}

// Moment capacity about y, interpolated.
double SECMNY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.MNYTOP, PILESECT.MNYBOT);
}

// Shear capacity along y, interpolated.
double SECVNY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.VNYTOP, PILESECT.VNYBOT);
}

// Curvature at the moment capacity about z (1 / length), interpolated.
double SECCURVZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.CURVZTOP, PILESECT.CURVZBOT);
}

// Curvature at the moment capacity about y (1 / length), interpolated.
double SECCURVY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.CURVYTOP, PILESECT.CURVYBOT);
}

// Section height for the bending stress about z: one value per section, read
// as both ends, so the section's value.
double SECHTZ(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.HTZTOP, PILESECT.HTZTOP);
}

// Section height for the bending stress about y, as SECHTZ.
double SECHTY(const int& pile, const int& iprop, const double& s) {
  return sec_interp(pile, iprop, s, PILESECT.HTYTOP, PILESECT.HTYTOP);
}

// Young's modulus (force / length^2) of the section in which x lies (step
// lookup); 0 at or beyond the closing depth 1.2 x PLEN.
double SECEMOD(const int& pile, const int& iprop, const double& s) {
  return step_value(pile, iprop, s, PILESECT.EMODTOP);
}

// Moment-curvature set number about z of the section (step lookup; 0: none).
int SECEIIDXZ(const int& pile, const int& iprop, const double& s) {
  return step_value(pile, iprop, s, PILESECT.IEIDXZ);
}

// Moment-curvature set number about y of the section (step lookup; 0: none).
int SECEIIDXY(const int& pile, const int& iprop, const double& s) {
  return step_value(pile, iprop, s, PILESECT.IEIDXY);
}

// Specified-moment-capacity flag of the section (step lookup).
int SECMNFLAG(const int& pile, const int& iprop, const double& s) {
  return step_value(pile, iprop, s, PILESECT.IMNFLAG);
}

// Taper code of the section (section 1 above the pile, NSECT below it).
int SECTAPER(const int& pile, const int& iprop, const double& s) {
  return plain_value(pile, iprop, s, PILESECT.ITAPER);
}

// Nonlinear-section flag of the section (as SECTAPER).
int SECNONLIN(const int& pile, const int& iprop, const double& s) {
  return plain_value(pile, iprop, s, PILESECT.INONLIN);
}

// Depth coordinate of node k of pile `pile`: XNODE(pile, k) for k >= 1; for
// the points above the head (k <= 0) the straight line through nodes 1 and 2,
// XNODE(pile, 1) + (k - 1) (XNODE(pile, 2) - XNODE(pile, 1)).
double NODEX(const int& pile, const int& node) {
  const auto& XNODE = PILEARR.XNODE;
  if (node >= 1) return XNODE(pile, node);
  return XNODE(pile, 1) + (node - 1) * (XNODE(pile, 2) - XNODE(pile, 1));
}

// Coordinate along the pile axis of node k: as NODEX on XNODE2.
double NODEAXIS(const int& pile, const int& node) {
  const auto& XNODE2 = PILEARR.XNODE2;
  if (node >= 1) return XNODE2(pile, node);
  return XNODE2(pile, 1) + (node - 1) * (XNODE2(pile, 2) - XNODE2(pile, 1));
}

}  // namespace klova
