// Polygon modes and construction: the switches, polygons from vertex arrays,
// polygons built from moves and draws between openpoly and closepoly, and rect.
#include <cstdio>

#include "polygons/polygon.h"

namespace kalto {

Vector polyverts[MAXVERTS];

namespace {

// The polygon open between openpoly and closepoly: its vertices so far are
// polyverts[0..last].
struct OpenPolygon {
  int last = 0;
} openpolygon;

float hatchverts[MAXVERTS][3];  // closepoly's untransformed vertices, for hatching

constexpr int POLYMSGLEN = 100;

[[noreturn]] void toomanyvertices(const char *format) {
  char message[POLYMSGLEN];
  std::snprintf(message, sizeof message, format, MAXVERTS);
  vfail(message);
}

constexpr const char *POLYTOOMANY = "dopoly: can't hatch or fill a polygon with more than %d vertices";

void setvertex(Vector p, double x, double y, double z) {
  p[0] = static_cast<float>(x);
  p[1] = static_cast<float>(y);
  p[2] = static_cast<float>(z);
  p[3] = 1.0f;
}

// Replaces each of the first n vertices of polyverts by its clip point.
void transformverts(int n) {
  for (int i = 0; i < n; i++) {
    Vector t;
    multvector(t, polyverts[i], devstate.mtop->mat);
    copyvector(polyverts[i], t);
  }
}

void setcurrent(const float p[3]) {
  devstate.cpw[0] = p[0];
  devstate.cpw[1] = p[1];
  devstate.cpw[2] = p[2];
  devstate.cpdevvalid = 0;
}

// The hooks move and draw call while a polygon is open. A move restarts the
// polygon at its point, dropping what was collected.
void pmove(double x, double y, double z) {
  openpolygon.last = 0;
  setvertex(polyverts[0], x, y, z);
}

void pdraw(double x, double y, double z) {
  if (openpolygon.last + 1 >= MAXVERTS) toomanyvertices("pdraw: can't draw a polygon with more than %d vertices");
  openpolygon.last++;
  setvertex(polyverts[openpolygon.last], x, y, z);
}

}  // namespace

bool holdsync() {
  const bool wason = devstate.autosync != 0;
  devstate.autosync = 0;
  return wason;
}

void releasesync(bool wason) {
  if (!wason) return;
  devstate.autosync = 1;
  devstate.drv.Dsync();
}

}  // namespace kalto

using namespace kalto;

// Before the first vstart there is no attribute node to set, and vstart
// clears the switches anyway: the calls then do nothing.
void fillmode(int onoff) {
  if (devstate.atop == nullptr) return;
  devstate.atop->fill = static_cast<uint8_t>(onoff);
  devstate.atop->hatch = 0;
}

void hatchmode(int onoff) {
  if (devstate.atop == nullptr) return;
  devstate.atop->hatch = static_cast<uint8_t>(onoff);
  devstate.atop->fill = 0;
}

void backfacemode(int onoff) {
  if (devstate.atop == nullptr) return;
  devstate.atop->backface = static_cast<uint8_t>(onoff);
}

void backfaceclockwise(int flag) { devstate.backfacecw = static_cast<int16_t>(flag); }

void poly(int n, float v[][3]) {
  checkinit("poly: kalto not initialised");
  if (n > MAXVERTS) toomanyvertices(POLYTOOMANY);
  // No vertices: nothing to draw and no first vertex to stand on.
  if (n <= 0) return;
  for (int i = 0; i < n; i++) {
    const Vector p = {v[i][0], v[i][1], v[i][2], 1.0f};
    multvector(polyverts[i], p, devstate.mtop->mat);
  }
  const bool sync = holdsync();
  if (dopoly(n) && devstate.atop->hatch) hatchpoly(n, v);
  releasesync(sync);
  setcurrent(v[0]);
}

void poly2(int n, float v[][2]) {
  checkinit("poly: kalto not initialised");
  if (n > MAXVERTS) toomanyvertices(POLYTOOMANY);
  float v3[MAXVERTS][3];
  for (int i = 0; i < n; i++) {
    v3[i][0] = v[i][0];
    v3[i][1] = v[i][1];
    v3[i][2] = 0.0f;
  }
  poly(n, v3);
}

// An open polygon starts at the current position.
void openpoly(void) {
  devstate.inpolymode = 1;
  devstate.polymovehook = pmove;
  devstate.polydrawhook = pdraw;
  openpolygon.last = 0;
  setvertex(polyverts[0], devstate.cpw[0], devstate.cpw[1], devstate.cpw[2]);
}

void closepoly(void) {
  checkinit("closepoly: kalto not initialised");
  // Without an open polygon polyverts holds an earlier polygon, already
  // transformed: there is nothing to close.
  if (!devstate.inpolymode) return;
  devstate.inpolymode = 0;  // the hooks stay installed but are no longer called
  const int n = openpolygon.last + 1;
  const Vector &lastvertex = polyverts[openpolygon.last];
  const float last[3] = {lastvertex[0], lastvertex[1], lastvertex[2]};
  const bool hatch = devstate.atop->hatch != 0;
  if (hatch)
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) hatchverts[i][c] = polyverts[i][c];
  transformverts(n);
  const bool sync = holdsync();
  if (dopoly(n) && hatch) hatchpoly(n, hatchverts);
  releasesync(sync);
  setcurrent(last);
}

// Filled or hatched, the rectangle is a polygon, inside one the caller has
// open or in its own; as an outline it is four lines. In hidden-line mode an
// outlined rectangle is a polygon too, so that it hides what lies behind it;
// it still ends at (x1, y1).
void rect(double x1, double y1, double x2, double y2) {
  checkinit("rect: kalto not initialised");
  const bool outline = !devstate.atop->fill && !devstate.atop->hatch;
  const bool ownpolygon = (!outline || devstate.scene != nullptr) && !devstate.inpolymode;
  if (ownpolygon) openpoly();
  move2(x1, y1);
  draw2(x2, y1);
  draw2(x2, y2);
  draw2(x1, y2);
  if (!ownpolygon) {
    draw2(x1, y1);
    return;
  }
  closepoly();
  if (outline) move2(x1, y1);
}
