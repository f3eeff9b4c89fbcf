// Polygon clipping and output. Each plane of the view volume is a stage that
// takes the polygon's vertices one at a time and passes on to the next stage
// the vertices inside its plane and the points where edges cross it; what
// leaves the last stage is mapped to device units at once. No intermediate
// vertex lists are built.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "polygons/polygon.h"
#include "transform/mapping.h"

namespace kalto {

int16_t devx[MAXDEVVERTS], devy[MAXDEVVERTS];
int ndev;
int16_t backfacecw = 1;

namespace {

// Stage k's memory of the current polygon. firstvert and lastvert are only
// read once the stage has received a vertex (firstflag 0).
int firstflag[NCLIPPLANES];
Vector firstvert[NCLIPPLANES];
Vector lastvert[NCLIPPLANES];
Vector isect;  // each crossing, until the next stage has copied it

constexpr int DOPOLYMSGLEN = 100;

// Boundary value of p for plane k: w + x, w - x, w + y, ... ; >= 0 is inside.
float boundary(int k, const Vector p) {
  const float v = p[k / 2];
  return k % 2 == 0 ? p[3] + v : p[3] - v;
}

// The crossing of plane k by the edge from lastvert[k] to p, into out. Only
// edges whose ends lie strictly on opposite sides cross: a vertex on the
// plane is inside and never makes a crossing.
int intersect(int k, Vector out, const Vector p) {
  if (k < 0 || k >= NCLIPPLANES) vfail("intersect: ridiculous side value");
  const float a = boundary(k, p), b = boundary(k, lastvert[k]);
  // The product of two floats is exact in double, so tiny values on opposite
  // sides still count as a crossing instead of underflowing to zero.
  if (static_cast<double>(a) * b < 0.0) {
    const float t = crossing(a, b);
    if (t >= 0.0f && t <= 1.0f) {
      for (int c = 0; c < 4; c++) out[c] = along(p[c], lastvert[k][c], t);
      // The crossing lies on the plane; with a far-away end the sum above
      // loses that to rounding, so the coordinate is set exactly.
      setonplane(out, k);
      return 1;
    }
  }
  return 0;
}

int visible(int k) {
  if (k < 0 || k >= NCLIPPLANES) vfail("visible: ridiculous side value");
  return boundary(k, lastvert[k]) >= 0.0f ? 1 : 0;
}

void clipstage(const Vector p, int k) {
  if (k == NCLIPPLANES) {
    // MAXDEVVERTS is the most the six stages can produce; the test only keeps
    // the arrays safe should that reasoning ever be broken.
    Vector c;
    copyvector(c, p);
    if (ndev < MAXDEVVERTS && placeinview(c)) {
      devx[ndev] = worldtodevx(c);
      devy[ndev] = worldtodevy(c);
      ndev++;
    }
    return;
  }
  // p may be isect or another stage's lastvert, which deeper stages overwrite.
  Vector c;
  copyvector(c, p);
  if (firstflag[k]) {
    firstflag[k] = 0;
    copyvector(firstvert[k], c);
  } else if (intersect(k, isect, c)) {
    clipstage(isect, k + 1);
  }
  copyvector(lastvert[k], c);
  if (visible(k)) clipstage(lastvert[k], k + 1);
}

// At the end of the polygon each stage that received a vertex passes on the
// crossing of its closing edge, from its last vertex back to its first, and
// is emptied for the next polygon. The stages close in plane order.
void closestage(int k) {
  for (; k < NCLIPPLANES; k++) {
    if (!firstflag[k] && intersect(k, isect, firstvert[k])) clipstage(isect, k + 1);
    firstflag[k] = 1;
  }
}

// A vertex with a value that is not finite has no place in the view, and
// the edges to it no crossings: it is left out of the polygon.
bool finitevertex(const Vector p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(p[3]);
}

void polyclip(int n) {
  ndev = 0;
  for (int k = 0; k < NCLIPPLANES; k++) firstflag[k] = 1;
  for (int i = 0; i < n; i++)
    if (finitevertex(polyverts[i])) clipstage(polyverts[i], 0);
  closestage(0);
}

// Clipping off: the vertices are mapped as they are. One without a device
// image (w = 0 or not finite) is left out, as a line to it draws nothing.
void mapunclipped(int n) {
  ndev = 0;
  for (int i = 0; i < n; i++) {
    if (!mappable(polyverts[i])) continue;
    devx[ndev] = worldtodevx(polyverts[i]);
    devy[ndev] = worldtodevy(polyverts[i]);
    ndev++;
  }
}

}  // namespace

int backfacing() {
  // Fewer than three vertices have no turn: taken as collinear.
  int64_t cross = 0;
  if (ndev >= 3) {
    // 64 bits: differences of 16-bit coordinates reach 65535, and their
    // products overflow 32 bits.
    const int64_t dx1 = devx[1] - devx[0], dy1 = devy[1] - devy[0];
    const int64_t dx2 = devx[2] - devx[1], dy2 = devy[2] - devy[1];
    cross = dx1 * dy2 - dy1 * dx2;
  }
  // Device y grows upwards, so cross > 0 is a counterclockwise turn on the page.
  if (backfacecw) return cross <= 0 ? 1 : 0;
  return cross > 0 ? 1 : 0;
}

void polyoutline(int n, const int16_t *xs, const int16_t *ys) {
  if (n <= 2) return;
  for (int i = 1; i < n; i++) {
    devstate.drv.Ddraw(xs[i], ys[i]);
    devstate.cpvx = xs[i];
    devstate.cpvy = ys[i];
  }
  devstate.drv.Ddraw(xs[0], ys[0]);
  devstate.cpvx = xs[0];
  devstate.cpvy = ys[0];
}

int dopoly(int n) {
  if (n > MAXVERTS) {
    char message[DOPOLYMSGLEN];
    std::snprintf(message, sizeof message,
                  "dopoly: can't hatch or fill a polygon with more than %d vertices", MAXVERTS);
    vfail(message);
  }
  if (devstate.noclip)
    mapunclipped(n);
  else
    polyclip(n);

  const bool backface = devstate.atop->backface && backfacing();
  if (devstate.scene != nullptr) {
    // Hidden-line mode: a back face is not drawn but still hides.
    devstate.scene->polygon(n, polyverts, backface);
    return backface ? 0 : 1;
  }
  if (backface) return 0;

  if (devstate.atop->fill) {
    if (ndev >= 3) devstate.drv.Dfill(ndev, devx, devy);
  } else {
    if (ndev > 0) {
      devstate.cpvx = devx[0];
      devstate.cpvy = devy[0];
    }
    devstate.cpdevvalid = 0;
    polyoutline(ndev, devx, devy);
  }
  return 1;
}

}  // namespace kalto
