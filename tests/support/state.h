// The suites' only way into the library's state record (core/devstate.h):
// a few named views of it, so that a change in how the library keeps its
// state touches this file and not every suite. Each view refers to the
// record itself: reading it reads the library's value, assigning to it sets
// the library's.
#ifndef KALTO_TESTS_SUPPORT_STATE_H
#define KALTO_TESTS_SUPPORT_STATE_H

#include <cstdint>

#include "core/devstate.h"

namespace kaltotest {

// Whether a device is started.
bool started();

// The running device's operations: a test replaces single slots with fakes.
kalto::DriverEntry &driver();

// The current attributes (there from the first start on).
kalto::AttributeNode &attributes();

// The tops of the matrix and viewport stacks (null before the first start).
kalto::MatrixNode *matrixtop();
kalto::ViewportNode *viewporttop();

// The current position in world and clip coordinates, whether the clip point
// is the device pen's image (the next line need not transform it again), and
// the device pen.
struct Position {
  ::Vector &world;
  ::Vector &clip;
  uint8_t &onpen;
  int16_t &penx, &peny;
};
Position position();

// The device's extent, device units: the square the full viewport spans and
// the whole surface.
struct Extent {
  int16_t &sizex, &sizey;
  int16_t &sizesx, &sizesy;
};
Extent extent();

// The viewport's device edges and the clip-to-device mapping (centre and
// half-span on each axis).
struct ViewportEdges {
  int16_t &minx, &maxx, &miny, &maxy;
  float &cx, &cy, &sx, &sy;
};
ViewportEdges viewportedges();

// The switches and hooks of the drawing in progress.
struct Switches {
  uint8_t &noclip;      // clipping is off
  uint8_t &inpolymode;  // moves and draws feed an open polygon
  uint8_t &autosync;    // composite primitives flush the device when done
  int16_t &backfacecw;  // clockwise polygons are back faces
  kalto::PolyHook &polymovehook, &polydrawhook;
};
Switches switches();

// The size of one hardware character, device units.
struct HardwareChar {
  float &width, &height;
};
HardwareChar hardwarechar();

}  // namespace kaltotest

#endif
