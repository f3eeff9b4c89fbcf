// Line clipping against the view volume. Boundary values and parameters are
// 32-bit floats, and each quotient is rounded to float before it is compared,
// so the same segment is always cut at the same place.
#include "lines/clip.h"

#include <cmath>

#include "transform/exactclip.h"
#include "transform/mapping.h"

namespace kalto {
namespace {

constexpr int edgebits[NCLIPPLANES] = {1, 2, 4, 8, 16, 32};

// The boundary values of the segment's start (row 0) and end (row 1).
float edgecoords[2][NCLIPPLANES];

void boundaries(float e[NCLIPPLANES], const Vector p) {
  e[0] = p[3] + p[0];
  e[1] = p[3] - p[0];
  e[2] = p[3] + p[1];
  e[3] = p[3] - p[1];
  e[4] = p[3] + p[2];
  e[5] = p[3] - p[2];
}

// Whether the boundary values of both ends are finite. A coordinate that is
// not finite, or so large that w + x overflows, leaves the segment without a
// place in the view: it is not drawn.
bool finiteedges() {
  for (const float(&row)[NCLIPPLANES] : edgecoords)
    for (float e : row)
      if (!std::isfinite(e)) return false;
  return true;
}

// The point t of the way from `from` to `to`, on plane `plane`: the
// coordinate that plane bounds is set to -w or w exactly, as the sum loses it
// to rounding when the far end is far away. out may be either end.
void cutat(Vector out, const Vector from, const Vector to, float t, int plane) {
  Vector p;
  for (int k = 0; k < 4; k++) p[k] = along(from[k], to[k], t);
  setonplane(p, plane);
  copyvector(out, p);
}

// Ddraw from the pen to (x, y); the pen then stands there.
void drawto(int16_t x, int16_t y) {
  devstate.drv.Ddraw(x, y);
  devstate.cpvx = x;
  devstate.cpvy = y;
}
void drawto(const Vector p) { drawto(worldtodevx(p), worldtodevy(p)); }

// A crossing parameter t = a / (a - b) is good to a few float roundings of
// itself.
double parametererror(float t) { return 6 * FLOATROUNDING * t + SMALLESTFLOAT; }

// Whether the crossing `cut` (made by cutat at t on `plane`) has a device
// image the float sums vouch for: within TRUSTEDERROR of the exact one.
// Ends far from the view, or a crossing near the volume's apex (w tiny
// against the coordinates that formed it), fail: their sums lose the
// crossing altogether.
bool trustedcut(const Vector from, const Vector to, float t, int plane, const Vector cut) {
  double err[4];
  cuterrors(from, 0.0f, to, 0.0f, t, parametererror(t), plane, err);
  return imagetrusted(cut, err[0], err[1], err[3]);
}

// Where the float result cannot be trusted the exact piece decides: nothing
// when nothing of the segment is visible, else each end as the float clipper
// placed it when that stands within CROSSINGSLACK of the exact end, and the
// exact end where it does not. Returns false when nothing is to be drawn.
bool settleends(const Vector start, const Vector end, bool startinside, int16_t (&dev)[4], bool &endcut) {
  DevicePoint d0, d1;
  bool exactcut;
  if (!exactsegment(start, end, startinside, d0, d1, exactcut)) return false;
  if (!nearexact(dev[0], dev[1], d0) || !nearexact(dev[2], dev[3], d1)) {
    dev[0] = devicex(d0);
    dev[1] = devicey(d0);
    dev[2] = devicex(d1);
    dev[3] = devicey(d1);
    endcut = exactcut;
  }
  return true;
}

// Whether a point with the boundary values e is inside every plane, with a
// finite, positive w (so every value is finite).
bool insidevolume(const float e[NCLIPPLANES], const Vector p) {
  return e[0] >= 0.0f && e[1] >= 0.0f && e[2] >= 0.0f && e[3] >= 0.0f && e[4] >= 0.0f && e[5] >= 0.0f &&
         p[3] > 0.0f && p[3] < INFINITY;
}

// Writes p's six boundary values into row `end` of edgecoords and returns
// p's outcode (bit 1 << plane for each plane p lies outside of).
int edgeoutcode(int end, const Vector p) {
  float *e = edgecoords[end];
  boundaries(e, p);
  int code = 0;
  for (int i = 0; i < NCLIPPLANES; i++)
    if (e[i] < 0.0f) code |= edgebits[i];
  return code;
}

}  // namespace

void clipline(Vector p0, Vector p1) {
  const int c0 = edgeoutcode(0, p0), c1 = edgeoutcode(1, p1);
  if (c0 & c1) return;  // both ends beyond the same plane
  if (!finiteedges()) return;

  float tin = 0.0f, tout = 1.0f;
  int inplane = 0, outplane = 0;
  for (int i = 0; i < NCLIPPLANES; i++) {
    const float a = edgecoords[0][i], b = edgecoords[1][i];
    if (a >= 0.0f && b >= 0.0f) continue;
    const float t = crossing(a, b);
    if (a < 0.0f) {
      if (t > tin) {
        tin = t;
        inplane = i;
      }
    } else if (t < tout) {
      tout = t;
      outplane = i;
    }
  }
  if (tout < tin) return;  // passes outside a corner of the volume

  bool endcut = tout != 1.0f;
  Vector start, end;
  copyvector(start, p0);
  copyvector(end, p1);
  if (endcut) cutat(p1, start, end, tout, outplane);
  if (tin != 0.0f) cutat(p0, start, end, tin, inplane);
  // Parameters as close as their own rounding leave it open whether
  // anything is visible at all, and an end outside the volume whose
  // parameter rounded to 0 or 1 has lost its crossing.
  const bool trusted = tout - tin > parametererror(tin) + parametererror(tout) && endcut == (c1 != 0) &&
                       (tin != 0.0f) == (c0 != 0) &&
                       (!endcut || trustedcut(start, end, tout, outplane, p1)) &&
                       (tin == 0.0f || trustedcut(start, end, tin, inplane, p0));
  const bool placed = placeinview(p0) && placeinview(p1);
  if (trusted && !placed) return;  // only the volume's apex, w = 0
  int16_t dev[4] = {};
  if (placed) {
    dev[0] = worldtodevx(p0);
    dev[1] = worldtodevy(p0);
    dev[2] = worldtodevx(p1);
    dev[3] = worldtodevy(p1);
  }
  if (!trusted && !settleends(start, end, false, dev, endcut)) {
    copyvector(p0, start);
    copyvector(p1, end);
    return;
  }
  devstate.cpdevvalid = endcut ? 0 : 1;
  devstate.cpvx = dev[0];
  devstate.cpvy = dev[1];
  drawto(dev[2], dev[3]);
}

bool endinview(const Vector p) {
  float e[NCLIPPLANES];
  boundaries(e, p);
  return insidevolume(e, p);
}

void clipend(Vector p0, Vector p1) {
  boundaries(edgecoords[0], p0);
  boundaries(edgecoords[1], p1);
  const float *b = edgecoords[1];
  // The common case of a connected polyline: the end is inside.
  if (insidevolume(b, p1)) {
    devstate.cpdevvalid = 1;
    drawto(p1);
    return;
  }
  devstate.cpdevvalid = 0;
  if (!finiteedges()) return;
  float tout = 1.0f;
  int outplane = 0;
  for (int i = 0; i < NCLIPPLANES; i++) {
    const float a = edgecoords[0][i], b = edgecoords[1][i];
    if (a >= 0.0f && b < 0.0f) {
      const float t = crossing(a, b);
      if (t < tout) {
        tout = t;
        outplane = i;
      }
    }
  }
  bool endcut = tout != 1.0f;
  Vector end;
  copyvector(end, p1);
  if (endcut) cutat(p1, p0, end, tout, outplane);
  // An end outside the volume whose parameter rounded to 1 has lost its
  // crossing.
  bool endout = false;
  for (int i = 0; i < NCLIPPLANES; i++) endout = endout || b[i] < 0.0f;
  const bool trusted = endcut ? trustedcut(p0, end, tout, outplane, p1) : !endout;
  const bool placed = placeinview(p1);
  if (trusted && !placed) return;
  int16_t dev[4] = {devstate.cpvx, devstate.cpvy};
  if (placed) {
    dev[2] = worldtodevx(p1);
    dev[3] = worldtodevy(p1);
  }
  // The start is the pen: only the end is settled (the exact start is the
  // start itself, which the float clipper places as the exact one does).
  if (!trusted) {
    const int16_t pen[2] = {dev[0], dev[1]};
    if (!settleends(p0, end, true, dev, endcut)) return;
    dev[0] = pen[0];
    dev[1] = pen[1];
  }
  devstate.cpdevvalid = endcut ? 0 : 1;
  drawto(dev[2], dev[3]);
}

}  // namespace kalto
