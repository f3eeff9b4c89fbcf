// Modelling transforms: translate and rotate pre-multiply the current matrix
// in place. Only mat changes: loadedmat and the carried-over start of a
// connected line stay as they were.
#include <cmath>

#include "core/devstate.h"
#include "core/storedfloat.h"
#include "transform/angles.h"

using namespace kalto;

void translate(double x, double y, double z) {
  checkinit("translate: kalto not initialised");
  const double fx = storedfloat(x), fy = storedfloat(y), fz = storedfloat(z);
  Matrix &m = devstate.mtop->mat;
  // T x M only changes row 3: the translation goes through the axes of M.
  for (int c = 0; c < 4; c++) m[3][c] = static_cast<float>(m[0][c] * fx + m[1][c] * fy + m[2][c] * fz + m[3][c]);
}

namespace {
// R x M for a rotation in the plane of rows a and b of M, with R(a,a) =
// R(b,b) = c, R(a,b) = s and R(b,a) = -s: only rows a and b change.
void turnrows(Matrix &m, int a, int b, float c, float s) {
  for (int j = 0; j < 4; j++) {
    const double t = m[a][j];
    m[a][j] = static_cast<float>(c * t + static_cast<double>(s) * m[b][j]);
    m[b][j] = static_cast<float>(c * static_cast<double>(m[b][j]) - s * t);
  }
}
}  // namespace

void rotate(double angle, int axis) {
  checkinit("rotate: kalto not initialised");
  // R is a matrix of floats: cosine and sine are rounded before they enter
  // the products, so the result is R x M for R as it would be stored.
  const double a = storedfloat(angle) * DEGTORAD;
  const float c = static_cast<float>(std::cos(a));
  const float s = static_cast<float>(std::sin(a));
  Matrix &m = devstate.mtop->mat;
  // The axis is a character: like every integer argument it is kept in a
  // field of its own size, here 8 bits.
  switch (static_cast<char>(axis)) {
    case 'x':
    case 'X':
      turnrows(m, 1, 2, c, s);
      break;
    case 'y':
    case 'Y':
      // About y the plane runs from z to x: R(0,2) = -s, R(2,0) = s.
      turnrows(m, 0, 2, c, -s);
      break;
    case 'z':
    case 'Z':
      turnrows(m, 0, 1, c, s);
      break;
    default:
      vfail("rotate: illegal axis of rotation");
  }
}
