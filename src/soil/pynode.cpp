// pynode.cpp - PYNODE: the lateral springs of one pile from the soil
// criteria of its layers, and the soil-code table of the criteria.
#include "soil/pynode.hpp"

#include "core/atomiccode.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/pycache.hpp"
#include "soil/pycriteria.hpp"

namespace klova {

namespace {

struct CriterionEntry {
  PyCriterion routine;
  const char* name;  // line under "P-Y CURVE COMPUTED USING " of the printed curves
};

// Soil code k = 1..14 at index k; index 0 stands for every other code.
const CriterionEntry kCriteria[15] = {
    {PYSCLAY, ""},
    {PYSCLAY, "SOFT CLAY CRITERIA"},
    {PYSTCLAYW, "STIFF CLAY WITH FREE WATER CRITERIA"},
    {PYSTCLAY, "STIFF CLAY WITHOUT FREE WATER CRITERIA"},
    {PYSAND, "SAND CRITERIA"},
    {PYUSERNODE, ""},
    {PYVUGLIME, "VUGGY LIMESTONE CRITERIA"},
    {PYSILT, "SILT CRITERIA"},
    {PYAPISAND, "API SAND CRITERIA"},
    {PYWROCK, "WEAK ROCK CRITERIA"},
    {PYSTCLAYK, "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE"},
    {PYLIQSAND, "LIQUEFIED SAND CRITERIA"},
    {PYELASUB, "ELASTIC SUBGRADE CRITERIA"},
    {PYSCLAYJ, "SOFT CLAY WITH USER DEFINED J CRITERIA"},
    {PYMSCLAYK, "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA"},
};

const CriterionEntry& entry(int ksoil) {
  return kCriteria[ksoil >= 1 && ksoil <= 14 ? ksoil : 0];
}

}  // namespace

PyCriterion criterion_for_soil(int ksoil) {
  return entry(ksoil).routine;
}

const char* criterion_caption(int ksoil) {
  return entry(ksoil).name;
}

// 1. GLDEPTH(pile) = GROUNDREL + XHEADP while the criteria run (PRNTPY 0 or 1).
// 2. The criterion of each layer that holds nodes of the pile: with PRNTPY = 1
//    a layer whose first node is set, otherwise one whose first or last node
//    is set; every layer is visited whatever a criterion did to the run code.
// 3. On success the nodes strictly above the ground depth G get modulus 0
//    (a node less than 1e-6 below it keeps the caller's value), and
//    GLDEPTH(pile) = G - XNODE(pile, 1), the ground relative to node 1.
void PYNODE(int& iprop, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy, NodeVec& sz,
            NodeVec& Es, NodeVec& p, const NodeVec* z) {
  auto& GLDEPTH = CURVARR.GLDEPTH;
  const auto& LAYFLAG1 = CURVARR.LAYFLAG1;
  const auto& LAYFLAG2 = CURVARR.LAYFLAG2;
  const auto& XNODE = PILEARR.XNODE;
  const int prntpy = RUNOPTS.PRNTPY;
  const int N = PILESECT.NINC(iprop);

  if (prntpy == 0 || prntpy == 1) GLDEPTH(pile) = PILEARR.GROUNDREL(pile) + PILEARR.XHEADP(pile);

  {
    // The node values of an earlier call of the same solve, when they hold.
    const PyCacheCall cached(iprop, pile, mpile, code);
    for (int L = 1; L <= SOILLAYR.NLAYER; ++L) {
      const bool has_nodes =
          prntpy == 1 ? LAYFLAG1(pile, L) != 0 : LAYFLAG1(pile, L) != 0 || LAYFLAG2(pile, L) != 0;
      if (!has_nodes) continue;
      int layer = L;
      int prop = iprop;  // the criterion gets a copy of the property
      criterion_for_soil(SOILLAYR.KSOIL(L))(prop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z);
    }
  }

  if (get_code_atomic(code) != 0) return;
  const double G =
      prntpy == 0 || prntpy == 1 ? PILEARR.GROUNDREL(pile) + PILEARR.XHEADP(pile) : GLDEPTH(pile);
  for (int k = 1; k <= N + 1; ++k) {
    if (XNODE(pile, k) < G) E(k) = 0.0;
  }
  GLDEPTH(pile) = G - XNODE(pile, 1);
}

}  // namespace klova
