// eqdepth.hpp - equivalent depth of a layer's top in layered soil, and the
// p-y modification factors of a pile at a depth.
//
// Both run inside the per-pile parallel loops: EQDEPTH writes only
// EQTOPLAY(pile, layer) of the pile being analysed; PYMODFAC only reads.
#pragma once

#include "soil/coeflookup.hpp"

namespace klova {

// Equivalent depth z of the top of layer `layer` (2..NLAYER) of pile `pile`:
// the depth at which the layer's own ultimate resistance, integrated from the
// ground, equals the sum F of PUSUMLAY(pile, 1..layer-1). Stores
// EQTOPLAY(pile, layer) = z. b diameter, c cohesion, ca average cohesion,
// g average effective unit weight, phi friction angle, alpha and beta wedge
// angles (rad), K0 and Ka earth-pressure coefficients, T = tan^2(beta),
// zn node depth for the deep tail of the sand branches, J the soft-clay J,
// xb the x/b abscissa table of the calling criterion.
void EQDEPTH(const int& pile, const int& layer, const int& iprop, const double& b, const double& c,
             const double& ca, const double& g, const double& phi, const double& alpha, const double& beta,
             const double& K0, const double& Ka, const double& T, const double& zn, const double& J,
             const XBTAB10& xb);

// p-factor fp and y-factor fy of pile `pile` at depth x from its modification
// set IRFLSET(pile), returned in iset (0 or less: none, fp = fy = 1).
void PYMODFAC(const int& pile, int& iset, const double& x, double& fp, double& fy);

}  // namespace klova
