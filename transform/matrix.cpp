// The matrix stack and 4x4 arithmetic. Products are formed in double and each
// element is rounded to float when stored.
#include <cstring>

#include "core/devstate.h"

using namespace kalto;

namespace {

// The stack exists from the first device start on.
void needstack(const char *message) {
  if (devstate.mtop == nullptr) vfail(message);
}
}  // namespace

void identmatrix(Matrix m) {
  std::memset(m, 0, sizeof(Matrix));
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
}

void copymatrix(Matrix dst, const Matrix src) { std::memcpy(dst, src, sizeof(Matrix)); }

void copytranspose(Matrix dst, const Matrix src) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) dst[i][j] = src[j][i];
}

void copyvector(Vector dst, const Vector src) { std::memcpy(dst, src, sizeof(Vector)); }

void mult4x4(Matrix res, const Matrix a, const Matrix b) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      res[i][j] = static_cast<float>(static_cast<double>(a[i][0]) * b[0][j] +
                                     static_cast<double>(a[i][1]) * b[1][j] +
                                     static_cast<double>(a[i][2]) * b[2][j] +
                                     static_cast<double>(a[i][3]) * b[3][j]);
}

namespace {
// Two doubles side by side: each lane forms its element's sum in the same
// order as the scalar formula, so the result is identical, in half the steps.
using DoublePair = double __attribute__((vector_size(16)));
inline DoublePair widen(const float *f) { return DoublePair{f[0], f[1]}; }
}  // namespace

void multvector(Vector res, const Vector v, const Matrix m) {
  const DoublePair x = {v[0], v[0]}, y = {v[1], v[1]}, z = {v[2], v[2]}, w = {v[3], v[3]};
  const DoublePair lo = x * widen(&m[0][0]) + y * widen(&m[1][0]) + z * widen(&m[2][0]) + w * widen(&m[3][0]);
  const DoublePair hi = x * widen(&m[0][2]) + y * widen(&m[1][2]) + z * widen(&m[2][2]) + w * widen(&m[3][2]);
  res[0] = static_cast<float>(lo[0]);
  res[1] = static_cast<float>(lo[1]);
  res[2] = static_cast<float>(hi[0]);
  res[3] = static_cast<float>(hi[1]);
}

void multcolvector(Vector res, const Vector v, const Matrix m) {
  for (int r = 0; r < 4; r++)
    res[r] = static_cast<float>(static_cast<double>(m[r][0]) * v[0] + static_cast<double>(m[r][1]) * v[1] +
                                static_cast<double>(m[r][2]) * v[2] + static_cast<double>(m[r][3]) * v[3]);
}

void loadmatrix(const Matrix m) {
  checkinit("loadmatrix: kalto not initialised");
  copymatrix(devstate.mtop->mat, m);
  copymatrix(devstate.mtop->loadedmat, m);
  devstate.cpdevvalid = 0;
}

void multmatrix(const Matrix m) {
  // Fails through loadmatrix when no device is started; the stack itself is
  // only missing before the first start.
  needstack("loadmatrix: kalto not initialised");
  Matrix t;
  mult4x4(t, m, devstate.mtop->mat);
  loadmatrix(t);
}

void pushmatrix(void) {
  needstack("pushmatrix: kalto not initialised");
  MatrixNode *n = devstate.mfree;
  if (n != nullptr)
    devstate.mfree = n->below;
  else
    n = static_cast<MatrixNode *>(vallocate(sizeof(MatrixNode)));
  copymatrix(n->mat, devstate.mtop->mat);
  copymatrix(n->loadedmat, devstate.mtop->loadedmat);
  n->below = devstate.mtop;
  devstate.mtop = n;
}

void popmatrix(void) {
  needstack("popmatrix: kalto not initialised");
  MatrixNode *top = devstate.mtop;
  if (top->below == nullptr) vfail("popmatrix: matrix stack empty");
  devstate.mtop = top->below;
  top->below = devstate.mfree;
  devstate.mfree = top;
  devstate.cpdevvalid = 0;
}

void getmatrix(Matrix dst) {
  needstack("getmatrix: kalto not initialised");
  copymatrix(dst, devstate.mtop->mat);
}
