// Projections, which replace the current matrix, and the viewing
// transformations lookat and polarview, which pre-multiply it. Arguments are
// rounded to float on entry; matrix elements are computed in double from
// them and rounded once when stored.
#include <cmath>

#include "core/devstate.h"
#include "core/storedfloat.h"
#include "transform/angles.h"

using namespace kalto;

void perspective(double fov, double aspect, double near, double far) {
  checkinit("perspective: kalto not initialised");
  const double v = storedfloat(fov), a = storedfloat(aspect);
  const double n = storedfloat(near), f = storedfloat(far);
  if (a == 0.0) vfail("perspective: can't have zero aspect ratio!");
  if (f - n == 0.0) vfail("perspective: near clipping plane same as far one.");
  // 0 degrees gives an infinite cotangent and 180 a zero one that collapses
  // the picture onto its centre; every other angle is accepted.
  if (v == 0.0 || v == 180.0) vfail("perspective: bad field of view passed.");

  const double t = v * DEGTORAD / 2.0;
  const double cot = std::cos(t) / std::sin(t);
  Matrix m;
  identmatrix(m);
  m[0][0] = static_cast<float>(cot / a);
  m[1][1] = static_cast<float>(cot);
  m[2][2] = static_cast<float>(-(f + n) / (f - n));
  m[2][3] = -1.0f;  // w = -z: the perspective divide by the distance in front of the eye
  m[3][2] = static_cast<float>(f * -2.0 * n / (f - n));
  m[3][3] = 0.0f;
  loadmatrix(m);
}

void window(double left, double right, double bottom, double top, double near, double far) {
  checkinit("window: kalto not initialised");
  const double l = storedfloat(left), r = storedfloat(right);
  const double b = storedfloat(bottom), t = storedfloat(top);
  const double n = storedfloat(near), f = storedfloat(far);
  if (r - l == 0.0) vfail("window: left clipping plane same as right one.");
  if (t - b == 0.0) vfail("window: bottom clipping plane same as top one.");
  if (f - n == 0.0) vfail("window: near clipping plane same as far one.");

  Matrix m;
  identmatrix(m);
  m[0][0] = static_cast<float>(n * 2.0 / (r - l));
  m[1][1] = static_cast<float>(n * 2.0 / (t - b));
  // An off-centre frustum shears x and y with the depth.
  m[2][0] = static_cast<float>((r + l) / (r - l));
  m[2][1] = static_cast<float>((t + b) / (t - b));
  m[2][2] = static_cast<float>(-(f + n) / (f - n));
  m[2][3] = -1.0f;
  m[3][2] = static_cast<float>(f * -2.0 * n / (f - n));
  m[3][3] = 0.0f;
  loadmatrix(m);
}

void ortho(double left, double right, double bottom, double top, double near, double far) {
  checkinit("ortho: kalto not initialised");
  const double l = storedfloat(left), r = storedfloat(right);
  const double b = storedfloat(bottom), t = storedfloat(top);
  const double n = storedfloat(near), f = storedfloat(far);
  if (r - l == 0.0) vfail("ortho: left clipping plane same as right one.");
  if (t - b == 0.0) vfail("ortho: bottom clipping plane same as top one.");
  if (f - n == 0.0) vfail("ortho: near clipping plane same as far one.");

  Matrix m;
  identmatrix(m);
  m[0][0] = static_cast<float>(2.0 / (r - l));
  m[1][1] = static_cast<float>(2.0 / (t - b));
  m[2][2] = static_cast<float>(-2.0 / (f - n));
  m[3][0] = static_cast<float>(-(r + l) / (r - l));
  m[3][1] = static_cast<float>(-(t + b) / (t - b));
  m[3][2] = static_cast<float>(-(f + n) / (f - n));
  loadmatrix(m);
}

void ortho2(double left, double right, double bottom, double top) {
  checkinit("ortho2: kalto not initialised");
  const double l = storedfloat(left), r = storedfloat(right);
  const double b = storedfloat(bottom), t = storedfloat(top);
  if (r - l == 0.0) vfail("ortho2: left clipping plane same as right one.");
  if (t - b == 0.0) vfail("ortho2: bottom clipping plane same as top one.");

  Matrix m;
  identmatrix(m);
  m[0][0] = static_cast<float>(2.0 / (r - l));
  m[1][1] = static_cast<float>(2.0 / (t - b));
  m[2][2] = -1.0f;
  m[3][0] = static_cast<float>(-(r + l) / (r - l));
  m[3][1] = static_cast<float>(-(t + b) / (t - b));
  loadmatrix(m);
}

void polarview(double dist, double azim, double inc, double twist) {
  checkinit("polarview: kalto not initialised");
  const float d = static_cast<float>(dist), a = static_cast<float>(azim);
  const float i = static_cast<float>(inc), t = static_cast<float>(twist);
  // Each call pre-multiplies, so a point is turned by -azim about z first,
  // then by -inc about x and -twist about z, and moved away last.
  translate(0.0, 0.0, -d);
  rotate(-t, 'z');
  rotate(-i, 'x');
  rotate(-a, 'z');
}

void up(double x, double y, double z) {
  devstate.upvec[0] = static_cast<float>(x);
  devstate.upvec[1] = static_cast<float>(y);
  devstate.upvec[2] = static_cast<float>(z);
  devstate.upvecset = 1;
}

namespace {

// Turns the line of sight from the eye v to the reference point p onto -z
// without rolling it: first about y into the yz plane, then about x. The
// rotations are pre-multiplied, so the one about y is given last. Works in
// float; an eye on the reference point adds no turn, and a line of sight
// along y only the turn about x.
void orientview(float vx, float vy, float vz, float px, float py, float pz) {
  const float dx = px - vx, dy = py - vy, dz = pz - vz;
  const float sxz = std::sqrt(dx * dx + dz * dz);
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  Matrix m;
  if (len != 0.0f) {
    identmatrix(m);
    m[1][1] = m[2][2] = sxz / len;
    m[1][2] = (vy - py) / len;
    m[2][1] = -(vy - py) / len;
    multmatrix(m);
  }
  if (sxz != 0.0f) {
    identmatrix(m);
    m[0][0] = m[2][2] = (vz - pz) / sxz;
    m[0][2] = -(px - vx) / sxz;
    m[2][0] = (px - vx) / sxz;
    multmatrix(m);
  }
}

// The same with the up vector: the eye-space axes are the unit direction d
// from the reference point to the eye (z), the part of the up vector
// perpendicular to it (y) and their cross product (x).
void orientviewup(float vx, float vy, float vz, float px, float py, float pz) {
  float d[3] = {vx - px, vy - py, vz - pz};
  float u[3] = {devstate.upvec[0], devstate.upvec[1], devstate.upvec[2]};
  const auto dot = [](const float *a, const float *b) {
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] + static_cast<double>(a[2]) * b[2];
  };
  const double dlen = std::sqrt(dot(d, d));
  if (dlen == 0.0) vfail("kalto: can't have eyepoint and reference point the same in lookat.\n");
  const double ulen = std::sqrt(dot(u, u));
  if (ulen == 0.0) vfail("kalto: invalid up vector in lookat.\n");
  for (int i = 0; i < 3; i++) {
    d[i] = static_cast<float>(d[i] / dlen);
    u[i] = static_cast<float>(u[i] / ulen);
  }
  // Written so that a NaN, which makes every comparison false, is refused too.
  const double k = dot(d, u);
  if (!(1.0 > std::fabs(k))) vfail("kalto: up vector and direction of view are the same.\n");

  const double s = std::sqrt(1.0 - k * k);
  float v[3];
  for (int i = 0; i < 3; i++) v[i] = static_cast<float>((u[i] - k * d[i]) / s);
  const double side[3] = {static_cast<double>(v[1]) * d[2] - static_cast<double>(v[2]) * d[1],
                          static_cast<double>(v[2]) * d[0] - static_cast<double>(v[0]) * d[2],
                          static_cast<double>(v[0]) * d[1] - static_cast<double>(v[1]) * d[0]};
  Matrix m;
  identmatrix(m);
  for (int r = 0; r < 3; r++) {
    m[r][0] = static_cast<float>(side[r]);
    m[r][1] = v[r];
    m[r][2] = d[r];
  }
  multmatrix(m);
}

}  // namespace

void lookat(double vx, double vy, double vz, double px, double py, double pz, double twist) {
  checkinit("lookat: kalto not initialised");
  const float ex = static_cast<float>(vx), ey = static_cast<float>(vy), ez = static_cast<float>(vz);
  const float rx = static_cast<float>(px), ry = static_cast<float>(py), rz = static_cast<float>(pz);
  // Pre-multiplied in reverse: a point is moved so that the eye is at the
  // origin, oriented, and twisted last.
  rotate(-static_cast<float>(twist), 'z');
  if (devstate.upvecset)
    orientviewup(ex, ey, ez, rx, ry, rz);
  else
    orientview(ex, ey, ez, rx, ry, rz);
  translate(-ex, -ey, -ez);
}
