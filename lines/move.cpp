// The current position and the six moves.
#include "core/devstate.h"
#include "lines/position.h"
#include "transform/mapping.h"

using namespace kalto;

void move(double x, double y, double z) {
  checkinit("move: kalto not initialised");
  setcpw(x, y, z);
  devstate.cpdevvalid = 0;
  if (devstate.inpolymode) {
    devstate.polymovehook(x, y, z);
    return;
  }
  if (devstate.noclip) {
    // Without clipping the next line starts from this point's device image,
    // so it is placed now. A point without one leaves the pen where it is.
    multvector(devstate.cpwt, devstate.cpw, devstate.mtop->mat);
    if (mappable(devstate.cpwt)) {
      devstate.cpvx = worldtodevx(devstate.cpwt);
      devstate.cpvy = worldtodevy(devstate.cpwt);
    }
  }
  // With clipping on the move is lazy: the next draw transforms cpw with the
  // matrix current at that time.
}

void move2(double x, double y) {
  checkinit("move2: kalto not initialised");
  move(static_cast<float>(x), static_cast<float>(y), 0.0);
}

void rmove(double dx, double dy, double dz) {
  checkinit("rmove: kalto not initialised");
  move(offsetfrom(0, dx), offsetfrom(1, dy), offsetfrom(2, dz));
}

void rmove2(double dx, double dy) {
  checkinit("rmove2: kalto not initialised");
  move(offsetfrom(0, dx), offsetfrom(1, dy), 0.0);
}

// Screen units: -1..1 across the viewport's width and height, measured from
// the device origin. Truncated, no half added.
void smove2(double x, double y) {
  checkinit("smove2: kalto not initialised");
  devstate.cpvx = screentodev(x, devstate.vpminx, devstate.vpmaxx);
  devstate.cpvy = screentodev(y, devstate.vpminy, devstate.vpmaxy);
}

// The old position is added before the truncation.
void rsmove2(double dx, double dy) {
  checkinit("rsmove2: kalto not initialised");
  const double fx = storedfloat(dx), fy = storedfloat(dy);
  devstate.cpvx = devcoord(fx / 2.0 * (devstate.vpmaxx - devstate.vpminx) + devstate.cpvx);
  devstate.cpvy = devcoord(fy / 2.0 * (devstate.vpmaxy - devstate.vpminy) + devstate.cpvy);
}
