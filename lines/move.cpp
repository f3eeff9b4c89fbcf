// The current position and the six moves.
#include "core/devstate.h"
#include "transform/mapping.h"

using namespace kalto;

void move(double x, double y, double z) {
  checkinit("move: kalto not initialised");
  devstate.cpw[0] = static_cast<float>(x);
  devstate.cpw[1] = static_cast<float>(y);
  devstate.cpw[2] = static_cast<float>(z);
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
  move(static_cast<double>(devstate.cpw[0]) + static_cast<float>(dx),
       static_cast<double>(devstate.cpw[1]) + static_cast<float>(dy),
       static_cast<double>(devstate.cpw[2]) + static_cast<float>(dz));
}

void rmove2(double dx, double dy) {
  checkinit("rmove2: kalto not initialised");
  move(static_cast<double>(devstate.cpw[0]) + static_cast<float>(dx),
       static_cast<double>(devstate.cpw[1]) + static_cast<float>(dy), 0.0);
}

// Screen units: -1..1 across the viewport's width and height, measured from
// the device origin. Truncated, no half added.
void smove2(double x, double y) {
  checkinit("smove2: kalto not initialised");
  const double fx = static_cast<float>(x), fy = static_cast<float>(y);
  devstate.cpvx = devcoord((fx / 2.0 + 0.5) * (devstate.vpmaxx - devstate.vpminx));
  devstate.cpvy = devcoord((fy / 2.0 + 0.5) * (devstate.vpmaxy - devstate.vpminy));
}

// The old position is added before the truncation.
void rsmove2(double dx, double dy) {
  checkinit("rsmove2: kalto not initialised");
  const double fx = static_cast<float>(dx), fy = static_cast<float>(dy);
  devstate.cpvx = devcoord(fx / 2.0 * (devstate.vpmaxx - devstate.vpminx) + devstate.cpvx);
  devstate.cpvy = devcoord(fy / 2.0 * (devstate.vpmaxy - devstate.vpminy) + devstate.cpvy);
}
