// vecnorm.hpp - convergence measures of the cap solvers: a cap vector split
// into its translation part and its rotation part.
#pragma once

#include "core/vec.hpp"

namespace klova {

// VNORM3: plane vector v (DISP X, DISP Y, ROT Z).
//   t out: sqrt(v(1)^2 + v(2)^2), the length of the translation;
//   r out: sqrt(v(3)^2), the magnitude of the rotation.
void VNORM3(const Vec3& v, double& t, double& r);

// VNORM6: space vector v (three translations, three rotations).
//   t out: sqrt(v(1)^2 + v(2)^2 + v(3)^2), the length of the translation;
//   r out: sqrt(v(4)^2 + v(5)^2 + v(6)^2), the magnitude of the rotation.
void VNORM6(const Vec6& v, double& t, double& r);

// VMAXN3: plane vector v. t out: the larger of |v(1)|, |v(2)|; r out: |v(3)|.
// A component that is not a number makes its measure not a number.
void VMAXN3(const Vec3& v, double& t, double& r);

// VMAX6: space vector v (three translations, three rotations).
//   t out: the largest of |v(1)|, |v(2)|, |v(3)|;
//   r out: the largest of |v(4)|, |v(5)|, |v(6)|.
// A component that is not a number makes its measure not a number.
void VMAX6(const Vec6& v, double& t, double& r);

}  // namespace klova
