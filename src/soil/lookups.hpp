// lookups.hpp - depth lookups of the pile-section table and of the soil
// profile, and the node-coordinate lookups.
//
// Section lookups take a coordinate s along the pile axis (same units as the
// node coordinates XNODE2) and read PILESECT for the property; they subtract
// the pile-head depth XHEADP(pile). Soil lookups take a depth coordinate x of
// the soil profile (XNODE) and read SOILLAYR; a depth within round-off of a
// layer top or bottom counts as on it (snap_to_layer_boundary), in every unit
// system alike.
//
// All of them run inside the per-pile parallel loops: they only read the
// shared tables (the closing section slots are written once by the echo) and
// store the run code atomically. A range-guarded lookup that fails writes its
// warning, stores its fixed code (22..27) and returns 0.
#pragma once

namespace klova {

// ---- Section lookups: (pile 1..2501, property 1..102, s) --------------------
double SECDIAM(const int& pile, const int& iprop, const double& s);
double SECIZ(const int& pile, const int& iprop, const double& s);
double SECIY(const int& pile, const int& iprop, const double& s);
double SECAREA(const int& pile, const int& iprop, const double& s);
double SECGJ(const int& pile, const int& iprop, const double& s);
double SECEIZ(const int& pile, const int& iprop, const double& s);
double SECEIY(const int& pile, const int& iprop, const double& s);
double SECMCAP(const int& pile, const int& iprop, const double& s);
double SECVCAP(const int& pile, const int& iprop, const double& s);
double SECMNZ(const int& pile, const int& iprop, const double& s);
double SECVNZ(const int& pile, const int& iprop, const double& s);
double SECMNY(const int& pile, const int& iprop, const double& s);
double SECVNY(const int& pile, const int& iprop, const double& s);
double SECCURVZ(const int& pile, const int& iprop, const double& s);
double SECCURVY(const int& pile, const int& iprop, const double& s);
double SECHTZ(const int& pile, const int& iprop, const double& s);
double SECHTY(const int& pile, const int& iprop, const double& s);
double SECEMOD(const int& pile, const int& iprop, const double& s);
int SECEIIDXZ(const int& pile, const int& iprop, const double& s);
int SECEIIDXY(const int& pile, const int& iprop, const double& s);
int SECMNFLAG(const int& pile, const int& iprop, const double& s);
int SECTAPER(const int& pile, const int& iprop, const double& s);
int SECNONLIN(const int& pile, const int& iprop, const double& s);

// ---- Node coordinates: (pile, node); nodes <= 0 lie above the head ----------
double NODEX(const int& pile, const int& node);     // depth coordinate
double NODEAXIS(const int& pile, const int& node);  // coordinate along the pile axis

// ---- Soil lookups at a depth coordinate x ---------------------------------
int SOILCODE(const double& x);  // soil code of the layer at x, 0 outside the profile

// Plain lookups: never fail; beyond the profile the empty slot (0).
double SOILE50(const double& x);
double SOILK(const double& x);
double SOILER(const double& x);
double SOILRQD(const double& x);
double SOILJ(const double& x);
double SOILKEST(const double& x);  // k, or a default from the cohesion when k is ~0

// Range-guarded lookups: code (in/out) the run code, 22..27 on a range failure.
double AVGUNITWT(const double& x, int& code);   // 22
double SOILCOH(const double& x, int& code);     // 23
double AVGCOH(const double& x, int& code);      // 23 (point branch only)
double SOILPHI(const double& x, int& code);     // 24
double SOILFMAX(const double& x, int& code);    // 25
double SOILTIPMAX(const double& x, int& code);  // 26
double SOILBPHI(const double& x, int& code);    // 27

}  // namespace klova
