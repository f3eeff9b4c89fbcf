// Exact clipping in big integers (GMP). A float clip coordinate is an integer
// multiple of 2^-149, the smallest float, so each is held as that integer;
// boundary values are sums of two of them, a crossing is an integer
// combination of two points, and homogeneous points may carry any positive
// common factor, which the division by w removes.
#include "transform/exactclip.h"

#include <gmp.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "transform/mapping.h"

namespace kalto {
namespace {

// Floats times 2^FLOATSHIFT are integers (below 2^277).
constexpr int FLOATSHIFT = 149;

class Big {
 public:
  Big() { mpz_init(v); }
  Big(const Big &o) { mpz_init_set(v, o.v); }
  Big &operator=(const Big &o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Big() { mpz_clear(v); }
  int sign() const { return mpz_sgn(v); }
  mpz_t v;
};

using Point = std::array<Big, 4>;

Point exactpoint(const Vector p) {
  Point e;
  // The scaled value is an integer of at most 24 significant bits: exact in
  // a double, and mpz_set_d takes it whole.
  for (int k = 0; k < 4; k++) mpz_set_d(e[k].v, std::ldexp(static_cast<double>(p[k]), FLOATSHIFT));
  return e;
}

// w + c for the even planes, w - c for the odd ones.
Big boundary(const Point &p, int plane) {
  Big b;
  if (plane % 2 == 0)
    mpz_add(b.v, p[3].v, p[plane / 2].v);
  else
    mpz_sub(b.v, p[3].v, p[plane / 2].v);
  return b;
}

// fp + gq, each coordinate.
Point combine(const Big &f, const Point &p, const Big &g, const Point &q) {
  Point r;
  for (int k = 0; k < 4; k++) {
    mpz_mul(r[k].v, f.v, p[k].v);
    mpz_addmul(r[k].v, g.v, q[k].v);
  }
  return r;
}

// The point where the edge p-q meets the plane on which p has the boundary
// value a and q the value b (of opposite signs): a q - b p, which is the
// crossing times a - b, negated when a - b is negative so that the factor
// stays positive.
Point crossing(const Point &p, const Big &a, const Point &q, const Big &b) {
  Big f, g;
  mpz_neg(f.v, b.v);
  g = a;
  if (mpz_cmp(a.v, b.v) < 0) {
    mpz_neg(f.v, f.v);
    mpz_neg(g.v, g.v);
  }
  return combine(f, p, g, q);
}

double quotient(const Big &n, const Big &d) {
  mpq_t q;
  mpq_init(q);
  mpz_set(mpq_numref(q), n.v);
  mpz_set(mpq_denref(q), d.v);
  mpq_canonicalize(q);
  const double r = mpq_get_d(q);
  mpq_clear(q);
  return r;
}

// False for a point without a device image (w not positive).
bool image(const Point &p, DevicePoint &d) {
  if (p[3].sign() <= 0) return false;
  d.x = quotient(p[0], p[3]) * devstate.vsx + devstate.vcx;
  d.y = quotient(p[1], p[3]) * devstate.vsy + devstate.vcy;
  return true;
}

// A parameter n / d along a segment, d > 0.
struct Fraction {
  Big n, d;
};

int compare(const Fraction &s, const Fraction &t) {
  Big l, r;
  mpz_mul(l.v, s.n.v, t.d.v);
  mpz_mul(r.v, t.n.v, s.d.v);
  return mpz_cmp(l.v, r.v);
}

// The point at parameter t of p0..p1, times t.d: p0 (d - n) + p1 n.
Point at(const Point &p0, const Point &p1, const Fraction &t) {
  Big rest;
  mpz_sub(rest.v, t.d.v, t.n.v);
  return combine(rest, p0, t.n, p1);
}

}  // namespace

int16_t devicex(const DevicePoint &e) { return devcoord(e.x + 0.5); }
int16_t devicey(const DevicePoint &e) { return devcoord(e.y + 0.5); }

bool nearexact(int16_t x, int16_t y, const DevicePoint &e) {
  return std::fabs(x - e.x) <= CROSSINGSLACK && std::fabs(y - e.y) <= CROSSINGSLACK;
}

bool exactsegment(const Vector p0, const Vector p1, bool startinside, DevicePoint &d0, DevicePoint &d1,
                  bool &endcut) {
  const Point e0 = exactpoint(p0), e1 = exactpoint(p1);
  Fraction tin, tout;
  mpz_set_ui(tin.n.v, 0);
  mpz_set_ui(tin.d.v, 1);
  mpz_set_ui(tout.n.v, 1);
  mpz_set_ui(tout.d.v, 1);
  for (int i = 0; i < NCLIPPLANES; i++) {
    const Big a = boundary(e0, i), b = boundary(e1, i);
    if (a.sign() >= 0 && b.sign() >= 0) continue;
    if (a.sign() < 0 && startinside) continue;
    if (a.sign() < 0 && b.sign() < 0) return false;
    // The crossing a / (a - b), written with a positive denominator.
    Fraction t;
    mpz_sub(t.d.v, a.v, b.v);
    t.n = a;
    if (t.d.sign() < 0) {
      mpz_neg(t.d.v, t.d.v);
      mpz_neg(t.n.v, t.n.v);
    }
    if (a.sign() < 0) {
      if (compare(t, tin) > 0) tin = t;
    } else if (compare(t, tout) < 0) {
      tout = t;
    }
  }
  if (compare(tout, tin) < 0) return false;
  endcut = mpz_cmp(tout.n.v, tout.d.v) != 0;
  return image(at(e0, e1, tin), d0) && image(at(e0, e1, tout), d1);
}

int exactpolygon(const Vector *v, int n, DevicePoint *out, int max) {
  std::vector<Point> poly;
  poly.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++) poly.push_back(exactpoint(v[i]));
  // Each plane in turn, in the order of the float clipper's stages: vertices
  // inside pass, and each edge that changes side gives its crossing, the
  // closing edge's last.
  for (int plane = 0; plane < NCLIPPLANES && !poly.empty(); plane++) {
    std::vector<Point> kept;
    std::vector<Big> value;
    value.reserve(poly.size());
    for (const Point &p : poly) value.push_back(boundary(p, plane));
    const std::size_t m = poly.size();
    for (std::size_t i = 0; i < m; i++) {
      if (i > 0 && value[i].sign() * value[i - 1].sign() < 0)
        kept.push_back(crossing(poly[i], value[i], poly[i - 1], value[i - 1]));
      if (value[i].sign() >= 0) kept.push_back(poly[i]);
    }
    if (value[m - 1].sign() * value[0].sign() < 0)
      kept.push_back(crossing(poly[0], value[0], poly[m - 1], value[m - 1]));
    poly.swap(kept);
  }
  int count = 0;
  for (const Point &p : poly)
    if (count < max && image(p, out[count])) count++;
  return count;
}

}  // namespace kalto
