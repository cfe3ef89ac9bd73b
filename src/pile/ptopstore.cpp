// ptopstore.cpp - PTOPSTORE2D, PTOPSTORE.
#include "pile/ptopstore.hpp"

#include "core/runminmax.hpp"
#include "model/blocks.hpp"
#include "model/workarrays.hpp"
#include "pile/nodetab.hpp"

namespace klova {

namespace {

// Stores the first nq values of g (structure axes) and l (pile axes) as row
// `pile` of the current tables and folds them into the running extremes.
void store_rows(int pile, int nq, const double* g, const double* l) {
  auto& PTCURG = WRKARR.PTOPRES1;
  auto& PTCURL = WRKARR.PTOPRES2;
  auto& PTMAXG = WRKARR.PTOPENV1;
  auto& PTMAXL = WRKARR.PTOPENV2;
  auto& PTMING = WRKARR.PTOPENV3;
  auto& PTMINL = WRKARR.PTOPENV4;

  // First stored solve of a series: the extremes restart from these values.
  if (CAPENVS.KSTORE == 1) {
    for (int q = 1; q <= nq; ++q) {
      PTMAXG(pile, q) = g[q - 1];
      PTMING(pile, q) = g[q - 1];
      PTMAXL(pile, q) = l[q - 1];
      PTMINL(pile, q) = l[q - 1];
    }
  }
  for (int q = 1; q <= nq; ++q) {
    RUNMAX(PTMAXG(pile, q), g[q - 1]);
    RUNMIN(PTMING(pile, q), g[q - 1]);
    RUNMAX(PTMAXL(pile, q), l[q - 1]);
    RUNMIN(PTMINL(pile, q), l[q - 1]);
    PTCURG(pile, q) = g[q - 1];
    PTCURL(pile, q) = l[q - 1];
  }
}

}  // namespace

void PTOPSTORE2D(const int& pile, const double& X, const double& Y, const double& rot, const double& u,
                 const double& y, const double& rot2, const double& FX, const double& FY, const double& M,
                 const double& P, const double& V, const double& M2, const double& stress) {
  const double g[7] = {X, Y, rot, FX, FY, M, stress};
  const double l[7] = {u, y, rot2, P, V, M2, stress};
  store_rows(pile, 7, g, l);
}

void PTOPSTORE(const int& pile, const double& stress, const Vec6& Dg, const Vec6& Dl, const Vec6& Fg,
               const Vec6& Fl) {
  double g[PTOPQTY], l[PTOPQTY];
  for (int i = 1; i <= 6; ++i) {
    g[i - 1] = Dg(i);
    g[i + 5] = Fg(i);
    l[i - 1] = Dl(i);
    l[i + 5] = Fl(i);
  }
  g[12] = stress;
  l[12] = stress;
  store_rows(pile, PTOPQTY, g, l);
}

}  // namespace klova
