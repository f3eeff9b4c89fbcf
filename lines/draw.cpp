// Line drawing: transform, clip (or map straight through), hand to Ddraw.
#include "core/devstate.h"
#include "lines/clip.h"
#include "lines/position.h"
#include "transform/mapping.h"

using namespace kalto;

void draw(double x, double y, double z) {
  checkinit("draw: kalto not initialised");
  if (devstate.inpolymode) {
    // The hook still sees the previous point in cpw.
    devstate.polydrawhook(x, y, z);
    setcpw(x, y, z);
    devstate.cpdevvalid = 0;
    return;
  }
  // After a visibly ended line the start is already transformed and is the
  // device pen position; otherwise it is transformed now, with the matrix
  // current at the time of the draw.
  if (!devstate.cpdevvalid) multvector(devstate.cpwt, devstate.cpw, devstate.mtop->mat);
  setcpw(x, y, z);
  Vector p1;
  multvector(p1, devstate.cpw, devstate.mtop->mat);

  if (devstate.scene != nullptr) {
    // Hidden-line mode: the scene draws what shows of it when it ends.
    devstate.scene->segment(devstate.cpwt, p1);
  } else if (devstate.noclip) {
    // No test keeps the end on the device; a point without a device image
    // (w = 0 or not finite) is not drawn to.
    if (mappable(p1)) {
      const int16_t nx = worldtodevx(p1), ny = worldtodevy(p1);
      devstate.drv.Ddraw(nx, ny);
      devstate.cpvx = nx;
      devstate.cpvy = ny;
    }
    devstate.cpdevvalid = 0;
  } else if (devstate.cpdevvalid) {
    clipend(devstate.cpwt, p1);
  } else {
    clipline(devstate.cpwt, p1);
  }
  copyvector(devstate.cpwt, p1);
}

void draw2(double x, double y) {
  checkinit("draw2: kalto not initialised");
  draw(static_cast<float>(x), static_cast<float>(y), 0.0);
}

void rdraw(double dx, double dy, double dz) {
  checkinit("rdraw: kalto not initialised");
  draw(offsetfrom(0, dx), offsetfrom(1, dy), offsetfrom(2, dz));
}

void rdraw2(double dx, double dy) {
  checkinit("rdraw2: kalto not initialised");
  draw(offsetfrom(0, dx), offsetfrom(1, dy), 0.0);
}

void sdraw2(double x, double y) {
  checkinit("sdraw2: kalto not initialised");
  const int16_t nx = screentodev(x, devstate.vpminx, devstate.vpmaxx);
  const int16_t ny = screentodev(y, devstate.vpminy, devstate.vpmaxy);
  devstate.drv.Ddraw(nx, ny);
  devstate.cpvx = nx;
  devstate.cpvy = ny;
}

// The offset is truncated before it is added, unlike rsmove2.
void rsdraw2(double dx, double dy) {
  checkinit("rsdraw2: kalto not initialised");
  const double fx = storedfloat(dx), fy = storedfloat(dy);
  const int16_t ddx = devcoord((devstate.vpmaxx - devstate.vpminx) * fx / 2.0);
  const int16_t ddy = devcoord((devstate.vpmaxy - devstate.vpminy) * fy / 2.0);
  const int16_t nx = devcoord(static_cast<double>(devstate.cpvx) + ddx);
  const int16_t ny = devcoord(static_cast<double>(devstate.cpvy) + ddy);
  devstate.drv.Ddraw(nx, ny);
  devstate.cpvx = nx;
  devstate.cpvy = ny;
}

void setclip(int onoff) { devstate.noclip = static_cast<int16_t>(onoff) == 0 ? 1 : 0; }
