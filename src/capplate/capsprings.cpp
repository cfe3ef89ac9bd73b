// capsprings.cpp - add_element_springs: the deck's springs and the pile heads on one
// element (see capsprings.hpp).
#include "capplate/capsprings.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "capplate/element.hpp"
#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "group/pilehead.hpp"
#include "group/stiff.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using Mat54 = FArray<double, E1<54>, E1<54>>;

bool small(double v) {
  return std::abs(v) < sp(1.0e-30f);
}

// A diagonal spring c on element variable r of node a, component d.
void diagonal(Mat54& EKEL, const PlateSprings& s, int e, int a, int d, double c) {
  const int r = 6 * (a - 1) + d, node = std::abs(s.ELNOD(a, e));
  EKEL(r, r) += c;
  s.ELVEC(r, e) -= c * (s.ASDIS(d, node) + s.TSDIS(d, node));
}

// The head stiffness S made symmetric for the plate's symmetric equations,
// each coupling pair S(i, j), S(j, i) by its geometric mean (with their
// common sign; 0 when their signs differ or one is 0). The pile's
// difference steps differ for translations and rotations, so on soils
// whose resistance is steepest at small deflections a pair can differ by
// a factor of two at rest; their mean then makes a translation-rotation
// block indefinite (S(i, i) S(j, j) below the squared mean) and a thin
// plate on it near singular, while the geometric mean keeps each block's
// determinant S(i, i) S(j, j) - S(i, j) S(j, i).
void reciprocal_part(Mat6& S) {
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) {
      const double a = S(i, j), b = S(j, i);
      // The root of the product a b where it is a normal number, and
      // sqrt|a| sqrt|b| where it underflows or overflows (pairs far from 1
      // keep their mean); the two differ by round-off only.
      const double ab = a * b;
      const double root = std::isnormal(ab) ? std::sqrt(ab) : std::sqrt(std::abs(a)) * std::sqrt(std::abs(b));
      const double m = (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0) ? std::copysign(root, a) : 0.0;
      S(i, j) = S(j, i) = m;
    }
}

}  // namespace

PlatePileCalls& plate_pile_calls() {
  static PlatePileCalls calls{&PILEHEAD, &PILESTIF};
  return calls;
}

void plate_pile_state() {
  SOILMOVE.MOVFAC = 1.0;
  ANLFLAGS.KWARNREC = 0;
  ANLFLAGS.IRESPASS = 0;
}

bool for_each_deck_spring(int e, const PlateSprings& s, int& code, const std::function<void(int, int, double)>& at) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const int n = c.NNODE;

  // 1. Nodal stiffnesses: once, at the first local position that holds the node.
  for (int a = 1; a <= n; ++a) {
    const int node = std::abs(s.ELNOD(a, e));
    for (int k = 1; k <= c.NNSTI; ++k) {
      if (s.NSNOD(k) != node) continue;  // a negative entry is placed already
      for (int d = 1; d <= 6; ++d) at(a, d, s.NODSTF(d, k));
      s.NSNOD(k) = -s.NSNOD(k);
    }
  }

  // 2. Distributed stiffnesses: the element rule over the area.
  for (int k = 1; k <= c.NDSTI; ++k) {
    if (s.DSELM(k) != e) continue;
    const bool ok = integrate_over_element(e, code, [&](double dV) {
      for (int a = 1; a <= n; ++a)
        for (int d = 1; d <= 6; ++d) {
          const double v = s.DISSTF(d, k);
          if (!small(v)) at(a, d, W.SHPN(a) * dV * v);
        }
    });
    if (!ok) return false;
  }

  // 3. Concentrated stiffnesses at their points.
  for (int k = 1; k <= c.NCSTI; ++k) {
    if (s.CSELM(k) != e) continue;
    SHAPE8(s.CSTFXY(1, k), s.CSTFXY(2, k), n);
    for (int a = 1; a <= n; ++a)
      for (int d = 1; d <= 6; ++d) {
        const double v = s.CONSTF(d, k);
        if (!small(v)) at(a, d, W.SHPN(a) * v);
      }
  }

  // 4. Edge stiffnesses along a side.
  for (int k = 1; k <= c.NESTI; ++k) {
    if (s.ESCOD(1, k) != e) continue;
    const double q[3] = {s.EDGSTF(1, k), s.EDGSTF(2, k), s.EDGSTF(3, k)};
    int nodes[3];
    double share[3];
    integrate_along_side(s.ESCOD(2, k), q, nodes, share);
    for (int i = 0; i < 3; ++i)
      if (nodes[i] != 0) at(nodes[i], s.ESCOD(3, k), share[i]);
  }
  return true;
}

void add_element_springs(int e, Mat54& EKEL, const PlateSprings& s, int& code) {
  const auto& c = CAPCTRL;
  const int n = c.NNODE;

  // 1.-4. The deck's springs, each on the diagonal.
  if (!for_each_deck_spring(e, s, code, [&](int a, int d, double v) { diagonal(EKEL, s, e, a, d, v); })) return;

  // 5. Pile heads. A head on a side or a node of the element has several
  // shares (point_shares): its displacement is their mean, and its
  // stiffness and forces, formed once at the share of the lowest element,
  // go to every share by its weight.
  if (c.KPILE <= 0 || c.NCTSTI <= 0) return;
  const auto& T = TPILE();
  static thread_local HeadRows B;
  static thread_local std::vector<PointShare> shares;
  struct Head {
    Mat6 Sp;  // the head stiffness in plate axes
    Vec6 Fp;  // the head forces in plate axes, F' = TPILE F
    Vec6 d;   // the plate displacements at the head, the mean of its shares
  };
  static thread_local std::vector<Head> heads;
  if (heads.size() < static_cast<std::size_t>(c.NCTSTI) + 1) heads.resize(static_cast<std::size_t>(c.NCTSTI) + 1);
  for (int k = 1; k <= c.NCTSTI; ++k) {
    if (s.CTELM(k) < 1) continue;  // a head no element holds (the deck reader refuses it)
    point_shares(s.CTELM(k), s.CTSTXY(1, k), s.CTSTXY(2, k), s.ELNOD, shares, e);
    const PointShare* mine = nullptr;
    for (const PointShare& sh : shares)
      if (sh.e == e) mine = &sh;
    if (mine == nullptr) continue;
    Head& h = heads[static_cast<std::size_t>(k)];
    if (mine == &shares.front()) {
      Vec6 d, p;
      // p: the head's motion, on its rigid arm below the plate point.
      const double arm = head_offset(k);
      if (!point_displacement(s.CTELM(k), s.CTSTXY(1, k), s.CTSTXY(2, k), s.XYNOD, s.ELNOD, s.ASDIS, &s.TSDIS,
                              d, p, code, arm))
        return;
      h.d = d;
      seqio::write(PLATETRACE, "('DDD  ',7E13.5)", {d(1), d(2), d(3), d(4), d(5), d(6)});
      seqio::write(PLATETRACE, "('DD2  ',7E13.5)", {p(1), p(2), p(3), p(4), p(5), p(6)});

      // Head stiffness in group axes, fixed steps: no history is needed.
      plate_pile_state();
      int pcode = 0;
      Mat6 S;
      const Vec6 none;
      plate_pile_calls().stif(k, S, p, none, CAPCTRL.ITER + 1, 1, pcode);
      if (pcode != 0) {
        code = pcode;
        return;
      }
      // The head stiffness, symmetric, seen from the plate point (through
      // the arm), then W = TPILE S, S' = W TPILE': the stiffness in plate
      // axes.
      reciprocal_part(S);
      offset_stiffness(arm, S);
      Mat6 Wm;
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
          double v = 0.0;
          for (int l = 1; l <= 6; ++l) v += T(i, l) * S(l, j);
          Wm(i, j) = v;
        }
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
          double v = 0.0;
          for (int l = 1; l <= 6; ++l) v += Wm(i, l) * T(j, l);
          h.Sp(i, j) = v;
        }
      for (int i = 1; i <= 6; ++i)
        seqio::write(PLATETRACE, "('SS2  ',I5,7E13.5)",
                     {i, Wm(i, 1), Wm(i, 2), Wm(i, 3), Wm(i, 4), Wm(i, 5), Wm(i, 6)});
      for (int i = 1; i <= 6; ++i)
        seqio::write(PLATETRACE, "('SS   ',I5,7E13.5)",
                     {i, h.Sp(i, 1), h.Sp(i, 2), h.Sp(i, 3), h.Sp(i, 4), h.Sp(i, 5), h.Sp(i, 6)});
      // The head forces the pile applies to the plate, F' = TPILE F.
      Vec6 F;
      plate_pile_state();
      plate_pile_calls().head(k, F, p, pcode);
      if (pcode != 0) {
        code = pcode;
        return;
      }
      offset_forces(arm, F);  // the head's forces and their moments at the plate point
      for (int i = 1; i <= 6; ++i) {
        double v = 0.0;
        for (int j = 1; j <= 6; ++j) v += T(i, j) * F(j);
        h.Fp(i) = v;
      }
    }
    if (!point_rows(*mine, s.XYNOD, s.ELNOD, B, code)) return;
    const double w = mine->w;
    // The forces on this share: F', and with several shares F' + S' (d_e -
    // d), d_e = B_e u the displacements the share's own rows give (they
    // differ from the mean d in the rotation about the normal only). The
    // added terms sum to nothing over the shares, so the shares together
    // apply F', the pile's forces at the mean; and the tangent of each share
    // is w B_e' (-S') B_e, the derivative of its forces where the pile's
    // stiffness is symmetric: one element's matrix, as the frontal solver
    // takes them.
    Vec6 Fe = h.Fp;
    if (shares.size() > 1) {
      Vec6 de;
      for (int i = 1; i <= 6; ++i) {
        double v = 0.0;
        for (int a = 1; a <= n; ++a) {
          const int node = std::abs(s.ELNOD(a, e));
          for (int j = 1; j <= 6; ++j) v += B(i, 6 * (a - 1) + j) * (s.ASDIS(j, node) + s.TSDIS(j, node));
        }
        de(i) = v - h.d(i);
      }
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) Fe(i) += h.Sp(i, j) * de(j);
    }
    // Consistent assembly, B' (-S') B over all the element's variables, with
    // S' the symmetric part of the head stiffness (reciprocal_part): for a
    // pile whose stiffness is symmetric the tangent is the derivative of the
    // head forces B' F' added below. (Shares
    // N_a of the head stiffness lumped into each node's own block, transposed,
    // are not a derivative of those forces: the corner shares of an 8-node
    // element are negative and thin caps with heads inside elements diverge.)
    static thread_local FArray<double, E1<6>, E1<54>> M;  // M = -w S' B
    for (int i = 1; i <= 6; ++i)
      for (int col = 1; col <= 6 * n; ++col) {
        double v = 0.0;
        for (int j = 1; j <= 6; ++j) v -= h.Sp(i, j) * B(j, col);
        M(i, col) = w * v;
      }
    for (int r = 1; r <= 6 * n; ++r)
      for (int col = 1; col <= 6 * n; ++col) {
        double v = 0.0;
        for (int i = 1; i <= 6; ++i) v += B(i, r) * M(i, col);
        EKEL(r, col) += v;
      }
    for (int i = 1; i <= 6; ++i) {
      const double v = w * Fe(i);
      if (small(v)) continue;
      for (int r = 1; r <= 6 * n; ++r) s.ELVEC(r, e) += B(i, r) * v;
    }
  }
}

}  // namespace klova
