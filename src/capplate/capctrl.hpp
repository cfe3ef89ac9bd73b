// capctrl.hpp - the plate model's control block and its storage.
//
// CAPCTRL holds the control values of the plate model deck (control line and
// time line), the values the analysis fixes for itself, the Gauss table, the
// error counters of the input checks, the front capacity of the frontal
// solver and the step state of the analysis. The plate analysis sets it afresh
// in every analysis, on the calling thread; nothing else writes it and no
// parallel loop reads it.
//
// PLATESTORE holds the model's arrays: obtained once per analysis, after the
// control and time lines have been read, and released before the analysis
// returns. Each array is a 1-based view with the first index fastest, in the
// shapes below; a dimension that is a product of control values is taken
// unchanged, and as 0 when negative.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/farray.hpp"

namespace klova {

// Bounds of the plate's load stepping. The deck check refuses a time line of
// more than PLATE_MAX_STEPS increments of DT or more than PLATE_MAX_HALVINGS
// halvings from DT to DTMIN. PLATE_MAX_ATTEMPTS bounds the work of one
// analysis, not what a deck can take: it counts, for every increment of DT,
// a failure at each halving, two retries with tighter piles and two steps
// to grow back; but where the steps converge only at a small increment,
// every doubling back fails again, so a long time line (10,000 increments
// of DT whose steps converge only at DT / 256: about 3.84 million
// attempts) reaches the bound before its end and stops below the full
// load ("STEP ATTEMPTS EXCEED THE LIMIT OF").
inline constexpr int PLATE_MAX_STEPS = 10000;  // increments of DT, (TEND - TINI) / DT
inline constexpr int PLATE_MAX_HALVINGS = 50;  // halvings from DT to DTMIN
// A pile tolerance too coarse for the plate's motion is tightened
// PLATE_PILE_TOL_FACTOR at a time, at most PLATE_PILE_TIGHTENINGS times:
// its floor is 1.0E-4 of the case's TOLLLP.
inline constexpr int PLATE_PILE_TIGHTENINGS = 2;
inline constexpr double PLATE_PILE_TOL_FACTOR = 0.01;
inline constexpr int PLATE_MAX_ATTEMPTS =
    PLATE_MAX_STEPS * (PLATE_MAX_HALVINGS + 1) * (PLATE_PILE_TIGHTENINGS + 3);

struct CAPCTRL_t {
  // The control line of the deck, in its order.
  int NPOIN = 0;   // item 1: nodes
  int NELEM = 0;   // item 2: elements
  int NMATS = 0;   // item 3: material property sets
  int NNODE = 0;   // item 4: nodes per element (8 in a written deck; at most 9)
  int NGAUS = 0;   // item 5: Gauss points per direction (1, 2 or 3)
  int NVFIX = 0;   // item 6: restrained nodes
  int NNLOD = 0;   // item 7: nodal loads
  int NNSTI = 0;   // item 8: nodal stiffnesses
  int NDLOD = 0;   // item 9: distributed (element) loads
  int NDSTI = 0;   // item 10: distributed (element) stiffnesses
  int NCLOD = 0;   // item 11: concentrated loads at points
  int NCSTI = 0;   // item 12: concentrated stiffnesses at points
  int NELOD = 0;   // item 13: edge loads
  int NESTI = 0;   // item 14: edge stiffnesses
  int NCTSTI = 0;  // item 15: concentrated total stiffnesses (the pile heads)
  int KPILE = 0;   // item 16: > 0 with NCTSTI > 0 switches the pile heads on
  // The time line of the deck.
  double DT = 0.0;     // first increment of the time (load factor)
  double TINI = 0.0;   // initial time
  double TEND = 0.0;   // final time
  double DTMIN = 0.0;  // smallest increment allowed
  int MAXITER = 0;     // iteration limit of a step
  double TOLER = 0.0;  // tolerance: the value read is replaced by 1.0E-4 before the analysis
  // Fixed by the analysis.
  int NCASE = 1;                  // load cases: one
  int NTYPE = 0;                  // type switch accepted by the input checks
  int NDOFN = 6;                  // degrees of freedom per node: UX, UY, UZ, ROTX, ROTY, ROTZ
  int NPROP = 3;                  // properties per material set: E, Poisson's ratio, thickness
  int NDIME = 2;                  // coordinates per node: x, y
  int NSTRE = 8;                  // stress resultants per point
  int NEVAB = 0;                  // variables per element: 6 NNODE
  int NDOFM = 2;                  // membrane degrees of freedom per node
  int NDOFP = 3;                  // plate-bending degrees of freedom per node
  int NDOFZ = 1;                  // remaining degree of freedom per node (rotation about the normal)
  int NEVABM = 0;                 // membrane variables per element: 2 NNODE
  int NEVABP = 0;                 // plate-bending variables per element: 3 NNODE
  int NSTRM = 3;                  // membrane stress components
  int NSTRP = 5;                  // plate stress components: three moments, two shear forces
  int FRONTCAP = 0;               // front capacity of the frontal solver, set by the front-width check
  FArray<double, E1<3>> GAUSSPT;  // (1..3) Gauss-Legendre abscissae for NGAUS points
  FArray<double, E1<3>> GAUSSWT;  // (1..3) Gauss-Legendre weights
  FArray<int, E1<24>> CHKERR;     // (1..24) input error counters: 1-12 first check, 13-24 second
  // Step state of the analysis.
  double TCUR = 0.0;    // time (load factor) of the step being solved
  double DTSTEP = 0.0;  // current increment: DT, halved on failure, doubled back after two converged steps
  int ISTEP = 0;        // number of the step being solved
  int ITER = 0;         // iterations of the current attempt of the step
  double TCONV = 0.0;   // time of the last converged step (TINI before the first)
  int KSHORT = 0;       // 1: the stepping ended below the full load (increment below DTMIN, attempt bound,
                        // pile tolerance too coarse for the plate)
};

inline CAPCTRL_t CAPCTRL{};

// The arrays of one plate analysis (first index fastest, 1-based).
struct PLATESTORE_t {
  template <class T, int R>
  using View = WArray<T, R, Order::FirstFast>;

  View<double, 2> XYNOD;   // (NDIME, NPOIN) node coordinates x, y
  View<double, 2> PROPM;   // (NPROP, NMATS) E, Poisson's ratio, thickness of each material set
  View<int, 1> FIXNOD;     // (NVFIX) restrained nodes
  View<int, 2> FIXCOD;     // (NDOFN, NVFIX) restraint codes: 0 free, 1 prescribed value, 2 see the solver
  View<double, 2> FIXVAL;  // (NDOFN, NVFIX) prescribed values
  View<double, 2> NODLOD;  // (NDOFN, NNLOD) nodal load values
  View<int, 1> NLNOD;      // (NNLOD) nodes of the nodal loads
  View<double, 2> NODSTF;  // (NDOFN, NNSTI) nodal stiffness values
  View<int, 1> NSNOD;      // (NNSTI) nodes of the nodal stiffnesses
  View<double, 2> DISLOD;  // (NDOFN, NDLOD) distributed load values
  View<int, 1> DLELM;      // (NDLOD) elements of the distributed loads
  View<double, 2> DISSTF;  // (NDOFN, NDSTI) distributed stiffness values
  View<int, 1> DSELM;      // (NDSTI) elements of the distributed stiffnesses
  View<double, 2> CONLOD;  // (NDOFN, NCLOD) concentrated load values
  View<double, 2> CLODXY;  // (NDIME, NCLOD) load positions, then their natural coordinates
  View<int, 1> CLELM;      // (NCLOD) element holding each concentrated load
  View<double, 2> CONSTF;  // (NDOFN, NCSTI) concentrated stiffness values
  View<double, 2> CSTFXY;  // (NDIME, NCSTI) stiffness positions, then their natural coordinates
  View<int, 1> CSELM;      // (NCSTI) element holding each concentrated stiffness
  View<double, 2> CTSTXY;  // (NDIME, NCTSTI) pile-head positions, then their natural coordinates
  View<double, 1> CTSTX;   // (NCTSTI) pile-head X: each head's offset below the plate (X = 0)
  View<int, 1> CTELM;      // (NCTSTI) element holding each pile head
  View<double, 2> EDGLOD;  // (3, NELOD) edge load values
  View<int, 2> ELCOD;      // (3, NELOD) element, side and degree of freedom of each edge load
  View<double, 2> EDGSTF;  // (3, NESTI) edge stiffness values
  View<int, 2> ESCOD;      // (3, NESTI) element, side and degree of freedom of each edge stiffness
  View<int, 2> ELNOD;      // (NNODE, NELEM) element connectivity (signs changed and restored by the solver)
  View<int, 1> ELMAT;      // (NELEM) material set of each element
  View<int, 1> NODLAB;     // (NPOIN) node labels
  View<int, 1> ELMLAB;     // (NELEM) element labels
  View<double, 2> ASDIS;   // (NDOFN, NPOIN) accumulated displacements of the converged steps
  View<double, 2> TSDIS;   // (NDOFN, NPOIN) displacement increment of the current step
  View<double, 2> DSDIS;   // (NDOFN, NPOIN) correction of the current iteration
  View<double, 2> ELVEC;   // (NEVAB, NELEM) element residual vectors
  View<double, 2> GLVEC;   // (NDOFN, NPOIN) assembled residual, then the reactions
  View<double, 3> ELSTF;   // (NEVAB, NEVAB, NELEM) element stiffness matrices
  View<double, 2> NODSTR;  // (NSTRE, NPOIN) stress resultants averaged at the nodes
  View<double, 1> NODCNT;  // (NPOIN) sum of the averaging weights of each node

  std::vector<double> reals;  // backing store of the real arrays, in the order above
  std::vector<int> ints;      // backing store of the integer arrays
};

inline PLATESTORE_t PLATESTORE{};

// Sizes of the plate storage for the control values in `c` (NNODE taken
// within 0..9, NEVAB as 6 NNODE), in 64-bit arithmetic: numbers of reals and
// of integers.
struct PlateStorageSize {
  std::int64_t reals = 0;
  std::int64_t ints = 0;
  std::int64_t bytes() const { return reals * 8 + ints * 4; }
};
PlateStorageSize plate_storage_size(const CAPCTRL_t& c);

// Obtains PLATESTORE for the control values of CAPCTRL (zero-filled), after
// setting NEVAB, NEVABM, NEVABP from NNODE. Returns "" on success; otherwise
// nothing is held and the text says what could not be obtained (the bytes
// asked for), for the refused-run path (code 90).
std::string obtain_plate_storage();

// Releases every array of PLATESTORE (its views become empty) and the
// calling thread's frontal equation store (free_front_memory).
void release_plate_storage() noexcept;

namespace testhooks {
// Makes the next obtain_plate_storage() fail as if the memory could not be
// obtained; false disarms it.
void fail_plate_storage(bool on) noexcept;
}  // namespace testhooks

}  // namespace klova
