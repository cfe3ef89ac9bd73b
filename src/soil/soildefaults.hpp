// soildefaults.hpp - default soil parameters where the input leaves the strain
// at 50 percent stress (e50) or the initial p-y subgrade modulus (k) at zero.
//
// The soil criteria call the class routines at every node; the input echo
// calls the estimates EPS50EST and KPYEST for the report (TABLE F), and the
// load-transfer curves call EPS50CLAY and EPS50CODE. Defaults exist only in
// the US customary (IUNSYS = 1: pounds and inches) and SI (2: kilonewtons and
// metres) systems; in any other system a routine leaves its output as it
// was, except EPS50CLAY, which gives 0.001. Every table value is a
// single-precision constant widened to double.
//
// Pure functions of their arguments: safe in the per-pile parallel loops.
// All arguments by reference, in the order of the routine's call.
#pragma once

namespace klova {

// Default initial modulus of sand from its friction angle phi (rad) and
// average effective unit weight g (force / length^3) into k (force /
// length^3). d = phi 180/pi; submerged when g <= 0.045 lb/in^3 (US) or
// 12.225 kN/m^3 (SI), dry above. With f = 1 (US) or 271.44714 (SI):
//   d < 27.6423        f 10.206726 d / 27.6423 (submerged), f 10.206787 d / 27.6423 (dry)
//   27.6423 <= d <= 45 f (((0.0166 d - 1.55262) d + 58.42955) d - 769.18353) (submerged),
//                      f ((0.4168 d - 8.1254) d - 83.664) (dry)
//   d > 45             228.76556 / 394.71298 (US), 62097.758 / 107143.71 (SI)
// k is left unchanged in any other unit system.
void APIKPHI(const double& phi, const double& g, double& k, const int& iunsys);

// Default initial modulus of a cohesive-frictional soil (silt): a cohesive
// part by the class of c (a = 6.9444447 psi or 47.88026 kPa: c < a, < 2a,
// < 4a, beyond) and the loading type (0 cyclic: 100, 200, 400, 800 lb/in^3;
// 1 static: 250, 500, 1000, 2000; SI the kN/m^3 equivalents) replaces k; for
// another unit system or loading type k keeps its incoming value. Then a
// frictional part by d = phi 180/pi (d <= 30, <= 36, beyond) and the unit
// weight (above 0.045 lb/in^3: 25, 90, 225; at or below: 20, 60, 125; SI
// above 12.225 kN/m^3: 6786.18, 24430.24, 61075.6; at or below: 5428.94,
// 16286.83, 33930.9) is added in the US and SI systems.
// g unit weight (force / length^3), c cohesion (force / length^2), phi (rad).
void KDEFSOIL(const double& g, const double& c, const double& phi, double& k, const int& iunsys,
              const int& iloadtyp);

// Strain at 50 percent stress of stiff clay by the class of the cohesion c
// (force / length^2; a = 6.9444447 psi or 47.88026 kPa): c < a 0.011,
// < 2a 0.007, < 4a 0.005, beyond 0.004. e50 unchanged in another unit system.
void EPS50STIFF(const double& c, double& e50, const int& iunsys);

// Initial modulus of stiff clay (force / length^3) by the same classes and
// the loading type: static (1) 250, 500, 1000, 2000 lb/in^3, cyclic (0) 100,
// 200, 400, 800 lb/in^3; SI 67861.78125 ... 542894.25 and 27144.7109375 ...
// 217157.6875 kN/m^3. k unchanged for another unit system or loading type.
void KSTCLAYDEF(const double& c, double& k, const int& iunsys, const int& iloadtyp);

// Strain at 50 percent stress of soft clay by the class of c (a = 3.4722223
// psi or 23.94013 kPa, each boundary in the upper class): c < a 0.02,
// < 2a 0.01, < 4a 0.005, < 8a 0.005, beyond 0.004; 0.001 in any other unit
// system.
void EPS50CLAY(const double& c, double& e50, const int& iunsys);

// e50 default by soil code: 1, 7, 13, 14 the soft-clay classes of EPS50CLAY;
// 2, 3, 10 the stiff-clay classes of EPS50STIFF; any other code leaves e50.
void EPS50CODE(const double& c, double& e50, const int& ksoil, const int& iunsys);

// The e50 the echo shows for an input e50in: e50in > 0 is copied with
// iflag = 0; otherwise iflag = 1 and e50out = e50in replaced by the default
// of EPS50CODE for the soil code.
void EPS50EST(const double& c, const double& e50in, double& e50out, const int& iunsys, const int& ksoil,
              int& iflag);

// The static and cyclic moduli the echo shows for an input kin (force /
// length^3) at a point of cohesion c (force / length^2), friction angle phi
// (rad) and effective unit weight g (force / length^3). Both outputs start
// as kin; kin > 0: both flags 0. Otherwise iflag = 1 and by soil code:
//   2, 10, 14  KSTCLAYDEF static and cyclic; iflag2 = 1
//   4, 8       APIKPHI as the static value, the cyclic one stays kin; iflag2 = 0
//   7          KDEFSOIL static and cyclic; iflag2 = 1
//   other      both stay kin; iflag2 = 0
// iflag2 = 1 says the code has distinct static and cyclic defaults.
void KPYEST(const double& c, const double& phi, const double& g, const double& kin, double& kstat,
            double& kcyc, const int& iunsys, const int& ksoil, int& iflag, int& iflag2);

}  // namespace klova
