// An independent hidden-surface renderer for the hidden-line tests. Polygons
// given in world coordinates are projected with the same 4x4 matrix the
// library used and rasterised into a depth buffer; the depth at a pixel is
// found by casting the eye's ray through it onto the polygon's plane in world
// space, not by interpolating in the picture as the library does. A world
// point is then judged visible or hidden, or "unsure" near a boundary of the
// polygon in front (its edges, where it meets another polygon) or when it lies
// on that polygon.
#ifndef KALTO_TESTS_SUPPORT_ZBUFFER_H
#define KALTO_TESTS_SUPPORT_ZBUFFER_H

#include <array>
#include <vector>

namespace kaltotest {

using WorldPoint = std::array<double, 3>;

// Where a world point lands: device units (before rounding) and the depth
// z / w of the view volume.
struct Pictured {
  double x, y, depth;
};

class ZBuffer {
 public:
  // matrix maps world points (row vectors, p x matrix) to clip coordinates;
  // a clip point lands at (x / w * scalex + centrex, y / w * scaley +
  // centrey) on a device `size` units square, rendered at `pixel` units a
  // pixel.
  ZBuffer(const float matrix[4][4], double centrex, double centrey, double scalex, double scaley, int size,
          double pixel);

  // Polygons lie wholly in front of the eye.
  void add(const std::vector<WorldPoint> &polygon);
  // Fills the depth buffer; call once all polygons are added.
  void render();

  enum class Seen { visible, hidden, unsure };
  // `band` pixels around the point must all show the same polygon, none of
  // its edges, and the point must lie off it by more than `depthtol`.
  Seen seen(const WorldPoint &p, int band = 2, double depthtol = 1e-4) const;

  // The polygon in front at the device point, -1 for none, or -2 when that
  // is unsure (`band` pixels around show more than one, or an edge).
  int frontat(double x, double y, int band = 2) const;

  Pictured picture(const WorldPoint &p) const;

 private:
  struct Face {
    std::vector<WorldPoint> world;
    std::vector<std::array<double, 2>> screen;
    double nx, ny, nz, d;  // world plane n . p = d
  };
  double depthon(const Face &f, double x, double y) const;
  bool inside(const Face &f, double x, double y) const;

  double m_[4][4], inverse_[4][4];
  double cx_, cy_, sx_, sy_, pixel_;
  int size_;  // pixels a side
  std::vector<Face> faces_;
  std::vector<double> depth_;
  std::vector<int> front_;
  std::vector<unsigned char> edge_;
};

}  // namespace kaltotest

#endif
