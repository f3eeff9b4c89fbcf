/*
 * Checks the hidden-line output against an independent depth buffer. The constructor copies the
 * matrix and inverts it, add projects each polygon and records its world plane, render fills every
 * pixel with its nearest polygon and marks pixels near polygon edges, and frontat and seen answer
 * queries. render must follow all calls to add and precede any query, since frontat reads the
 * per-pixel arrays that only render fills.
 */
#include "tests/support/zbuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kaltotest {
namespace {

// Gauss-Jordan with partial pivoting.
void invert(const double a[4][4], double out[4][4]) {
  // The augmented matrix [a | I]; once the left half is reduced to the identity, the right half
  // holds the inverse.
  double m[4][8];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 8; j++) m[i][j] = j < 4 ? a[i][j] : (j - 4 == i ? 1.0 : 0.0);
  for (int c = 0; c < 4; c++) {
    // The pivot is the largest magnitude in column c among rows c..3, which limits rounding; a
    // zero there means the column cannot be cleared and the matrix has no inverse.
    int p = c;
    for (int r = c + 1; r < 4; r++)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    if (m[p][c] == 0.0) throw std::runtime_error("zbuffer: singular matrix");
    for (int j = 0; j < 8; j++) std::swap(m[c][j], m[p][j]);
    const double d = m[c][c];
    for (int j = 0; j < 8; j++) m[c][j] /= d;
    for (int r = 0; r < 4; r++) {
      if (r == c) continue;
      const double f = m[r][c];
      for (int j = 0; j < 8; j++) m[r][j] -= f * m[c][j];
    }
  }
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) out[i][j] = m[i][j + 4];
}

// Row vector times matrix, r[j] = sum of v[i] * m[i][j], the same convention the library's matrix
// uses.
std::array<double, 4> times(const std::array<double, 4> &v, const double m[4][4]) {
  std::array<double, 4> r{};
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) r[j] += v[i] * m[i][j];
  return r;
}

}  // namespace

ZBuffer::ZBuffer(const float matrix[4][4], double centrex, double centrey, double scalex, double scaley, int size,
                 double pixel)
    : cx_(centrex), cy_(centrey), sx_(scalex), sy_(scaley), pixel_(pixel), size_(static_cast<int>(size / pixel)) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m_[i][j] = matrix[i][j];
  invert(m_, inverse_);
}

Pictured ZBuffer::picture(const WorldPoint &p) const {
  const std::array<double, 4> c = times({p[0], p[1], p[2], 1.0}, m_);
  // Clip (1, 2, 0.5, 2) with scale 200 and centre 200 lands at x 300, y 400, depth 0.25.
  return Pictured{c[0] / c[3] * sx_ + cx_, c[1] / c[3] * sy_ + cy_, c[2] / c[3]};
}

void ZBuffer::add(const std::vector<WorldPoint> &polygon) {
  Face f;
  f.world = polygon;
  // Newell's sums give the plane's normal from all the edges; the plane passes through the first
  // vertex, fixing d.
  double nx = 0, ny = 0, nz = 0;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; i++) {
    const WorldPoint &u = polygon[i], &v = polygon[(i + 1) % n];
    nx += (u[1] - v[1]) * (u[2] + v[2]);
    ny += (u[2] - v[2]) * (u[0] + v[0]);
    nz += (u[0] - v[0]) * (u[1] + v[1]);
    const Pictured q = picture(u);
    f.screen.push_back({q.x, q.y});
  }
  f.nx = nx, f.ny = ny, f.nz = nz;
  f.d = nx * polygon[0][0] + ny * polygon[0][1] + nz * polygon[0][2];
  faces_.push_back(f);
}

// The eye's ray through the device point, met with the face's plane in world
// space, and the depth of the meeting point.
double ZBuffer::depthon(const Face &f, double x, double y) const {
  // Undo the scale and centre, then unproject the two ends of the view volume at that point; after
  // the divide by w, a and b are world points on the eye's ray, and t solves n . (a + t (b - a)) =
  // d.
  const double xn = (x - cx_) / sx_, yn = (y - cy_) / sy_;
  std::array<double, 4> a = times({xn, yn, -1.0, 1.0}, inverse_), b = times({xn, yn, 1.0, 1.0}, inverse_);
  for (int k = 0; k < 3; k++) a[k] /= a[3], b[k] /= b[3];
  const double na = f.nx * a[0] + f.ny * a[1] + f.nz * a[2];
  const double nd = f.nx * (b[0] - a[0]) + f.ny * (b[1] - a[1]) + f.nz * (b[2] - a[2]);
  // An infinite depth is never below any stored depth, so a face seen edge-on never takes a pixel.
  if (nd == 0.0) return std::numeric_limits<double>::infinity();  // seen edge-on
  const double t = (f.d - na) / nd;
  return picture({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])}).depth;
}

bool ZBuffer::inside(const Face &f, double x, double y) const {
  int w = 0;
  const std::size_t n = f.screen.size();
  for (std::size_t i = 0; i < n; i++) {
    const auto &a = f.screen[i], &b = f.screen[(i + 1) % n];
    const double side = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    // Nonzero winding: an edge crossing the row upward with the point on its left counts +1,
    // downward with the point on its right -1, each edge's lower end included and upper end
    // excluded.
    if (a[1] <= y && b[1] > y && side > 0) w++;
    if (a[1] > y && b[1] <= y && side < 0) w--;
  }
  return w != 0;
}

void ZBuffer::render() {
  depth_.assign(static_cast<std::size_t>(size_) * size_, std::numeric_limits<double>::infinity());
  front_.assign(depth_.size(), -1);
  edge_.assign(depth_.size(), 0);
  for (std::size_t i = 0; i < faces_.size(); i++) {
    const Face &f = faces_[i];
    double x0 = f.screen[0][0], x1 = x0, y0 = f.screen[0][1], y1 = y0;
    for (const auto &q : f.screen) x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]), y0 = std::min(y0, q[1]), y1 = std::max(y1, q[1]);
    // Only pixels whose centres might fall in the polygon's bounding box, clamped to the grid, are
    // tested.
    const int c0 = std::max(0, static_cast<int>(x0 / pixel_)), c1 = std::min(size_ - 1, static_cast<int>(x1 / pixel_));
    const int r0 = std::max(0, static_cast<int>(y0 / pixel_)), r1 = std::min(size_ - 1, static_cast<int>(y1 / pixel_));
    for (int r = r0; r <= r1; r++)
      for (int c = c0; c <= c1; c++) {
        const double x = (c + 0.5) * pixel_, y = (r + 0.5) * pixel_;
        if (!inside(f, x, y)) continue;
        const double d = depthon(f, x, y);
        const std::size_t k = static_cast<std::size_t>(r) * size_ + c;
        // Smaller depth is nearer; a strict comparison lets the earlier face keep a pixel of equal
        // depth.
        if (d < depth_[k]) depth_[k] = d, front_[k] = static_cast<int>(i);
      }
  }
  // Pixels an edge passes through that is not behind the polygon in front
  // there: a sliver thinner than a pixel may own no pixel of its own.
  for (std::size_t i = 0; i < faces_.size(); i++) {
    const Face &f = faces_[i];
    const std::size_t n = f.screen.size();
    for (std::size_t e = 0; e < n; e++) {
      const auto &a = f.screen[e], &b = f.screen[(e + 1) % n];
      // About four samples per pixel of edge length, at least one: an edge 10 units long at pixel
      // 1 takes 41 steps. Each sample also marks the eight neighbouring pixels.
      const int steps = 1 + static_cast<int>(4 * std::hypot(b[0] - a[0], b[1] - a[1]) / pixel_);
      for (int s = 0; s <= steps; s++) {
        const double x = a[0] + (b[0] - a[0]) * s / steps, y = a[1] + (b[1] - a[1]) * s / steps;
        const int c = static_cast<int>(std::floor(x / pixel_)), r = static_cast<int>(std::floor(y / pixel_));
        for (int dr = -1; dr <= 1; dr++)
          for (int dc = -1; dc <= 1; dc++) {
            const int rr = r + dr, cc = c + dc;
            if (rr < 0 || cc < 0 || rr >= size_ || cc >= size_) continue;
            const std::size_t k = static_cast<std::size_t>(rr) * size_ + cc;
            const double cx = (cc + 0.5) * pixel_, cy = (rr + 0.5) * pixel_;
            if (front_[k] == static_cast<int>(i) || front_[k] == -1 || depthon(f, cx, cy) < depth_[k]) edge_[k] = 1;
          }
      }
    }
  }
}

// band 2 checks a 5 x 5 square; a square reaching off the grid is unsure. An empty square with no
// edge returns -1.
int ZBuffer::frontat(double x, double y, int band) const {
  const int c = static_cast<int>(std::floor(x / pixel_)), r = static_cast<int>(std::floor(y / pixel_));
  if (c - band < 0 || r - band < 0 || c + band >= size_ || r + band >= size_) return -2;
  const int id = front_[static_cast<std::size_t>(r) * size_ + c];
  for (int dr = -band; dr <= band; dr++)
    for (int dc = -band; dc <= band; dc++) {
      const std::size_t k = static_cast<std::size_t>(r + dr) * size_ + (c + dc);
      if (front_[k] != id || edge_[k]) return -2;
    }
  return id;
}

// With the front face found, the point's own depth is compared with that face's plane depth at the
// same device point; within depthtol either way the point lies on the face and stays unsure.
ZBuffer::Seen ZBuffer::seen(const WorldPoint &p, int band, double depthtol) const {
  const Pictured q = picture(p);
  const int id = frontat(q.x, q.y, band);
  if (id == -2) return Seen::unsure;
  if (id == -1) return Seen::visible;
  const double d = depthon(faces_[static_cast<std::size_t>(id)], q.x, q.y);
  if (q.depth < d - depthtol) return Seen::visible;
  if (q.depth > d + depthtol) return Seen::hidden;
  return Seen::unsure;
}

}  // namespace kaltotest
