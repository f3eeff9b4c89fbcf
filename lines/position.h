// Helpers shared by the moves and the draws.
#ifndef KALTO_LINES_POSITION_H
#define KALTO_LINES_POSITION_H

#include "core/devstate.h"
#include "core/storedfloat.h"
#include "transform/mapping.h"

namespace kalto {

// Stores a new current world position (w stays 1).
inline void setcpw(double x, double y, double z) {
  devstate.cpw[0] = static_cast<float>(x);
  devstate.cpw[1] = static_cast<float>(y);
  devstate.cpw[2] = static_cast<float>(z);
}

// The current world position on one axis plus an offset, formed in double
// from the stored 32-bit values: the target of a relative move or draw.
inline double offsetfrom(int axis, double offset) {
  return static_cast<double>(devstate.cpw[axis]) + storedfloat(offset);
}

// A screen-unit coordinate (-1..1 across the viewport's extent) as a device
// coordinate measured from the device origin: truncated, no half added.
inline int16_t screentodev(double s, int16_t vpmin, int16_t vpmax) {
  return devcoord((storedfloat(s) / 2.0 + 0.5) * (vpmax - vpmin));
}

}  // namespace kalto

#endif
