// Rectangles, lines, filled polygons and copies on 32-bit surfaces.
#include "raster/raster.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kalto::raster {

bool makesurface(Surface &s, int width, int height) {
  if (width < 1 || height < 1 || width > MAXSIDE || height > MAXSIDE)
    return false;
  try {
    std::vector<uint32_t> px(size_t(width) * size_t(height), 0);
    s.pixels.swap(px);
  } catch (const std::bad_alloc &) {
    return false;
  }
  s.width = width;
  s.height = height;
  return true;
}

Rect intersect(const Rect &a, const Rect &b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (isempty(r)) r = Rect{0, 0, 0, 0};
  return r;
}

Rect unite(const Rect &a, const Rect &b) {
  if (isempty(a)) return b;
  if (isempty(b)) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

namespace {

// The clip rectangle in logical coordinates, limited to the surface.
Rect logicalclip(const Target &t) {
  if (!t.surface) return Rect{0, 0, 0, 0};
  Rect c = intersect(t.clip, Rect{0, 0, t.surface->width, t.surface->height});
  return Rect{c.left - t.ox, c.top - t.oy, c.right - t.ox, c.bottom - t.oy};
}

// Offsets of steps i0, i0 + 1, ... of n along a side of length d (|d| <= n),
// each rounded to the nearest pixel with halves going towards the line's end:
// floor((2i|d| + n) / 2n), with the sign of d. Stepped rather than divided:
// each step adds 2|d| to the numerator, and since |d| <= n the quotient grows
// by at most one.
class StepCounter {
 public:
  StepCounter(long long i0, long long d, long long n)
      : add_(2 * (d < 0 ? -d : d)), twon_(2 * n), negative_(d < 0) {
    // The first numerator can exceed 64 bits for huge coordinates.
    const __int128 num = static_cast<__int128>(i0) * add_ + n;
    quotient_ = static_cast<long long>(num / twon_);
    remainder_ = static_cast<long long>(num % twon_);
  }
  long long offset() const { return negative_ ? -quotient_ : quotient_; }
  void step() {
    remainder_ += add_;
    if (remainder_ >= twon_) {
      remainder_ -= twon_;
      quotient_++;
    }
  }

 private:
  long long add_, twon_;
  bool negative_;
  long long quotient_ = 0, remainder_ = 0;
};

}  // namespace

void fill(const Target &t, const Rect &r, uint32_t px) {
  Rect c = intersect(r, logicalclip(t));
  for (int y = c.top; y < c.bottom; y++) {
    uint32_t *row = &t.surface->pixels[size_t(y + t.oy) * t.surface->width];
    std::fill(row + c.left + t.ox, row + c.right + t.ox, px);
  }
}

void line(const Target &t, int x0, int y0, int x1, int y1, uint32_t px) {
  Rect c = logicalclip(t);
  if (isempty(c)) return;
  long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  long long n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  if (n == 0) return;  // the end pixel is never drawn, so nothing is
  // Steps whose coordinate on the major axis lies inside the clip: the only
  // ones that can plot, found without walking the rest.
  bool xmajor = (dx < 0 ? -dx : dx) == n;
  long long start = xmajor ? x0 : y0, dir = xmajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  long long lo = xmajor ? c.left : c.top, hi = (xmajor ? c.right : c.bottom) - 1;
  long long i0, i1;
  if (dir > 0) {
    i0 = lo - start;
    i1 = hi - start;
  } else {
    i0 = start - hi;
    i1 = start - lo;
  }
  i0 = std::max(i0, 0LL);
  i1 = std::min(i1, n - 1);
  if (i0 > i1) return;
  // Along the major axis the offset of step i is i itself; only the minor
  // axis needs the rounding, and only it can leave the clip.
  StepCounter minor(i0, xmajor ? dy : dx, n);
  const long long minorlo = xmajor ? c.top : c.left, minorhi = xmajor ? c.bottom : c.right;
  const long long minorstart = xmajor ? y0 : x0;
  const size_t width = size_t(t.surface->width);
  uint32_t *pixels = t.surface->pixels.data();
  for (long long i = i0; i <= i1; i++, minor.step()) {
    const long long m = minorstart + minor.offset();
    if (m < minorlo || m >= minorhi) continue;
    const long long major = start + dir * i;
    const long long x = xmajor ? major : m, y = xmajor ? m : major;
    pixels[size_t(y + t.oy) * width + size_t(x + t.ox)] = px;
  }
}

void outline(const Target &t, const Point *p, int n, uint32_t px) {
  for (int i = 0; i < n; i++) {
    const Point &a = p[i], &b = p[(i + 1) % n];
    line(t, a.x, a.y, b.x, b.y, px);
  }
}

bool polygon(const Target &t, const Point *p, int n, FillRule rule, uint32_t px) {
  Rect c = logicalclip(t);
  if (n < 3 || isempty(c)) return true;
  struct Crossing {
    long long x;  // first pixel column at or right of the edge
    int dir;
  };
  std::vector<Crossing> xs;
  try {
    xs.reserve(size_t(n));
  } catch (const std::bad_alloc &) {
    return false;
  }
  long long ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < n; i++) {
    ymin = std::min<long long>(ymin, p[i].y);
    ymax = std::max<long long>(ymax, p[i].y);
  }
  long long top = std::max<long long>(ymin, c.top), bottom = std::min<long long>(ymax, c.bottom);
  for (long long y = top; y < bottom; y++) {
    xs.clear();
    for (int i = 0; i < n; i++) {
      const Point &a = p[i], &b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      // Rows are sampled at their top edge; an edge covers the rows from its
      // upper end up to, not including, its lower end.
      long long ya = a.y, yb = b.y;
      if (y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
      // The products of two int spans need more than 64 bits.
      __int128 den = yb - ya, num = static_cast<__int128>(a.x) * den + static_cast<__int128>(y - ya) * ((long long)b.x - a.x);
      if (den < 0) {
        den = -den;
        num = -num;
      }
      __int128 first = num / den;  // rounded up below: the crossing's first pixel column
      if (num % den != 0 && num > 0) first++;
      xs.push_back(Crossing{static_cast<long long>(first), b.y > a.y ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing &l, const Crossing &r) { return l.x < r.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < xs.size(); k++) {
      wind += xs[k].dir;
      bool inside = rule == FillRule::winding ? wind != 0 : (wind & 1) != 0;
      if (!inside) continue;
      long long l = std::max<long long>(xs[k].x, c.left), r = std::min<long long>(xs[k + 1].x, c.right);
      if (l >= r) continue;
      uint32_t *row = &t.surface->pixels[size_t(y + t.oy) * t.surface->width];
      std::fill(row + l + t.ox, row + r + t.ox, px);
    }
  }
  return true;
}

void copy(const Target &dest, int x, int y, int w, int h, const Surface &src, int sx, int sy) {
  if (w <= 0 || h <= 0) return;
  Rect c = logicalclip(dest);
  // Destination rectangle, cut to the clip and to what the source holds.
  long long l = std::max<long long>({(long long)x, c.left, (long long)x - sx});
  long long tp = std::max<long long>({(long long)y, c.top, (long long)y - sy});
  long long r = std::min<long long>({(long long)x + w, c.right, (long long)x - sx + src.width});
  long long b = std::min<long long>({(long long)y + h, c.bottom, (long long)y - sy + src.height});
  if (l >= r || tp >= b) return;
  const Surface *from = &src;
  Surface copy;
  if (&src == dest.surface) {  // overlapping copy within one bitmap
    copy = src;
    from = &copy;
  }
  for (long long row = tp; row < b; row++) {
    const uint32_t *s = &from->pixels[size_t(row - y + sy) * from->width + size_t(l - x + sx)];
    uint32_t *d = &dest.surface->pixels[size_t(row + dest.oy) * dest.surface->width + size_t(l + dest.ox)];
    std::memcpy(d, s, size_t(r - l) * sizeof(uint32_t));
  }
}

}  // namespace kalto::raster
