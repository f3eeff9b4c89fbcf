// Degrees to radians, shared by every operation that takes an angle.
#ifndef KALTO_TRANSFORM_ANGLES_H
#define KALTO_TRANSFORM_ANGLES_H

namespace kalto {

// 3.14159265358979 / 180, a little short of pi / 180: a rotation by 360
// degrees is therefore not exactly the identity.
constexpr double DEGTORAD = 0.017453292519943278;

}  // namespace kalto

#endif
