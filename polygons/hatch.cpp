// Hatching: parallel lines across a polygon in its own, untransformed x-y
// coordinates, drawn through move and draw so that they are transformed and
// clipped like any other line. The arithmetic is in 32-bit floats throughout:
// where the scan lines fall, and so how many there are, depends on it.
#include <cmath>

#include "core/storedfloat.h"
#include "polygons/polygon.h"
#include "transform/angles.h"

namespace kalto {
namespace {

// An edge whose rotated heights differ by less than this is taken as
// parallel to the scan lines and crosses none of them.
constexpr double EDGEFLAT = 1e-5;

// Starting values of the highest and lowest rotated height.
constexpr float FARAWAY = 1e30f;

// One scan line crosses each edge at most once.
constexpr int MAXCROSSINGS = MAXVERTS;
static_assert(MAXCROSSINGS >= MAXVERTS, "a polygon has as many edges as vertices");

// The most scan lines one polygon may take. A pitch that needs more hatches
// nothing: a line per device unit across the whole 16-bit plane, even along
// its diagonal, needs fewer, and without a bound a pitch that is tiny for the
// polygon's size would keep the loop going practically for ever.
constexpr double MAXHATCHLINES = 131072;
static_assert(MAXHATCHLINES * MAXHATCHLINES >= 2.0 * 65536 * 65536, "covers the diagonal");

// Ascending by exchanging neighbours, which keeps equal positions in order.
// A pass with no exchange ends it; n passes always suffice.
void sortcrossings(float *x, int n) {
  for (int pass = 0; pass < n; pass++) {
    bool exchanged = false;
    for (int i = 0; i + 1 < n - pass; i++) {
      if (x[i] > x[i + 1]) {
        const float t = x[i];
        x[i] = x[i + 1];
        x[i + 1] = t;
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
}

}  // namespace

int scanintersect(float y, float x0, float y0, float x1, float y1, float *out) {
  const float dy = y1 - y0;
  if (!(std::fabs(dy) >= EDGEFLAT)) return 0;
  const float t = (y - y0) / dy;
  if (!(t >= 0.0f && t <= 1.0f)) return 0;  // both ends count
  *out = x0 + t * (x1 - x0);
  return 1;
}

void hatchpoly(int n, const float v[][3]) {
  const float c = devstate.atop->hatchcos, s = devstate.atop->hatchsin;
  const float pitch = devstate.atop->hatchpitch;
  const bool sync = holdsync();

  // Rotated so that the hatch lines run along x'.
  float xr[MAXVERTS], yr[MAXVERTS];
  float top = -FARAWAY, bottom = FARAWAY;
  for (int i = 0; i < n; i++) {
    xr[i] = v[i][0] * c - v[i][1] * s;
    yr[i] = v[i][0] * s + v[i][1] * c;
    if (yr[i] > top) top = yr[i];
    if (yr[i] < bottom) bottom = yr[i];
  }
  const double z = v[0][2];

  // The scan steps down from the top by the pitch; a pitch that is not
  // positive (or not a number) never gets there, and one too fine for the
  // polygon would take too long. Either hatches nothing.
  const bool hatchable = pitch > 0.0f && (static_cast<double>(top) - bottom) / pitch <= MAXHATCHLINES;
  float scan = top;
  while (hatchable) {
    // Where 32-bit arithmetic can no longer step down by the pitch, the scan
    // ends instead of repeating one line for ever. Each step that does go
    // down covers at least half the pitch, so the lines stay within twice
    // MAXHATCHLINES.
    const float next = scan - pitch;
    if (!(next < scan)) break;
    scan = next;
    if (!(scan > bottom)) break;

    float crossings[MAXCROSSINGS];
    int ncross = 0;
    for (int i = 0; i < n; i++) {
      const int j = i + 1 < n ? i + 1 : 0;  // the closing edge last
      if (scanintersect(scan, xr[i], yr[i], xr[j], yr[j], &crossings[ncross])) ncross++;
    }
    sortcrossings(crossings, ncross);
    // Spans between the 1st and 2nd, 3rd and 4th crossing...; an odd last one
    // is dropped. Rotated back into the polygon's coordinates.
    for (int k = 0; k + 1 < ncross; k += 2) {
      const float a = crossings[k], b = crossings[k + 1];
      move(a * c + scan * s, scan * c - a * s, z);
      draw(b * c + scan * s, scan * c - b * s, z);
    }
  }

  move(v[0][0], v[0][1], v[0][2]);
  for (int i = 1; i < n; i++) draw(v[i][0], v[i][1], v[i][2]);
  draw(v[0][0], v[0][1], v[0][2]);
  releasesync(sync);
}

}  // namespace kalto

using namespace kalto;

void hatchang(double angle) {
  checkinit("hatchang: kalto not initialised");
  const double a = storedfloat(angle) * DEGTORAD;
  devstate.atop->hatchcos = static_cast<float>(std::cos(a));
  devstate.atop->hatchsin = static_cast<float>(std::sin(a));
}

// Any value is stored; hatchpoly decides what it can draw with it.
void hatchpitch(double pitch) {
  checkinit("hatchpitch: kalto not initialised");
  devstate.atop->hatchpitch = static_cast<float>(pitch);
}
