// The geometry of hidden-line removal. Visibility is decided in the picture
// after the perspective division: x and y in device units, z the depth of the
// view volume. A projection keeps planes planar and lines straight, so there a
// polygon's depth is linear in x and y and a line's depth linear along it.
#ifndef KALTO_HIDDEN_GEOMETRY_H
#define KALTO_HIDDEN_GEOMETRY_H

#include "hidden/scene.h"
#include "polygons/polygon.h"

namespace kalto {

// A line that runs within this many device units of a polygon's edge lies
// along it, and a polygon narrower than this (twice its area over its
// perimeter) is seen edge-on: in both cases the polygon hides nothing of the
// line. Rounding of 32-bit clip coordinates moves a point by about 1/500 unit
// on the largest device.
constexpr double EDGETOL = 1.0 / 16;

// A line whose ends both lie within this depth of a polygon's plane lies on
// the polygon, which then does not hide it (the view volume is 2 deep). Float
// clip coordinates put a point on a plane within about 1e-7 of it; a
// polygon whose vertices stray from their common plane by more is split into
// triangles.
constexpr double DEPTHTOL = 1e-5;

// Pieces shorter than this many device units are not kept: a visible piece
// beside hidden parts is dropped, and a hidden gap in a line closes up.
constexpr double MINPIECE = 1.0 / 8;

// A clip point in double precision.
struct ClipPoint {
  double x, y, z, w;
};

inline void tovector(Vector v, const ClipPoint &p) {
  v[0] = static_cast<float>(p.x);
  v[1] = static_cast<float>(p.y);
  v[2] = static_cast<float>(p.z);
  v[3] = static_cast<float>(p.w);
}

// The cross product of (ax, ay) and (bx, by): positive when b turns left of a.
inline double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The part of p0..p1 inside the view volume, as the fractions *u0 <= *u1 of
// the way from p0; false when there is none or an end is not finite.
bool viewrange(const Vector p0, const Vector p1, double *u0, double *u1);

// The polygon in[0..n-1] clipped to the view volume into out, which holds
// MAXDEVVERTS points; returns the number of vertices. Vertices that are not
// finite are left out, as the polygon clipper does.
int viewclip(int n, const Vector *in, ClipPoint *out);

// The point's place in the picture under a mapping; w must be positive.
inline ScreenPoint toscreen(double x, double y, double z, double w, const Mapping &m) {
  // The device mapping's own order of operations (transform/mapping.h), so
  // that shared vertices land on exactly the same place.
  return ScreenPoint{x * m.vsx / w + m.vcx, y * m.vsy / w + m.vcy, z / w};
}

// Adds the occluders of a polygon's picture pts[0..n-1]: one for a planar
// polygon, a fan of triangles for a convex one whose vertices stray from a
// plane, none for one seen edge-on.
void addoccluders(const ScreenPoint *pts, int n, uint32_t polygon, Scene &s);

// Nonzero winding number of the outline v[0..n-1] around (x, y): the fill
// rule the devices use.
int winding(const FlatPoint *v, uint32_t n, double x, double y);

// A stretch t0..t1 of a segment, as fractions of its length.
struct Interval {
  double t0, t1;
};

// Work arrays for cutting one segment, kept from segment to segment.
struct CutScratch {
  SceneArray<double> splits;
  SceneArray<Interval> alongedges;
};

// Adds to `hidden` the stretches of the picture segment s0..s1 (of length
// len > 0) that occluder o hides: inside its outline, not along one of its
// edges, and behind its plane.
void hiddenparts(const Occluder &o, const FlatPoint *v, const ScreenPoint &s0, const ScreenPoint &s1, double len,
                 CutScratch &work, SceneArray<Interval> &hidden);

// Whether o hides the single point p.
bool hidespoint(const Occluder &o, const FlatPoint *v, const ScreenPoint &p);

// The stretches of 0..1 not covered by hidden (sorted and merged here), on a
// segment len device units long: pieces and gaps shorter than MINPIECE are
// dropped, unless the segment is all one piece.
void visiblepieces(SceneArray<Interval> &hidden, double len, SceneArray<Interval> &visible);

}  // namespace kalto

#endif
