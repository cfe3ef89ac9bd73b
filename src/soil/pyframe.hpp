// pyframe.hpp - the frame that every soil criterion shares: which nodes of
// its layer it treats and in which passes, the depths it works with, the
// multipliers and modification factors, the deflection relative to the soil
// movement, the results it writes, the print-mode rows and plot records.
//
// A criterion derives from PyFrame, supplies its soil values, ultimate
// resistance and curve through the hooks below, and runs the frame from its
// routine with the criterion signature:
//
//   void PYSCLAY(int& iprop, ..., NodeVec& p, const NodeVec* z) {
//     SoftClay crit(...);
//     crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
//   }
//
// A frame object lives for one call on the calling thread; everything it
// writes in shared storage belongs to the pile being analysed (GLDEPTH,
// PUSUMLAY, EQTOPLAY, CAPPUPILE of that pile, the caller's node arrays), the
// run code (stored atomically) and, in print mode only, the print words.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "soil/pynode.hpp"
#include "soil/reldefl.hpp"

namespace klova {

// The arguments of a criterion call, in the order of the criterion signature.
struct PyArgs {
  int& iprop;        // pile property (1..102)
  int& layer;        // soil layer L (1..NLAYER)
  int& code;         // run code (in/out)
  int& pile;         // pile being analysed (1..2501)
  int& mpile;        // multiplier pile of a print run
  NodeVec& y;        // in: deflection of each node
  NodeVec& E;        // out: secant modulus of each node
  NodeVec& sy;       // in: soil movement along Y of each node
  NodeVec& sz;       // in: soil movement along Z of each node
  NodeVec& Es;       // out: modulus x movement (reldefl.hpp)
  NodeVec& p;        // out: soil reaction of each node
  const NodeVec* z;  // in: deflection along z of each node in space; nullptr in a plane model
};

// The deflection of node j that every criterion reads its curve at:
// relative (analysing with soil movement) the node's deflection relative to
// the soil, relative_deflection(y, z, sY, sZ); otherwise the node's own
// deflection, relative_deflection(y, z, 0, 0). z and the space rule when
// a.z is given.
RelDefl node_deflection(const PyArgs& a, int j, bool relative);

// What the frame knows of the node being treated.
struct PyNode {
  int pass = 2;         // 1 the cap pass, 2 the layer pass
  int node = 0;         // node number; 0 and below lie above the pile head
  int first = 0;        // first node of the layer (LAYFLAG1)
  int m = 0;            // multiplier pile: the pile itself while analysing
  double x = 0.0;       // depth coordinate of the node (soil lookups)
  double s = 0.0;       // coordinate along the pile axis (section lookups)
  double h = 0.0;       // vertical node spacing at the layer's first node
  double xg = 0.0;      // depth below the ground surface at the pile
  double b = 0.0;       // diameter: the section's, or CAPWIDTH in the cap pass and while PYEVALFLG = 1
  double z = 0.0;       // working depth: xg in layer 1, from the equivalent depth of the layer top below
  double fp = 1.0;      // p-factor of the modification set (1 when absent)
  double fy = 1.0;      // y-factor of the modification set (1 when absent)
  bool modset = false;  // a modification set applies (PYMODFLAG = 1 and the pile's set > 0)
};

// The values a criterion keeps of one node for its curve, packed as bytes:
// put(a, b, ...) stores trivially copyable values in order, get(a, b, ...)
// reads them back in the same order.
class PyState {
 public:
  static constexpr std::size_t kBytes = 136;

  template <class... T>
  void put(const T&... v) {
    static_assert((sizeof(T) + ... + 0) <= kBytes, "node state larger than its slot");
    std::size_t at = 0;
    (put_one(at, v), ...);
  }
  template <class... T>
  void get(T&... v) const {
    static_assert((sizeof(T) + ... + 0) <= kBytes, "node state larger than its slot");
    std::size_t at = 0;
    (get_one(at, v), ...);
  }

 private:
  template <class T>
  void put_one(std::size_t& at, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(bytes_ + at, &v, sizeof(T));
    at += sizeof(T);
  }
  template <class T>
  void get_one(std::size_t& at, T& v) const {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&v, bytes_ + at, sizeof(T));
    at += sizeof(T);
  }
  alignas(8) unsigned char bytes_[kBytes];
};

class PyFrame {
 public:
  virtual ~PyFrame() = default;

  // Runs the frame over the nodes of a.layer for pile a.pile: the cap pass
  // (KPASSIVE > 0, nodes 1 and below) and the layer pass (LAYFLAG1..LAYFLAG2).
  void run(PyArgs a);

 protected:
  // curvetype: the number the criterion stores in PYGENFLG in the curve-file phase.
  explicit PyFrame(int curvetype) : curvetype_(curvetype) {}

  // Diameter of the node (step 7): SECDIAM at s; CAPWIDTH in the cap pass
  // and for every node while PYEVALFLG = 1.
  virtual double diameter(const PyArgs& a, const PyNode& nd) const;
  // Soil values at nd.x (step 8). A lookup that fails stores its code into
  // a.code; the hook then returns false and the criterion returns at once.
  virtual bool soil_values(PyArgs& a, const PyNode& nd) = 0;
  // Whether the working depth follows the equivalent depth of the layer top
  // (step 9); false: z = xg in every layer.
  virtual bool uses_eqdepth() const { return true; }
  // EQDEPTH with the criterion's values, for layer nd's layer (step 9).
  virtual void eqdepth(PyArgs& a, const PyNode& nd) = 0;
  // Print header of the node on the echo file (step 10, print mode only).
  virtual void print_header(const PyArgs& a, const PyNode& nd) const = 0;
  // Ultimate resistance at nd.z (step 11): the integrands of the layer's
  // resistance integral under static and under cyclic loading.
  virtual void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) = 0;
  // Deflection i (1..17) of the criterion's own list of a printed curve.
  virtual double default_deflection(int i, const PyNode& nd) const = 0;
  // p at a deflection y >= EPS14 (step 12).
  virtual double curve(double y, const PyNode& nd) const = 0;
  // Below EPS14 (step 12): the reaction p at y and the modulus E0, which
  // carries no multiplier or factor.
  virtual void small_deflection(double y, const PyNode& nd, double& p, double& E0) const = 0;
  // Lines after echo row i whose printed deflection is yprt (step 13).
  virtual void after_row(int /*i*/, double /*yprt*/, const PyNode& /*nd*/) const {}
  // Variants of the frame for the criteria that differ from it in one rule.
  // Soil values taken before the ground-surface test of step 5 (at every
  // node of the pass, nd.b not yet set) instead of at step 8.
  virtual bool values_before_ground() const { return false; }
  // Step 11 picks pu_static or pu_cyclic by ILOADTYP (1 static, 0 cyclic,
  // none for another value); false: pu_static whatever ILOADTYP holds.
  virtual bool integral_by_loading() const { return true; }
  // Whether the print header of step 10 (and its plot record) is written for
  // the nodes above the pile head (0 and below) of the cap pass.
  virtual bool header_above_head() const { return true; }
  // Layout of the plot record of a printed point (step 13).
  virtual const char* plot_format() const { return "(1P,2(1X,G15.8))"; }
  // The node values curve() and small_deflection() read, kept after
  // ultimate() (save) and put back before a later curve of the same node
  // (load); see pycache.hpp.
  virtual void save(PyState& s) const = 0;
  virtual void load(const PyState& s) = 0;

 private:
  // What step 12 reads of the run, the same for every node of one call.
  struct Step12 {
    int prntpy = 0;         // RUNOPTS.PRNTPY
    bool print = false;     // IPYPRINT not 0
    bool capvalue = false;  // KPASSIVE = 1: the cap pass stores its p in CAPPUPILE
    bool moving = false;    // soil movement acts
    int npyp = 0;           // PYREQUEST.NPYPTS
    int npts = 1;           // points of each node's curve
    double eps14 = 0.0;     // GRPSCAL.EPS14
    double pmul = 1.0;      // PMULT of the multiplier pile
    double ymul = 1.0;      // YMULT of the multiplier pile
  };
  static Step12 step12(const PyArgs& a, int m, bool moving);
  // Step 12 at node nd.node: modulus and reaction at the node's deflection,
  // or at each point of a printed curve.
  void respond(PyArgs& a, const PyNode& nd, const Step12& s);
  void print_point(int i, double y, double p, const PyNode& nd) const;
  int curvetype_;
};

}  // namespace klova
