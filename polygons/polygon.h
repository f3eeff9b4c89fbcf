// Polygons inside the library: the shared vertex buffer, the clipper's device
// arrays, output and hatching.
#ifndef KALTO_POLYGONS_POLYGON_H
#define KALTO_POLYGONS_POLYGON_H

#include <cstdint>

#include "core/devstate.h"
#include "transform/mapping.h"

namespace kalto {

// Most vertices a polygon may have, however it is given.
constexpr int MAXVERTS = 128;

// The polygon being collected (world points, w = 1) and, just before output,
// its vertices times the current matrix. poly, poly2 and polygon mode share it.
extern Vector polyverts[MAXVERTS];

// Most vertices one plane can hand on for an input of n: the inside ones plus
// one crossing per edge that changes side. Every such edge has an outside end
// and an inside end, and a vertex ends two edges, so the crossings number at
// most twice the smaller side and the total at most n + n / 2.
constexpr int clippedbound(int n, int planes) {
  return planes == 0 ? n : clippedbound(n + n / 2, planes - 1);
}

// The device image of the clipped polygon, exactly what Dfill receives. Sized
// for the worst a concave polygon can become after all six planes, so the
// clipper never runs out of room and never drops a vertex.
constexpr int MAXDEVVERTS = clippedbound(MAXVERTS, NCLIPPLANES);  // 1458
static_assert(MAXDEVVERTS <= INT16_MAX, "the count is a 16-bit device quantity");
extern int16_t devx[MAXDEVVERTS], devy[MAXDEVVERTS];
extern int ndev;

// Clips polyverts[0..n-1] (clip points), maps the result to device units and
// fills or outlines it. Returns 0 when it was removed as a back face, else 1
// (also when nothing of it was visible). More than MAXVERTS is fatal.
int dopoly(int n);

// 1 when the device polygon in devx, devy counts as a back face.
int backfacing();

// The closed outline of n device vertices through Ddraw, from the device pen
// position, which must stand at the first vertex.
void polyoutline(int n, const int16_t *xs, const int16_t *ys);

// Hatch lines across the polygon v[0..n-1] (model coordinates, 1 <= n <=
// MAXVERTS) at the current hatch angle and pitch, then its outline, all
// through move and draw.
void hatchpoly(int n, const float v[][3]);

// Where the edge (x0, y0)-(x1, y1) meets the line at height y: 1 and *out, or
// 0 when it does not meet it or is too nearly parallel to it.
int scanintersect(float y, float x0, float y0, float x1, float y1, float *out);

// Composite primitives hold back the driver's sync while they work and sync
// once at the end: holdsync returns whether autosync was on.
bool holdsync();
void releasesync(bool wason);

}  // namespace kalto

#endif
