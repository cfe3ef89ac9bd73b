// pyparts.cpp - the shared pieces of the p-y frame (contracts in pyparts.hpp).
#include "soil/pyparts.hpp"

#include <cmath>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pyprint.hpp"

namespace klova::pyparts {

namespace {

// The frame's depth threshold, the single-precision 1.0E-6.
const double kEps6 = sp(1.0e-6f);

// Points of a printed curve from the criterion's own list.
constexpr int kOwnPoints = 17;

}  // namespace

int multiplier_pile(const PyArgs& a) { return RUNOPTS.PRNTPY == 0 ? a.pile : a.mpile; }

// With N = 10 and first = 11 (the tip), node 12 does not exist, so h is taken as x(11) - x(10);
// this branch needs first >= 2.
double first_spacing(int pile, int first, int N) {
  // The nodes are equally spaced; beyond the tip there is no node.
  return first + 1 <= N + 1 ? NODEX(pile, first + 1) - NODEX(pile, first)
                            : NODEX(pile, first) - NODEX(pile, first - 1);
}

bool node_start(const PyArgs& a, PyNode& nd, int j, int curvetype) {
  const int pile = a.pile;
  const double ground = PILEARR.GROUNDREL(pile) + PILEARR.XHEADP(pile);
  nd.node = j;
  nd.x = NODEX(pile, j);
  nd.s = NODEAXIS(pile, j);
  // Step 4: the factors act only with PYMODFLAG = 1 and a set for the pile.
  nd.fp = 1.0;
  // Neutral factors stay in force when no modification set applies, so nothing is left over from
  // the previous node.
  nd.fy = 1.0;
  nd.modset = false;
  if (PYMODTAB.PYMODFLAG == 1) {
    int iset = 0;
    PYMODFAC(nd.m, iset, nd.x, nd.fp, nd.fy);
    nd.modset = iset > 0;
  }
  // Step 5.
  const int prntpy = RUNOPTS.PRNTPY;
  // For other PRNTPY values GLDEPTH keeps its contents, which PYNODE then reads back as the ground
  // depth.
  if (prntpy == 0 || prntpy == 1) CURVARR.GLDEPTH(pile) = ground;
  nd.xg = nd.x - PILEARR.GROUNDREL(pile) - PILEARR.XHEADP(pile);
  // These words are written before the ground test returns, so a skipped node also leaves its
  // depth, with PYBELOWGS = 0.
  if (CURVOPTS.CURVPHASE == 1) {
    CURVOPTS.PYGENFLG = curvetype;
    CURVOPTS.PYBELOWGS = nd.xg >= kEps6 ? 1 : 0;
    PYPRINT.PYDEPTHGS = nd.xg;
  }
  return nd.xg >= kEps6;
}

// With XHEADP = 10 and CAPTHICK = 4 the range is 6..10, both ends included: a node at 8 is treated
// in pass 1 and skipped in pass 2, while one at 12 ends pass 1 and is treated in pass 2.
Filter cap_filter(const PyArgs& a, const PyNode& nd) {
  if (!print_mode() || GRPDATA.KPASSIVE <= 0) return Filter::Treat;
  const double head = PILEARR.XHEADP(a.pile);
  const bool incap = head - GRPDATA.CAPTHICK <= nd.x && nd.x <= head;
  if (nd.pass == 1 && !incap) return Filter::EndPass;
  if (nd.pass == 2 && incap) return Filter::Skip;
  return Filter::Treat;
}

bool print_mode() { return RUNOPTS.IPYPRINT != 0; }

int points() {
  if (!print_mode()) return 1;
  return PYREQUEST.NPYPTS == 0 ? kOwnPoints : PYREQUEST.NPYPTS;
}

bool own_list() { return print_mode() && PYREQUEST.NPYPTS == 0; }

// NPYPTS is not tested here, so the caller must rule out own_list() first.
double listed_deflection(int i) {
  if (CURVOPTS.CURVPHASE == 1) return CURVOPTS.CURVYLIST(i);
  return PYREQUEST.PYRQY(PYREQUEST.PYRQCUR, i);
}

Motion motion(const PyArgs& a, int j) {
  Motion mv;
  mv.moving = SOILMOVE.NMOVE > 0 || PILEARR.NSMPTS(a.pile) > 0;
  // A print run reads the node's own deflection even when the soil moves, so moving can be true
  // while relative is false.
  mv.relative = mv.moving && RUNOPTS.PRNTPY == 0;
  mv.d = node_deflection(a, j, mv.relative);
  return mv;
}

// In a plane model p = 100, PMULT = 0.8 and fp = 0.5 give 40, stored as -40 when dy > 0.
double reaction(double p, const PyNode& nd, const Motion& mv) {
  double r = p * PILEARR.PMULT(nd.m);
  if (nd.modset) r *= nd.fp;
  return opposing_reaction(r, mv.d);
}

void store_node(PyArgs& a, int j, double E, double r, const Motion& mv) {
  a.E(j) = E;
  // Without relative movement Es(j) keeps the caller's value.
  if (mv.relative) a.Es(j) = E * mv.d.move;
  a.p(j) = r;
}

// Unlike reaction(), no sign is applied: the printed curve keeps the sign of p.
void printed_point(double y, double p, const PyNode& nd, double& yprt, double& pprt) {
  yprt = y * PILEARR.YMULT(nd.m);
  pprt = p * PILEARR.PMULT(nd.m);
  if (nd.modset) {
    yprt *= nd.fy;
    pprt *= nd.fp;
  }
}

// i must stay within 1..25, the size of the PYPRINT arrays.
bool store_point(int i, double yprt, double pprt) {
  if (CURVOPTS.CURVPHASE != 1) return false;
  PYPRINT.PYY1(i) = yprt;
  PYPRINT.PYP1(i) = pprt;
  return true;
}

void echo_row(double yprt, double pprt) {
  WRBLANKS(ECHOFILE, 21);
  WRREALG(ECHOFILE, 20, 5, yprt);
  WRREALG(ECHOFILE, 20, 5, CVOFORCE(pprt));
  WREOL(ECHOFILE);
}

}  // namespace klova::pyparts
