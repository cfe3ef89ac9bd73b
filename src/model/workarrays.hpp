// workarrays.hpp - the work arrays: everything sized by piles, nodes, profile
// points, layers or curve points, in three blocks WRKARR, PILEARR, CURVARR
// (115 arrays, 482,817,228 bytes).
//
// ALLOCWRK maps them at the start of a run and FREEWRK unmaps them at its end.
// Until ALLOCWRK has run every array is unallocated (data() == nullptr); after
// it every array holds zeros. Pages are committed only when touched, so a
// small model costs only the rows it uses.
//
// Index conventions:
//   - every index starts at 1; the first index is the pile (or, for the
//     loading sets, the set);
//   - per-pile arrays have 2,501 entries: 1..NGROUP are the piles (rows of the
//     arrangement table), NGROUP+1 is the cap entry (a pseudo-pile standing
//     for the pile cap);
//   - profile arrays and the loading sets have 2,500 first entries; the node
//     coordinates XNODE, XNODE2 have 2,501, since the cap entry runs through
//     the node set-up as pile NGROUP+1.
// Memory order: the first index varies slowest (Order::FirstSlow), so each
// pile's (or set's) values are contiguous: threads on neighbouring piles do
// not share cache lines and a one-pile run touches one pile's pages. No
// routine may depend on the order; index through the arrays only.
//
// Usage: bind a local reference and index like the tables read,
//   auto& PMULT = PILEARR.PMULT;  PMULT(g) = 1.0;
//   auto& NODERES = WRKARR.NODERES;  NODERES(pile, node, q)
#pragma once

#include <atomic>

#include "core/farray.hpp"

namespace klova {

// Extents of the work arrays.
namespace wrkext {
inline constexpr int PILE_ENTRIES = 2501;  // per-pile arrays: 2,500 piles + the cap entry
inline constexpr int PILES = 2500;         // profile and hinge arrays: piles
inline constexpr int SETS = 2500;          // distributed-load / soil-movement sets
inline constexpr int NODES = 207;          // nodes along a pile
inline constexpr int PROF_POINTS = 201;    // points per loading profile and per set
inline constexpr int LAYERS = 40;          // soil layers of the per-pile layer arrays
inline constexpr int CURVE_POINTS = 50;    // points per generated curve
inline constexpr int SMTAB_POINTS = 25;    // points of the per-pile soil-movement table
inline constexpr int PTOP_QTY = 13;        // pile-top result quantities
inline constexpr int NODE_QTY = 29;        // node result quantities
inline constexpr int HEAD_DOF = 6;         // pile-head degrees of freedom
}  // namespace wrkext

// The node row of a pile head in the node tables of a pile: rows 1 to 3 lie
// above the head, the tip is row kHeadRow + NINC of the pile's property.
inline constexpr int kHeadRow = 4;

// A work array: run-time bounded view, first index slowest.
template <class T, int Rank>
using WrkArr = WArray<T, Rank, Order::FirstSlow>;

// WRKARR: result tables, loading sets, per-pile soil-movement tables.
// Written by the input reader (the loading sets), the pile analyses' pile-top
// and node-result stores and the envelope reset, the pile analyses' per-pile
// soil-movement table (SMTABPILE) and the cap stiffness estimation's
// equivalent-stiffness read-back (EQSTFRD). Parallel pile loops write only
// their own pile's rows (first index = their pile).
struct WRKARR_t {
  WrkArr<double, 2> PTOPENV1;  // (2501, 13) running maximum of PTOPRES1, entry by entry
  WrkArr<double, 2> PTOPENV2;  // (2501, 13) running maximum of PTOPRES2
  WrkArr<double, 2> PTOPENV3;  // (2501, 13) running minimum of PTOPRES1
  WrkArr<double, 2> PTOPENV4;  // (2501, 13) running minimum of PTOPRES2
  WrkArr<double, 2> PTOPRES1;  // (2501, 13) pile-top results of the last pass: two 6-vectors (1-6, 7-12) and column 13
  WrkArr<double, 2> PTOPRES2;  // (2501, 13) second pile-top table: two further 6-vectors and the same column 13
  WrkArr<double, 2> PTOPEQST;  // (2501, 4) pile-top equivalent stiffness values of the single-pile analyses
  WrkArr<double, 3> NODEMAX;   // (2501, 207, 29) maximum envelope of the node results
  WrkArr<double, 3> NODEMIN;   // (2501, 207, 29) minimum envelope of the node results
  WrkArr<double, 3> NODERES;   // (2501, 207, 29) node results of the last result pass
  WrkArr<double, 3> NODEEQST;  // (2501, 207, 3) node equivalent stiffness values of the single-pile analyses
  WrkArr<int, 3> NODEIWRK;     // (2501, 207, 2) allocated and released, used by nothing
  WrkArr<int, 3> NODEIMAX;     // (2501, 207, 2) integer table kept with NODEMAX by the node-result store
  WrkArr<int, 3> NODEIMIN;     // (2501, 207, 2) integer table kept with NODEMIN by the node-result store
  WrkArr<double, 2> NODESPRK;  // (2501, 207) node spring stiffness read back from the equivalent-stiffness file
  WrkArr<double, 1> TOPEQK1;   // (2501) pile-top equivalent axial stiffness read back
  WrkArr<double, 1> TOPEQK2;   // (2501) pile-top equivalent torsional stiffness read back (space)
  WrkArr<double, 1> TOPEQK3;   // (2501) third pile-top equivalent stiffness value read back
  WrkArr<double, 3> DLSETS;    // (2500, 201, 2) distributed-load sets as read: (s,k,1) depth, (s,k,2) load per unit length
  WrkArr<int, 1> DLSETNPT;     // (2500) number of points of each distributed-load set
  WrkArr<double, 3> SMSETS;    // (2500, 201, 2) soil-movement sets as read: (s,k,1) depth, (s,k,2) movement
  WrkArr<int, 1> SMSETNPT;     // (2500) number of points of each soil-movement set
  WrkArr<double, 2> SMTABDEP;  // (2501, 25) per-pile soil-movement table (TABLE J2): depth of each point
  WrkArr<double, 2> SMTABY;    // (2501, 25) per-pile soil-movement table: movement along the pile's Y axis
  WrkArr<double, 2> SMTABZ;    // (2501, 25) per-pile soil-movement table: movement along the pile's Z axis
};

// PILEARR: per-pile input, geometry, multipliers, loading profiles, node
// coordinates, stiffness blocks. Written by the input reader (multipliers set
// to 1.0, arrangement tables, curve-generation lists), the unit conversion,
// the arrangement step of the echo (per-pile geometry and the cap entry), the
// node set-up and the group solvers. Parallel pile loops read it and write
// only their own pile's entries (HEADFORCE, HEADSTIFF, ORIGSTIFF, profiles).
// Angles are held in radians after the arrangement step.
struct PILEARR_t {
  WrkArr<double, 1> PMULT;      // (2501) p-multiplier of the p-y criteria (table, estimated factors, space combination)
  WrkArr<double, 1> YMULT;      // (2501) y-multiplier of the p-y criteria, same origin as PMULT
  WrkArr<double, 1> PMULTZ;     // (2501) p-multiplier along Z (space)
  WrkArr<double, 1> YMULTZ;     // (2501) y-multiplier along Z (space)
  WrkArr<double, 1> PMULTIN;    // (2501) p-multiplier along Y of the space analysis, as entered or estimated
  WrkArr<double, 1> YMULTIN;    // (2501) y-multiplier along Y of the space analysis, as entered or estimated
  WrkArr<double, 1> NPILEROW;   // (2501) number of identical piles the row stands for (space and cap entry: 1.0)
  WrkArr<double, 1> XHEAD;      // (2501) pile-head X (vertical, positive downward); cap entry: top of the cap (length)
  WrkArr<double, 1> YHEAD;      // (2501) pile-head Y; cap entry 0 (length)
  WrkArr<double, 1> ZHEAD;      // (2501) pile-head Z (space); cap entry 0 (length)
  WrkArr<double, 1> ANGZERO;    // (2501) fourth pile angle: 0 for every pile and the cap entry (rad)
  WrkArr<double, 1> BETA;       // (2501) pile angle BETA (space), degrees as read, radians after the arrangement step; cap pi/2
  WrkArr<double, 1> ALPHA;      // (2501) pile angle ALPHA (space) or plane batter angle, degrees read, then radians; cap 0
  WrkArr<double, 1> SPRINGZ;    // (2501) pile-head rotational spring about Z (space "SPz", plane "SPRING")
  WrkArr<double, 1> SPRINGY;    // (2501) pile-head rotational spring about Y (space "SPy")
  WrkArr<double, 1> AXLFACT;    // (2501) factor on the pile's axial load ("FACT. AXIAL LOAD")
  WrkArr<double, 1> GROUNDREL;  // (2501) pile head down to the ground line ("GROUND"); cap: cap top to soil surface (length)
  WrkArr<double, 1> XHEADP;     // (2501) pile-head X as used by the pile, node and p-y routines (copy of XHEAD)
  WrkArr<double, 1> YHEADP;     // (2501) pile-head Y as used by the plane pile routines (copy of YHEAD)
  WrkArr<double, 1> BATANG;     // (2501) batter angle (rad): plane, the row's angle; space, pi/2 - BETA
  WrkArr<double, 1> THETA;      // (2501) pile angle THETA (space), degrees read, radians after the arrangement step; cap 0
  WrkArr<double, 1> AXHEADLD;   // (2501) axial head load put on each pile by global distributed loads
  WrkArr<double, 1> SPACING;    // (2501) pile spacing of a plane row ("SPACING"), read by the reduction factors
  WrkArr<double, 1> ANGTRIG1;   // (2501) trigonometric value 1 of the pile angles (transfer matrices, head response)
  WrkArr<double, 1> ANGTRIG2;   // (2501) trigonometric value 2 of the pile angles
  WrkArr<double, 1> ANGTRIG3;   // (2501) trigonometric value 3 of the pile angles
  WrkArr<double, 1> ANGTRIG4;   // (2501) trigonometric value 4 of the pile angles
  WrkArr<double, 1> ANGTRIG5;   // (2501) trigonometric value 5 of the pile angles
  WrkArr<double, 1> ANGTRIG6;   // (2501) trigonometric value 6 of the pile angles
  WrkArr<double, 3> HEADFORCE;  // (2501, 6, 1) per-pile head force contribution of the force-vector loops
  WrkArr<double, 3> HEADSTIFF;  // (2501, 6, 6) per-pile head stiffness of the tangent-stiffness loop
  WrkArr<double, 3> ORIGSTIFF;  // (2501, 6, 6) per-pile stiffness of the equivalent cap stiffness loop
  WrkArr<double, 2> DLDEPTH;    // (2500, 201) depths of each pile's distributed-load profile points
  WrkArr<double, 2> DLOADY;     // (2500, 201) distributed load along Y at those points
  WrkArr<double, 2> DLOADZ;     // (2500, 201) distributed load along Z at those points
  WrkArr<double, 2> SMDEPTH;    // (2500, 201) depths of each pile's soil-movement profile points
  WrkArr<double, 2> SMOVEY;     // (2500, 201) soil movement along Y at those points
  WrkArr<double, 2> SMOVEZ;     // (2500, 201) soil movement along Z at those points
  WrkArr<double, 2> DLOADY0;    // (2500, 201) copy of DLOADY saved before load stepping
  WrkArr<double, 2> DLOADZ0;    // (2500, 201) copy of DLOADZ saved before load stepping
  WrkArr<double, 2> SMOVEY0;    // (2500, 201) copy of SMOVEY saved before load stepping
  WrkArr<double, 2> SMOVEZ0;    // (2500, 201) copy of SMOVEZ saved before load stepping
  WrkArr<double, 2> HINGEZ;     // (2500, 207) plastic-hinge entries for the Z-direction pushover tables
  WrkArr<double, 2> HINGEY;     // (2500, 207) plastic-hinge entries for the Y-direction pushover tables
  WrkArr<double, 2> XNODE;      // (2501, 207) depth coordinate of each node of each pile (node set-up)
  WrkArr<double, 2> XNODE2;     // (2501, 207) coordinate along the pile axis, steps of PLEN/NINC (node set-up)
  WrkArr<int, 1> IPILEPROP;     // (2501) pile property of each pile
  WrkArr<int, 1> ILSUSER;       // (2501) user load-settlement curve; 0: the generated curve ILSGEN (the writers' ILSCURVE, LSCURVNO)
  WrkArr<int, 1> IPYSET;        // (2501) user p-y curve set ("P-Y CURVE")
  WrkArr<int, 1> ITRUSER;       // (2501) user torque-rotation curve (space); 0: the generated curve ITRGEN
  WrkArr<int, 1> IRFLSET;       // (2501) p-y modification factor set ("R-F-L SET")
  WrkArr<int, 1> IGRPCOL8;      // (2501) eighth integer column of the space table, read by nothing
  WrkArr<int, 1> ILSGEN;        // (2501) generated load-settlement curve of each pile
  WrkArr<int, 1> ITRGEN;        // (2501) generated torque-rotation curve of each pile (space)
  WrkArr<int, 1> AXGENWRK;      // (2501) working copy of the axial-curve generation list
  WrkArr<int, 1> TQGENWRK;      // (2501) working copy of the torque-curve generation list
  WrkArr<int, 1> ICONNZ;        // (2501) head connection about Z (plane: the row's): 1 "PIN", 2 "FIX", 3 "RES"
  WrkArr<int, 1> ICONNY;        // (2501) head connection about Y (space), same codes
  WrkArr<int, 1> NDLPTS;        // (2501) distributed-load profile points of each pile (0: none)
  WrkArr<int, 1> NSMPTS;        // (2501) soil-movement profile points of each pile (0: none)
  WrkArr<int, 1> NHINGEZ;       // (2501) number of entries in HINGEZ for each pile
  WrkArr<int, 1> NHINGEY;       // (2501) number of entries in HINGEY for each pile
  WrkArr<double, 2> GRPIN2R;    // (2501, 9) plane arrangement table as read, real columns
  WrkArr<double, 2> GRPIN3R;    // (2501, 14) space arrangement table as read, real columns
  WrkArr<int, 2> GRPIN2I;       // (2501, 7) plane arrangement table as read, integer columns
  WrkArr<int, 2> GRPIN3I;       // (2501, 10) space arrangement table as read, integer columns
  WrkArr<int, 1> AXGENLIST;     // (2501) axial-curve generation list as read
  WrkArr<int, 1> TQGENLIST;     // (2501) torque-curve generation list as read
};

// AXGENCURV: generated axial load-settlement curves (entry k = curve k) and
// the work tables of their generation. Written by the echo's curve
// generation; read by the axial head response inside parallel pile loops.
struct AXGENCURV_t {
  WrkArr<double, 2> AXGENWK1;   // (2501, 50) work table of the axial-curve generation / load-transfer solution
  WrkArr<double, 2> AXGENWK2;   // (2501, 50) work table, as AXGENWK1
  WrkArr<double, 2> AXGENWK3;   // (2501, 50) work table, as AXGENWK1
  WrkArr<double, 2> AXGENWK4;   // (2501, 50) work table, as AXGENWK1
  WrkArr<double, 2> AXGENWK5;   // (2501, 50) allocated and released, used by nothing
  WrkArr<double, 2> AXGENWK6;   // (2501, 50) allocated and released, used by nothing
  WrkArr<double, 2> AXGENWK7;   // (2501, 50) allocated and released, used by nothing
  WrkArr<double, 2> AXGENWK8;   // (2501, 50) allocated and released, used by nothing
  WrkArr<double, 2> AXGENLOAD;  // (2501, 50) generated curve k: load at each stored point
  WrkArr<double, 2> AXGENDISP;  // (2501, 50) generated curve k: displacement at each stored point
  WrkArr<int, 1> AXGENNPT;      // (2501) stored points of generated curve k (2n + 1)
  WrkArr<int, 1> AXGENIWK;      // (2501) allocated and released, used by nothing
};

// TQGENCURV: generated torque-rotation curves (space), entry k = curve k.
// Written by the echo's curve generation; read by the torsional head response.
struct TQGENCURV_t {
  WrkArr<double, 2> TQGENTORQ;  // (2501, 50) generated curve k: torque at each stored point
  WrkArr<double, 2> TQGENROT;   // (2501, 50) generated curve k: rotation at each stored point (rad)
  WrkArr<int, 1> TQGENNPT;      // (2501) stored points of generated curve k (2n + 1)
  WrkArr<int, 1> TQGENIWK;      // (2501) allocated and released, used by nothing
};

// CURVARR: per-pile soil-layer values of the p-y criteria, then the generated
// curves. Layer arrays are written by the node set-up and the p-y criteria
// inside parallel pile loops, each pile its own row.
struct CURVARR_t {
  WrkArr<double, 2> EQTOPLAY;   // (2501, 40) equivalent depth at the top of each soil layer (0 at run start)
  WrkArr<double, 2> PUSUMLAY;   // (2501, 40) running integral of ultimate soil resistance over each layer
  WrkArr<double, 1> GLDEPTH;    // (2501) X of the ground line at each pile: GROUNDREL + XHEADP
  WrkArr<double, 1> CAPPUPILE;  // (2501) soil reaction at the last node of the p-y pile-cap pass
  WrkArr<int, 2> LAYFLAG1;      // (2501, 40) first node of the pile in each layer (0: none)
  WrkArr<int, 2> LAYFLAG2;      // (2501, 40) last node of the pile in each layer (0: none)
  AXGENCURV_t AXGENCURV;        // 12 arrays: the generated axial curves and their work tables
  TQGENCURV_t TQGENCURV;        // 4 arrays: the generated torque curves
};

inline WRKARR_t WRKARR{};
// Set by the node-result store when it writes NODEMAX and NODEMIN; cleared
// by ALLOCWRK (the arrays are fresh zero pages) and by the envelope reset.
// While it is clear the reset leaves the node envelopes untouched.
inline std::atomic<bool> node_envelope_set{false};
inline PILEARR_t PILEARR{};
inline CURVARR_t CURVARR{};
// The generated-curve groups by their own names: AXGENCURV.AXGENLOAD(k, j).
inline AXGENCURV_t& AXGENCURV = CURVARR.AXGENCURV;
inline TQGENCURV_t& TQGENCURV = CURVARR.TQGENCURV;

// Map the 115 work arrays, zeroed, in the order WRKARR, PILEARR, CURVARR
// (each block in declaration order). code (out): 0 on success; 41 when the
// memory of an array cannot be obtained, 151 when an array is still
// allocated. On a non-zero code nothing this call mapped stays mapped, so a
// later call can succeed.
void ALLOCWRK(int& code);

// Unmap the work arrays: CURVARR, then PILEARR, then WRKARR. code (out): 0 on
// success; 153 when an array is not allocated (the remaining releases are
// skipped).
void FREEWRK(int& code);

}  // namespace klova
