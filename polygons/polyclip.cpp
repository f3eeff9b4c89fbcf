// Polygon clipping and output. Each plane of the view volume is a stage that
// takes the polygon's vertices one at a time and passes on to the next stage
// the vertices inside its plane and the points where edges cross it; what
// leaves the last stage is mapped to device units at once. No intermediate
// vertex lists are built.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "polygons/polygon.h"
#include "transform/exactclip.h"
#include "transform/mapping.h"

namespace kalto {

int16_t devx[MAXDEVVERTS], devy[MAXDEVVERTS];
int ndev;

namespace {

// Stage k's memory of the current polygon. firstvert and lastvert are only
// read once the stage has received a vertex (firstflag 0).
int firstflag[NCLIPPLANES];
Vector firstvert[NCLIPPLANES];
Vector lastvert[NCLIPPLANES];
Vector isect;  // each crossing, until the next stage has copied it

// Beside each vertex the stages carry a bound on the rounding error of its
// coordinates (0 for the polygon's own vertices), grown at every crossing.
// A vertex that reaches the device with a bound too large to place it within
// TRUSTEDERROR makes the polygon `unsure`, and the exact clipper settles it.
float firsterr[NCLIPPLANES], lasterr[NCLIPPLANES], isecterr;
bool unsure;

constexpr int DOPOLYMSGLEN = 100;

// Boundary value of p for plane k: w + x, w - x, w + y, ... ; >= 0 is inside.
float boundary(int k, const Vector p) {
  const float v = p[k / 2];
  return k % 2 == 0 ? p[3] + v : p[3] - v;
}

// The crossing of plane k by the edge from lastvert[k] to p, into out. Only
// edges whose ends lie strictly on opposite sides cross: a vertex on the
// plane is inside and never makes a crossing.
// The error bound of the crossing at t of the edge from p (bound perr) to q
// (bound qerr), where p has the boundary value a and q the value b: the
// errors of the ends, the error they and the roundings give t, carried along
// the edge, and the roundings of the sum itself.
float crossingerror(const Vector p, float perr, const Vector q, float qerr, float a, float b, float t, int k) {
  const double da = FLOATROUNDING * std::fabs(a) + 2.0 * perr, db = FLOATROUNDING * std::fabs(b) + 2.0 * qerr;
  const double ab = static_cast<double>(a) - b;
  const double terr = (std::fabs(b) * da + std::fabs(a) * db) / (ab * ab) + 6 * FLOATROUNDING * t + SMALLESTFLOAT;
  double err[4];
  cuterrors(p, perr, q, qerr, t, terr, k, err);
  const double worst = std::fmax(std::fmax(err[0], err[1]), std::fmax(err[2], err[3]));
  return static_cast<float>(std::fmin(worst, 3e38));
}

int intersect(int k, Vector out, const Vector p, float perr) {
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
      isecterr = crossingerror(p, perr, lastvert[k], lasterr[k], a, b, t, k);
      return 1;
    }
  }
  return 0;
}

int visible(int k) {
  if (k < 0 || k >= NCLIPPLANES) vfail("visible: ridiculous side value");
  return boundary(k, lastvert[k]) >= 0.0f ? 1 : 0;
}

void clipstage(const Vector p, float err, int k) {
  if (k == NCLIPPLANES) {
    // MAXDEVVERTS is the most the six stages can produce; the test only keeps
    // the arrays safe should that reasoning ever be broken.
    Vector c;
    copyvector(c, p);
    if (err != 0.0f && !imagetrusted(c, err, err, err)) unsure = true;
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
    firsterr[k] = err;
  } else if (intersect(k, isect, c, err)) {
    clipstage(isect, isecterr, k + 1);
  }
  copyvector(lastvert[k], c);
  lasterr[k] = err;
  // A vertex with a rounding error as large as its distance from the plane
  // may stand on the wrong side of it: the polygon the stages pass on may
  // then differ from the exact one in more than its positions.
  if (err != 0.0f && std::fabs(boundary(k, c)) <= 2.0 * err) unsure = true;
  if (visible(k)) clipstage(lastvert[k], lasterr[k], k + 1);
}

// At the end of the polygon each stage that received a vertex passes on the
// crossing of its closing edge, from its last vertex back to its first, and
// is emptied for the next polygon. The stages close in plane order.
void closestage(int k) {
  for (; k < NCLIPPLANES; k++) {
    if (!firstflag[k] && intersect(k, isect, firstvert[k], firsterr[k])) clipstage(isect, isecterr, k + 1);
    firstflag[k] = 1;
  }
}

// A vertex with a value that is not finite has no place in the view, and
// the edges to it no crossings: it is left out of the polygon.
bool finitevertex(const Vector p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(p[3]);
}

// Where the float stages cannot vouch for a vertex, the exact clipper
// decides: the float polygon stays when it has the exact one's vertices,
// each within CROSSINGSLACK; otherwise the exact polygon replaces it (none
// at all when nothing of it is visible).
void settlepolygon(int n) {
  static Vector finite[MAXVERTS];
  static DevicePoint exact[MAXDEVVERTS];
  int m = 0;
  for (int i = 0; i < n; i++)
    if (finitevertex(polyverts[i])) copyvector(finite[m++], polyverts[i]);
  const int count = exactpolygon(finite, m, exact, MAXDEVVERTS);
  bool same = count == ndev;
  for (int i = 0; same && i < count; i++) same = nearexact(devx[i], devy[i], exact[i]);
  if (same) return;
  ndev = count;
  for (int i = 0; i < count; i++) {
    devx[i] = devicex(exact[i]);
    devy[i] = devicey(exact[i]);
  }
}

void polyclip(int n) {
  ndev = 0;
  unsure = false;
  for (int k = 0; k < NCLIPPLANES; k++) firstflag[k] = 1;
  for (int i = 0; i < n; i++)
    if (finitevertex(polyverts[i])) clipstage(polyverts[i], 0.0f, 0);
  closestage(0);
  if (unsure) settlepolygon(n);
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
  if (devstate.backfacecw) return cross <= 0 ? 1 : 0;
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
    if (ndev >= 3) devicefill(ndev, devx, devy);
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
