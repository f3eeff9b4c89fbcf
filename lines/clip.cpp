// Line clipping against the view volume. Boundary values and parameters are
// 32-bit floats, and each quotient is rounded to float before it is compared,
// so the same segment is always cut at the same place.
#include "lines/clip.h"

#include "transform/mapping.h"

namespace kalto {
namespace {

constexpr int NPLANES = 6;
constexpr int edgebits[NPLANES] = {1, 2, 4, 8, 16, 32};

void boundaries(float e[NPLANES], const Vector p) {
  e[0] = p[3] + p[0];
  e[1] = p[3] - p[0];
  e[2] = p[3] + p[1];
  e[3] = p[3] - p[1];
  e[4] = p[3] + p[2];
  e[5] = p[3] - p[2];
}

// Ddraw from the pen to the image of p; the pen then stands there.
void drawto(const Vector p) {
  const int16_t x = worldtodevx(p), y = worldtodevy(p);
  devstate.drv.Ddraw(x, y);
  devstate.cpvx = x;
  devstate.cpvy = y;
}

}  // namespace

int edgeoutcode(int end, const Vector p) {
  float *e = devstate.edgecoords[end];
  boundaries(e, p);
  int code = 0;
  for (int i = 0; i < NPLANES; i++)
    if (e[i] < 0.0f) code |= edgebits[i];
  return code;
}

void clipline(Vector p0, Vector p1) {
  const int c0 = edgeoutcode(0, p0), c1 = edgeoutcode(1, p1);
  if (c0 & c1) return;  // both ends beyond the same plane

  float tin = 0.0f, tout = 1.0f;
  for (int i = 0; i < NPLANES; i++) {
    const float a = devstate.edgecoords[0][i], b = devstate.edgecoords[1][i];
    if (a >= 0.0f && b >= 0.0f) continue;
    const float t = a / (a - b);
    if (a < 0.0f) {
      if (t > tin) tin = t;
    } else if (t < tout) {
      tout = t;
    }
  }
  if (tout < tin) return;  // passes outside a corner of the volume

  devstate.cpdevvalid = 1;
  const float d[4] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2], p1[3] - p0[3]};
  if (tout != 1.0f) {
    for (int k = 0; k < 4; k++) p1[k] = p0[k] + tout * d[k];
    devstate.cpdevvalid = 0;
  }
  if (tin != 0.0f)
    for (int k = 0; k < 4; k++) p0[k] = p0[k] + tin * d[k];

  devstate.cpvx = worldtodevx(p0);
  devstate.cpvy = worldtodevy(p0);
  drawto(p1);
}

void clipend(Vector p0, Vector p1) {
  boundaries(devstate.edgecoords[0], p0);
  boundaries(devstate.edgecoords[1], p1);
  const float *b = devstate.edgecoords[1];
  float tout = 1.0f;
  // The common case of a connected polyline: the end is inside every plane.
  const bool endinside = b[0] >= 0.0f && b[1] >= 0.0f && b[2] >= 0.0f && b[3] >= 0.0f && b[4] >= 0.0f &&
                         b[5] >= 0.0f;
  for (int i = 0; i < NPLANES && !endinside; i++) {
    const float a = devstate.edgecoords[0][i], b = devstate.edgecoords[1][i];
    if (a >= 0.0f && b < 0.0f) {
      const float t = a / (a - b);
      if (t < tout) tout = t;
    }
  }
  devstate.cpdevvalid = 1;
  if (tout != 1.0f) {
    for (int k = 0; k < 4; k++) p1[k] = p0[k] + tout * (p1[k] - p0[k]);
    devstate.cpdevvalid = 0;
  }
  drawto(p1);
}

}  // namespace kalto
