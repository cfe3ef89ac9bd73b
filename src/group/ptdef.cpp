// ptdef.cpp - the point of definition of the space analysis (contracts in
// ptdef.hpp).
#include "group/ptdef.hpp"

#include <span>
#include <vector>

#include "core/matinv.hpp"
#include "group/capterm2d.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Works out the cap movement when each degree of freedom has either its load or its displacement
// given at a point off the origin, and reports results there. In point_increment the stiffness is
// bordered with constraint rows, traced and inverted in place, then multiplied by a right-hand
// side of remaining gaps. PTTRANS later carries displacements and loads to the point, and
// write_point_tables prints them with the marks DOFFLAGS chose. The constraint coefficients in
// AUGMAT12 and the formula in cap_point_movement state the same kinematics, so a change to one
// needs the same change in the other.
bool load_given(const int flag) {
  return flag != 0;
}

}  // namespace

// Small-rotation rigid-body movement: with c = (0, 2, 0) and u(6) = 0.01, direction 1 gives u(1) -
// 0.02.
double cap_point_movement(const Vec6& u, const Vec3& c, const int d) {
  const double x = c(1), y = c(2), z = c(3);
  switch (d) {
    case 1:
      return u(1) - y * u(6) + z * u(5);
    case 2:
      return u(2) - z * u(4) + x * u(6);
    case 3:
      return u(3) - x * u(5) + y * u(4);
    default:
      // Rotations are the same at every point of a rigid cap, so d = 4..6 need no offset term.
      return u(d);
  }
}

void AUGMAT12(Mat12& A, const Mat6& K, const Vec3& coords, const IVec6& flags) {
  const double x = coords(1), y = coords(2), z = coords(3);
  // The entries not set below must be zero, among them the whole lower-right block in rows whose
  // displacement is given.
  A.fill(0.0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) A(i, j) = K(i, j);
  // One symmetric pair of entries in row and column 6+d.
  const auto pair = [&](int d, int j, double v) {
    A(6 + d, j) = v;
    A(j, 6 + d) = v;
  };
  for (int d = 1; d <= 6; ++d) {
    if (load_given(flags(d))) {
      // The rest of this row and column stays zero, so the unit diagonal keeps the matrix
      // invertible and, with a zero right-hand side, returns a zero reaction.
      A(6 + d, 6 + d) = 1.0;
      continue;
    }
    pair(d, d, 1.0);
    if (d == 1) {
      // Row 7 now reads du1 + z du5 - y du6, while column 7 feeds the same reaction into moment
      // equations 5 and 6 with those lever arms.
      pair(1, 5, z);
      pair(1, 6, -y);
    } else if (d == 2) {
      pair(2, 4, -z);
      pair(2, 6, x);
    } else if (d == 3) {
      pair(3, 4, y);
      pair(3, 5, -x);
    }
  }
}

void PTDISP(Vec12& rhs, Vec12& fk, const Vec6& R, const Vec6& F, const Vec6& presc, const Vec6& u,
            const Vec3& coords, const IVec6& flags) {
  for (int i = 1; i <= 6; ++i) {
    rhs(i) = R(i);
    fk(i) = F(i);
  }
  for (int d = 1; d <= 6; ++d) {
    if (load_given(flags(d))) {
      rhs(6 + d) = 0.0;
      fk(6 + d) = 0.0;
    } else {
      fk(6 + d) = presc(d);
      // The solve yields an increment, so only the gap still to close goes in: a target of 0.010
      // with the point at 0.007 gives 0.003. fk keeps the full target.
      rhs(6 + d) = presc(d) - cap_point_movement(u, coords, d);
    }
  }
}

void MATVEC12(Vec12& y, const Mat12& A, const Vec12& x) {
  // Summing into a temporary lets y and x be the same vector.
  Vec12 t;
  t.fill(0.0);
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) t(i) += A(i, j) * x(j);
  y = t;
}

void VNEG6(const Vec6& v, Vec6& w) {
  for (int i = 1; i <= 6; ++i) w(i) = -v(i);
}

void trace_augmented_12(const Mat12& A) {
  std::vector<seqio::Item> items;
  for (int r = 1; r <= 12; ++r) {
    // Without clearing, the items of earlier rows would be written again ahead of this one.
    items.clear();
    items.emplace_back(r);
    for (int j = 1; j <= 12; ++j) items.emplace_back(A(r, j));
    seqio::write(ITERTRACE, "('SE ',I2,12E13.5)", items);
  }
}

void point_increment(Mat6& K, const int& first, const Vec6& R, const Vec6& F, const Vec6& presc,
                     const Vec6& u, const Vec3& coords, const IVec6& flags, Vec12& du12, Vec12& rhs,
                     Vec12& fk, int& ising) {
  // This has to precede AUGMAT12, which copies K into A.
  if (first == 1) limit_coupling_terms(std::span<double>(K.data(), K.size()), 6);
  Mat12 A;
  AUGMAT12(A, K, coords, flags);
  // Traced before MATINV, which replaces A with its inverse.
  trace_augmented_12(A);
  MATINV(A, 12, 12, ising);
  if (ising != 0) return;
  PTDISP(rhs, fk, R, F, presc, u, coords, flags);
  MATVEC12(du12, A, rhs);
}

void PTTRANS(const Vec6& u, const Vec6& load, const Vec3& coords, Vec6& dispP, Vec6& loadP, const Vec6& ptloads,
             const IVec6& flags, int& ptflag) {
  const double x = coords(1), y = coords(2), z = coords(3);
  // dispP and loadP are left untouched here, so a caller must look at ptflag before using them.
  if (x == 0.0 && y == 0.0 && z == 0.0) {
    ptflag = 0;
    return;
  }
  const Vec6& L0 = load;
  for (int d = 1; d <= 6; ++d) dispP(d) = cap_point_movement(u, coords, d);
  for (int d = 1; d <= 3; ++d) loadP(d) = flags(d) == 1 ? ptloads(d) : L0(d);
  const double Fx = L0(1), Fy = L0(2), Fz = L0(3);
  // Moments are shifted with the group forces in load, not with the given point forces: Fz = 10 at
  // y = 2 lowers the X moment by 20. The array is 0-based, so d = 4 reads moved[0].
  const double moved[] = {L0(4) - y * Fz + z * Fy, L0(5) + x * Fz - z * Fx, L0(6) - x * Fy + y * Fx};
  for (int d = 4; d <= 6; ++d) loadP(d) = flags(d) == 1 ? ptloads(d) : moved[d - 4];
  ptflag = 1;
}

void DOFFLAGS(const IVec6& flags, Marks6& lmarks, Marks6& dmarks) {
  const auto& L = ULABELS;
  for (int d = 1; d <= 6; ++d) {
    const bool given = load_given(flags(d));
    lmarks(d) = given ? L.ULSTAR : L.ULBLANK;
    dmarks(d) = given ? L.ULBLANK : L.ULSTAR;
  }
}

void write_point_tables(const Vec3& coords, const Vec6& dispP, const Vec6& loadP, const Marks6& lmarks,
                        const Marks6& dmarks) {
  const auto& L = ULABELS;
  const auto f4 = L.ULFOROUT4.view();
  const auto f3 = L.ULFOROUT3.view();
  const auto dash = L.ULDASH.view();
  const auto l2 = L.ULLEN2.view();
  const auto rad = L.ULRAD.view();
  const auto c2 = L.ULDEPTH2.view();
  // Each line is 5 + 3 x 19 = 62 columns wide, and the label formats are spaced to match.
  const auto values = [](int unit, double a, double b, double c) {
    WRBLANKS(unit, 5);
    WRREALG(unit, 19, 5, a);
    WRREALG(unit, 19, 5, b);
    WRREALG(unit, 19, 5, c);
    WREOL(unit);
  };
  for (const int unit : {RESFILE, SUMFILE}) {
    // The summary shows the same columns without the marks.
    Marks6 lm = lmarks, dm = dmarks;
    if (unit == SUMFILE)
      for (int d = 1; d <= 6; ++d) lm(d) = dm(d) = L.ULBLANK;
    seqio::write(unit, "(//5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
    seqio::write(unit, "(//10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2,5X,'   COORD. Z ,',A2)", {c2, c2, c2});
    values(unit, CVODEPTH(coords(1)), CVODEPTH(coords(2)), CVODEPTH(coords(3)));
    seqio::write(unit, "(//5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *')");
    seqio::write(unit, "(//11X,'VERT. LOAD,',A4,A1,3X,'HOR. LOAD Y,',A4,A1,2X,'HOR. LOAD Z,',A4,A1)",
                 {f4, lm(1).view(), f4, lm(2).view(), f4, lm(3).view()});
    values(unit, CVOFORCE(loadP(1)), CVOFORCE(loadP(2)), CVOFORCE(loadP(3)));
    // Each moment label takes four items in order, force unit, dash, length unit and mark, so the
    // list must hold twelve.
    seqio::write(unit,
                 "(/10X,'MOMENT X ,',A3,A1,A2,A1,3X,'MOMENT Y,',A3,A1,A2,A1,3X,'MOMENT Z,',A3,A1,A2,A1)",
                 {f3, dash, l2, lm(4).view(), f3, dash, l2, lm(5).view(), f3, dash, l2, lm(6).view()});
    values(unit, CVOFORCE(loadP(4)), CVOFORCE(loadP(5)), CVOFORCE(loadP(6)));
    seqio::write(unit, "(//5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *')");
    seqio::write(unit, "(//10X,'  VERTICAL ,',A2,A1,5X,'HORIZONTAL Y,',A2,A1,4X,'HORIZONTAL Z,',A2,A1)",
                 {l2, dm(1).view(), l2, dm(2).view(), l2, dm(3).view()});
    values(unit, dispP(1), dispP(2), dispP(3));
    seqio::write(unit, "(/10X,'ANGLE ROT. X,',A3,A1,3X,'ANGLE ROT. Y,',A3,A1,3X,'ANGLE ROT. Z,',A3,A1)",
                 {rad, dm(4).view(), rad, dm(5).view(), rad, dm(6).view()});
    values(unit, dispP(4), dispP(5), dispP(6));
  }
}

}  // namespace klova
