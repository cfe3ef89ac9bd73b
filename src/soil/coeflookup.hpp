// coeflookup.hpp - coefficients of the soil criteria read against the depth
// below the ground line over the pile diameter (x/b).
//
// XBCOEF reads a ten-point coefficient table against a ten-point abscissa
// table that the caller passes; ASCOEF and ACCOEF read the stiff-clay tables
// As and Ac held here. The ...B twins take the divisor (the cap width in the
// cap pass) instead of the section diameter. Pure functions of their
// arguments and the read-only tables; safe in the per-pile parallel loops.
#pragma once

#include "core/farray.hpp"

namespace klova {

// A ten-point table of x/b abscissae or of coefficients, 1-based.
using XBTAB10 = FArray<double, E1<10>>;

// depth: depth coordinate (GLDEPTH(pile) + working depth), length.
double XBCOEF(const int& pile, const int& iprop, const double& depth, const XBTAB10& coef, const XBTAB10& xb);
double XBCOEFB(const int& pile, const int& iprop, const double& depth, const double& divisor,
               const XBTAB10& coef, const XBTAB10& xb);
double ASCOEF(const int& pile, const int& iprop, const double& depth);
double ACCOEF(const int& pile, const int& iprop, const double& depth);
double ASCOEFB(const int& pile, const int& iprop, const double& depth, const double& divisor);
double ACCOEFB(const int& pile, const int& iprop, const double& depth, const double& divisor);

}  // namespace klova
