// Line clipping against the view volume. Boundary values and parameters are
// 32-bit floats, and each quotient is rounded to float before it is compared,
// so the same segment is always cut at the same place.
#include "lines/clip.h"

#include <cmath>

#include "transform/mapping.h"

namespace kalto {
namespace {

constexpr int NPLANES = 6;
constexpr int edgebits[NPLANES] = {1, 2, 4, 8, 16, 32};

// The boundary values of the segment's start (row 0) and end (row 1).
float edgecoords[2][NPLANES];

void boundaries(float e[NPLANES], const Vector p) {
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
  for (const float(&row)[NPLANES] : edgecoords)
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

// Ddraw from the pen to the image of p; the pen then stands there.
void drawto(const Vector p) {
  const int16_t x = worldtodevx(p), y = worldtodevy(p);
  devstate.drv.Ddraw(x, y);
  devstate.cpvx = x;
  devstate.cpvy = y;
}

// Writes p's six boundary values into row `end` of edgecoords and returns
// p's outcode (bit 1 << plane for each plane p lies outside of).
int edgeoutcode(int end, const Vector p) {
  float *e = edgecoords[end];
  boundaries(e, p);
  int code = 0;
  for (int i = 0; i < NPLANES; i++)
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
  for (int i = 0; i < NPLANES; i++) {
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

  const bool endcut = tout != 1.0f;
  Vector end;
  copyvector(end, p1);
  if (endcut) cutat(p1, p0, end, tout, outplane);
  if (tin != 0.0f) cutat(p0, p0, end, tin, inplane);
  if (!placeinview(p0) || !placeinview(p1)) return;  // only the volume's apex, w = 0

  devstate.cpdevvalid = endcut ? 0 : 1;
  devstate.cpvx = worldtodevx(p0);
  devstate.cpvy = worldtodevy(p0);
  drawto(p1);
}

void clipend(Vector p0, Vector p1) {
  boundaries(edgecoords[0], p0);
  boundaries(edgecoords[1], p1);
  const float *b = edgecoords[1];
  // The common case of a connected polyline: the end is inside every plane,
  // with a finite, positive w (so every value is finite).
  const bool endinside = b[0] >= 0.0f && b[1] >= 0.0f && b[2] >= 0.0f && b[3] >= 0.0f && b[4] >= 0.0f &&
                         b[5] >= 0.0f && p1[3] > 0.0f && p1[3] < INFINITY;
  if (endinside) {
    devstate.cpdevvalid = 1;
    drawto(p1);
    return;
  }
  devstate.cpdevvalid = 0;
  if (!finiteedges()) return;
  float tout = 1.0f;
  int outplane = 0;
  for (int i = 0; i < NPLANES; i++) {
    const float a = edgecoords[0][i], b = edgecoords[1][i];
    if (a >= 0.0f && b < 0.0f) {
      const float t = crossing(a, b);
      if (t < tout) {
        tout = t;
        outplane = i;
      }
    }
  }
  const bool endcut = tout != 1.0f;
  if (endcut) cutat(p1, p0, p1, tout, outplane);
  if (!placeinview(p1)) return;
  devstate.cpdevvalid = endcut ? 0 : 1;
  drawto(p1);
}

}  // namespace kalto
