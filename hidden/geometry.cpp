// Clipping to the view volume in double precision, the occluders of a
// polygon's picture, and the cutting of a segment by an occluder.
#include "hidden/geometry.h"

#include <algorithm>
#include <cmath>

namespace kalto {
namespace {

// Boundary value of p for clip plane k (polygons/polygon.h's order): w + x,
// w - x, w + y, ...; inside where it is >= 0.
double boundary(int k, const ClipPoint &p) {
  const double v = k / 2 == 0 ? p.x : k / 2 == 1 ? p.y : p.z;
  return k % 2 == 0 ? p.w + v : p.w - v;
}

ClipPoint clippoint(const Vector v) { return ClipPoint{v[0], v[1], v[2], v[3]}; }

bool finitepoint(const ClipPoint &p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}

// The crossing of plane k by the edge p..q, put exactly onto the plane.
ClipPoint crossingpoint(int k, const ClipPoint &p, const ClipPoint &q, double bp, double bq) {
  const double t = bp / (bp - bq);
  ClipPoint c{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), p.w + t * (q.w - p.w)};
  double &v = k / 2 == 0 ? c.x : k / 2 == 1 ? c.y : c.z;
  v = k % 2 == 0 ? -c.w : c.w;
  return c;
}

ClipPoint clipwork[2][MAXDEVVERTS];

// Convex and simple: every turn goes the same way (straight ones aside) and
// the outline goes once left and once right.
bool convexoutline(const ScreenPoint *p, int n) {
  int turn = 0, xflips = 0, lastdx = 0;
  for (int i = 0; i < n; i++) {
    const ScreenPoint &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
    const double cr = cross(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y);
    if (cr != 0.0) {
      const int s = cr > 0.0 ? 1 : -1;
      if (turn == 0) turn = s;
      if (s != turn) return false;
    }
    const int dx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
    if (dx != 0) {
      if (lastdx != 0 && dx != lastdx) xflips++;
      lastdx = dx;
    }
  }
  return xflips <= 2;
}

// The plane z = a x + b y + c that fits pts best (Newell's normal through
// their centroid). False when the picture is too thin to hide anything.
bool fitplane(const ScreenPoint *p, int n, double *a, double *b, double *c, bool *ccw) {
  double cx = 0, cy = 0, cz = 0;
  for (int i = 0; i < n; i++) cx += p[i].x, cy += p[i].y, cz += p[i].z;
  cx /= n, cy /= n, cz /= n;
  double nx = 0, ny = 0, nz = 0, perimeter = 0;
  for (int i = 0; i < n; i++) {
    const ScreenPoint &u = p[i], &v = p[(i + 1) % n];
    const double ux = u.x - cx, uy = u.y - cy, uz = u.z - cz, vx = v.x - cx, vy = v.y - cy, vz = v.z - cz;
    nx += (uy - vy) * (uz + vz);
    ny += (uz - vz) * (ux + vx);
    nz += (ux - vx) * (uy + vy);
    perimeter += std::hypot(vx - ux, vy - uy);
  }
  // nz is twice the signed area.
  if (!(std::fabs(nz) > EDGETOL * perimeter)) return false;
  *ccw = nz > 0.0;
  *a = -nx / nz;
  *b = -ny / nz;
  *c = cz - *a * cx - *b * cy;
  return std::isfinite(*a) && std::isfinite(*b) && std::isfinite(*c);
}

void addpiece(const ScreenPoint *p, int n, uint32_t polygon, bool convex, bool ccw, double a, double b, double c,
              Scene &s) {
  Occluder o{static_cast<uint32_t>(s.outlines.size()), static_cast<uint32_t>(n), polygon, convex, ccw, a, b, c,
             p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 0; i < n; i++) {
    s.outlines.push_back(FlatPoint{p[i].x, p[i].y});
    o.minx = std::min(o.minx, p[i].x);
    o.maxx = std::max(o.maxx, p[i].x);
    o.miny = std::min(o.miny, p[i].y);
    o.maxy = std::max(o.maxy, p[i].y);
  }
  s.occluders.push_back(o);
}

double depthoff(const Occluder &o, const ScreenPoint &p) { return p.z - (o.a * p.x + o.b * p.y + o.c); }

// Narrows lo..hi to where x0 + t dx, y0 + t dy lies in the occluder's box.
bool boxrange(const Occluder &o, const ScreenPoint &s0, double dx, double dy, double *lo, double *hi) {
  const auto side = [&](double p, double q) {  // p t <= q
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    if (p < 0.0)
      *lo = std::max(*lo, t);
    else
      *hi = std::min(*hi, t);
    return true;
  };
  return side(-dx, s0.x - o.minx) && side(dx, o.maxx - s0.x) && side(-dy, s0.y - o.miny) &&
         side(dy, o.maxy - s0.y) && *lo < *hi;
}

// Whether the segment lies wholly outside one of a convex outline's edges
// (or along it): then it does not enter the outline. Most of the occluders
// near a line of a mesh are its neighbours, which it only touches.
bool outsideanedge(const Occluder &o, const FlatPoint *v, const ScreenPoint &s0, const ScreenPoint &s1) {
  const double inward = o.counterclockwise ? 1.0 : -1.0;
  for (uint32_t i = 0; i < o.n; i++) {
    const FlatPoint &a = v[i], &b = v[i + 1 < o.n ? i + 1 : 0];
    const double ex = b.x - a.x, ey = b.y - a.y, near2 = EDGETOL * EDGETOL * (ex * ex + ey * ey);
    const double c0 = inward * cross(ex, ey, s0.x - a.x, s0.y - a.y), c1 = inward * cross(ex, ey, s1.x - a.x, s1.y - a.y);
    if ((c0 <= 0.0 || c0 * c0 <= near2) && (c1 <= 0.0 || c1 * c1 <= near2)) return true;
  }
  return false;
}

// Distance from (x, y) to the outline's nearest edge.
double edgedistance(const FlatPoint *v, uint32_t n, double x, double y) {
  double best = INFINITY;
  for (uint32_t i = 0; i < n; i++) {
    const FlatPoint &a = v[i], &b = v[i + 1 < n ? i + 1 : 0];
    const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
    double t = l2 > 0.0 ? ((x - a.x) * ex + (y - a.y) * ey) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * ex - x, a.y + t * ey - y));
  }
  return best;
}

}  // namespace

bool viewrange(const Vector p0, const Vector p1, double *u0, double *u1) {
  const ClipPoint a = clippoint(p0), b = clippoint(p1);
  if (!finitepoint(a) || !finitepoint(b)) return false;
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < NCLIPPLANES; k++) {
    const double ba = boundary(k, a), bb = boundary(k, b);
    if (ba < 0.0 && bb < 0.0) return false;
    if (ba < 0.0)
      lo = std::max(lo, ba / (ba - bb));
    else if (bb < 0.0)
      hi = std::min(hi, ba / (ba - bb));
  }
  *u0 = lo;
  *u1 = hi;
  return lo <= hi;
}

int viewclip(int n, const Vector *in, ClipPoint *out) {
  ClipPoint *src = clipwork[0], *dst = clipwork[1];
  int m = 0;
  for (int i = 0; i < n && m < MAXDEVVERTS; i++) {
    const ClipPoint p = clippoint(in[i]);
    if (finitepoint(p)) src[m++] = p;
  }
  for (int k = 0; k < NCLIPPLANES && m > 0; k++) {
    int o = 0;
    for (int i = 0; i < m; i++) {
      const ClipPoint &p = src[i], &q = src[i + 1 < m ? i + 1 : 0];
      const double bp = boundary(k, p), bq = boundary(k, q);
      // MAXDEVVERTS bounds what six planes can make of MAXVERTS vertices;
      // the checks only keep the arrays safe.
      if (bp >= 0.0 && o < MAXDEVVERTS) dst[o++] = p;
      if ((bp >= 0.0) != (bq >= 0.0) && o < MAXDEVVERTS) dst[o++] = crossingpoint(k, p, q, bp, bq);
    }
    m = o;
    std::swap(src, dst);
  }
  // Only the apex of the volume has w = 0, and it has no place in the picture.
  int kept = 0;
  for (int i = 0; i < m; i++)
    if (src[i].w > 0.0) out[kept++] = src[i];
  return kept;
}

void addoccluders(const ScreenPoint *pts, int n, uint32_t polygon, Scene &s) {
  static ScreenPoint p[MAXDEVVERTS];
  int m = 0;
  for (int i = 0; i < n; i++)
    if (m == 0 || pts[i].x != p[m - 1].x || pts[i].y != p[m - 1].y) p[m++] = pts[i];
  while (m > 1 && p[m - 1].x == p[0].x && p[m - 1].y == p[0].y) m--;
  double a, b, c;
  bool ccw;
  if (m < 3 || !fitplane(p, m, &a, &b, &c, &ccw)) return;  // seen edge-on

  double stray = 0.0;
  for (int i = 0; i < m; i++) {
    const double off = std::fabs(p[i].z - (a * p[i].x + b * p[i].y + c));
    stray = std::isnan(off) ? INFINITY : std::max(stray, off);
  }
  const bool convex = convexoutline(p, m);
  if (stray <= DEPTHTOL || !convex) {
    addpiece(p, m, polygon, convex, ccw, a, b, c, s);
    return;
  }
  // A convex polygon that is not planar hides as the fan of triangles its
  // vertices span; a concave one hides as its best plane.
  for (int i = 1; i + 1 < m; i++) {
    const ScreenPoint t[3] = {p[0], p[i], p[i + 1]};
    if (fitplane(t, 3, &a, &b, &c, &ccw)) addpiece(t, 3, polygon, true, ccw, a, b, c, s);
  }
}

int winding(const FlatPoint *v, uint32_t n, double x, double y) {
  int w = 0;
  for (uint32_t i = 0; i < n; i++) {
    const FlatPoint &a = v[i], &b = v[i + 1 < n ? i + 1 : 0];
    const double side = cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y);
    if (a.y <= y) {
      if (b.y > y && side > 0.0) w++;
    } else if (b.y <= y && side < 0.0) {
      w--;
    }
  }
  return w;
}

void hiddenparts(const Occluder &o, const FlatPoint *v, const ScreenPoint &s0, const ScreenPoint &s1, double len,
                 CutScratch &work, SceneArray<Interval> &hidden) {
  // The grid hands over every occluder near the segment's cells; most miss
  // the segment's own box.
  if (std::max(s0.x, s1.x) < o.minx || std::min(s0.x, s1.x) > o.maxx || std::max(s0.y, s1.y) < o.miny ||
      std::min(s0.y, s1.y) > o.maxy)
    return;
  // Depth against the plane grows linearly along the segment.
  const double f0 = depthoff(o, s0), f1 = depthoff(o, s1);
  if (!(f0 > 0.0 || f1 > 0.0)) return;                                // in front of the plane
  if (std::fabs(f0) <= DEPTHTOL && std::fabs(f1) <= DEPTHTOL) return;  // on it
  double lo = 0.0, hi = 1.0;
  if (f0 <= 0.0)
    lo = f0 / (f0 - f1);
  else if (f1 <= 0.0)
    hi = f0 / (f0 - f1);
  const double dx = s1.x - s0.x, dy = s1.y - s0.y;
  if (!boxrange(o, s0, dx, dy, &lo, &hi)) return;
  if (o.convex && outsideanedge(o, v, s0, s1)) return;

  // Split the stretch wherever the segment's line meets the outline; between
  // two splits the segment is wholly inside or wholly outside.
  SceneArray<double> &splits = work.splits;
  SceneArray<Interval> &along = work.alongedges;
  splits.clear();
  along.clear();
  splits.push_back(lo);
  splits.push_back(hi);
  const double near = EDGETOL * len, len2 = len * len;
  const auto addsplit = [&](double t) {
    if (t > lo && t < hi) splits.push_back(t);
  };
  for (uint32_t i = 0; i < o.n; i++) {
    const FlatPoint &a = v[i], &b = v[i + 1 < o.n ? i + 1 : 0];
    // len times the distance of each end from the segment's line.
    const double sa = cross(dx, dy, a.x - s0.x, a.y - s0.y), sb = cross(dx, dy, b.x - s0.x, b.y - s0.y);
    const bool ona = std::fabs(sa) <= near, onb = std::fabs(sb) <= near;
    const double ta = ((a.x - s0.x) * dx + (a.y - s0.y) * dy) / len2;
    const double tb = ((b.x - s0.x) * dx + (b.y - s0.y) * dy) / len2;
    if (ona && onb) {
      along.push_back(Interval{std::min(ta, tb), std::max(ta, tb)});
      continue;
    }
    if (ona) addsplit(ta);
    if (onb) addsplit(tb);
    if ((sa > 0.0) != (sb > 0.0) && sa != sb) {
      const double ex = b.x - a.x, ey = b.y - a.y;
      addsplit(cross(a.x - s0.x, a.y - s0.y, ex, ey) / cross(dx, dy, ex, ey));
    }
  }
  std::sort(splits.begin(), splits.end());
  for (std::size_t k = 0; k + 1 < splits.size(); k++) {
    const double ta = splits[k], tb = splits[k + 1];
    if (!(tb > ta)) continue;
    const double t = (ta + tb) / 2;
    bool onedge = false;
    for (const Interval &e : along) onedge = onedge || (t >= e.t0 && t <= e.t1);
    if (onedge || winding(v, o.n, s0.x + t * dx, s0.y + t * dy) == 0) continue;
    if (!hidden.empty() && hidden.back().t1 == ta)
      hidden.back().t1 = tb;
    else
      hidden.push_back(Interval{ta, tb});
  }
}

bool hidespoint(const Occluder &o, const FlatPoint *v, const ScreenPoint &p) {
  return depthoff(o, p) > DEPTHTOL && p.x >= o.minx && p.x <= o.maxx && p.y >= o.miny && p.y <= o.maxy &&
         winding(v, o.n, p.x, p.y) != 0 && edgedistance(v, o.n, p.x, p.y) > EDGETOL;
}

void visiblepieces(SceneArray<Interval> &hidden, double len, SceneArray<Interval> &visible) {
  visible.clear();
  const double minpiece = MINPIECE / len;
  std::sort(hidden.begin(), hidden.end(), [](const Interval &a, const Interval &b) { return a.t0 < b.t0; });
  // Merge what overlaps or nearly touches, then forget what is too short to
  // show as a gap.
  std::size_t m = 0;
  for (const Interval &h : hidden) {
    const Interval c{std::max(h.t0, 0.0), std::min(h.t1, 1.0)};
    if (!(c.t1 > c.t0)) continue;
    if (m > 0 && c.t0 <= hidden[m - 1].t1 + minpiece)
      hidden[m - 1].t1 = std::max(hidden[m - 1].t1, c.t1);
    else
      hidden[m++] = c;
  }
  hidden.resize(m);
  hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                              [&](const Interval &h) { return h.t1 - h.t0 < minpiece; }),
               hidden.end());
  if (hidden.empty()) {
    visible.push_back(Interval{0.0, 1.0});
    return;
  }
  double from = 0.0;
  for (const Interval &h : hidden) {
    if (h.t0 - from >= minpiece) visible.push_back(Interval{from, h.t0});
    from = std::max(from, h.t1);
  }
  if (1.0 - from >= minpiece) visible.push_back(Interval{from, 1.0});
}

}  // namespace kalto
