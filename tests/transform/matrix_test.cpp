// The matrix stack and 4x4 arithmetic.
#include <cstring>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

bool same(const Matrix a, const Matrix b) { return std::memcmp(a, b, sizeof(Matrix)) == 0; }

class MatrixStack : public PlotterTest {
 protected:
  void SetUp() override {
    PlotterTest::SetUp();
    start("hpgla4");
  }
};

const Matrix A = {{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 0, 0, 1}};
const Matrix B = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}};

TEST_F(MatrixStack, MultmatrixPremultipliesSoTheLastActsFirst) {
  multmatrix(A);
  multmatrix(B);
  Matrix expected, tmp, ident, got;
  identmatrix(ident);
  mult4x4(tmp, A, ident);
  mult4x4(expected, B, tmp);
  getmatrix(got);
  EXPECT_TRUE(same(got, expected));
  EXPECT_TRUE(same(matrixtop()->loadedmat, expected));
  // A point goes through B first: (1,0,0) -> B (0,1,5) -> A (0,1,5) + (3,0,0) + row 1 of A.
  const Vector p = {1, 0, 0, 1};
  Vector q;
  multvector(q, p, got);
  EXPECT_EQ(q[0], 3.0f);
  EXPECT_EQ(q[1], 1.0f);
  EXPECT_EQ(q[2], 5.0f);
  EXPECT_EQ(q[3], 1.0f);
}

TEST_F(MatrixStack, MultmatrixWithIdentitySyncsLoadedmatAndDropsTheValidStart) {
  loadmatrix(A);
  matrixtop()->mat[3][0] = 9;  // as a translate would: mat differs from loadedmat
  position().onpen = 1;
  Matrix ident, before;
  identmatrix(ident);
  getmatrix(before);
  multmatrix(ident);
  Matrix after;
  getmatrix(after);
  EXPECT_TRUE(same(after, before));
  EXPECT_TRUE(same(matrixtop()->loadedmat, before));
  EXPECT_EQ(position().onpen, 0);
}

TEST_F(MatrixStack, PushPopRestoresBothMatricesAndReusesTheNode) {
  loadmatrix(A);
  matrixtop()->mat[3][1] = 4;
  Matrix mat, loaded;
  getmatrix(mat);
  copymatrix(loaded, matrixtop()->loadedmat);
  pushmatrix();
  kalto::MatrixNode *level = matrixtop();
  EXPECT_TRUE(same(level->mat, mat));
  EXPECT_TRUE(same(level->loadedmat, loaded));
  loadmatrix(B);
  position().onpen = 1;
  pushmatrix();  // pushing keeps the valid start
  EXPECT_EQ(position().onpen, 1);
  popmatrix();
  EXPECT_EQ(position().onpen, 0);
  popmatrix();
  EXPECT_TRUE(same(matrixtop()->mat, mat));
  EXPECT_TRUE(same(matrixtop()->loadedmat, loaded));
  pushmatrix();
  pushmatrix();
  EXPECT_EQ(matrixtop()->below, level);  // the same two nodes again, most recent first
  popmatrix();
  popmatrix();
}

TEST(MatrixArithmetic, ProductsAreFormedInDoubleAndRoundedOnce) {
  // 1 + 2^-24 is not a float: summed in float the small terms vanish one by
  // one, summed in double they add up before the rounding.
  const float tiny = 1.0f / (1 << 24);
  const Matrix a = {{1, tiny, tiny, tiny}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const Matrix b = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}};
  Matrix r;
  mult4x4(r, a, b);
  EXPECT_EQ(r[0][0], static_cast<float>(1.0 + 3.0 * tiny));
  EXPECT_NE(r[0][0], 1.0f);
  const Vector v = {1, tiny, tiny, tiny};
  Vector out;
  multvector(out, v, b);
  EXPECT_EQ(out[0], r[0][0]);
}

TEST(MatrixArithmetic, VectorProductsAndCopies) {
  const Matrix t = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 3, 4, 1}};
  const Vector p = {1, 2, 3, 1};
  Vector r;
  multvector(r, p, t);
  EXPECT_EQ(r[0], 3.0f);
  EXPECT_EQ(r[1], 5.0f);
  EXPECT_EQ(r[2], 7.0f);
  EXPECT_EQ(r[3], 1.0f);
  Matrix tt;
  copytranspose(tt, t);
  EXPECT_EQ(tt[0][3], 2.0f);
  EXPECT_EQ(tt[2][3], 4.0f);
  const Vector c = {1, 2, 3, 1};
  multcolvector(r, c, tt);  // the transpose by a column vector: the same translation
  EXPECT_EQ(r[0], 3.0f);
  EXPECT_EQ(r[2], 7.0f);
  Vector copy;
  copyvector(copy, r);
  EXPECT_EQ(std::memcmp(copy, r, sizeof r), 0);
}

}  // namespace
