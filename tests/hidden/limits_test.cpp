// The limits: a million segments in one scene with memory that grows in
// proportion, and fills whose visible part needs cutting into many pieces.
#include <cmath>

#include "hidden/scene.h"
#include "polygons/polygon.h"
#include "tests/hidden/hiddentest.h"

namespace kaltotest {
namespace {

constexpr int MILLION = 1000000;

// A million short segments scattered at depth 0.5 behind a square at depth 0
// over the middle (device 300..700): none of them shows inside it, and the
// scene holds no more than twice the segments' own bytes.
TEST_F(HiddenTest, AMillionSegmentsInLinearMemory) {
  hiddenlines(1);
  drawpolygon({{-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {0.4f, 0.4f, 0}, {-0.4f, 0.4f, 0}});
  color(2);
  uint32_t seed = 1;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>(seed) / 2147483648.0 * 0.95;
  };
  std::size_t at100k = 0;
  for (int i = 0; i < MILLION; i++) {
    const double x = next(), y = next();
    move(x, y, 0.5);
    draw(x + 0.01, y + 0.005, 0.5);
    if (i + 1 == MILLION / 10) at100k = kalto::scenebytes();
  }
  const std::size_t atmillion = kalto::scenebytes();
  EXPECT_LE(atmillion, 2 * MILLION * sizeof(kalto::SceneSegment) + 4096);
  EXPECT_LE(atmillion, 20 * at100k);
  hiddenlines(0);
  EXPECT_EQ(kalto::scenebytes(), 0u);  // given back at the scene's end
  std::size_t outside = 0;
  for (const Stroke &s : ofcolor(2)) {
    for (const auto &[x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
      EXPECT_FALSE(x > 301 && x < 699 && y > 301 && y < 699) << s;
    outside++;
  }
  // The square covers 0.8^2 / 1.9^2 of where the segments lie.
  EXPECT_GT(outside, MILLION * 0.75);
}

// A square filled behind 400 small triangles: its visible part has 400 holes,
// which a device fill cannot take. It comes as pieces without holes, within
// the fill's vertex limit, that cover exactly the square less the triangles.
TEST_F(HiddenTest, AFillWithManyHolesComesInPieces) {
  fillmode(1);
  hiddenlines(1);
  color(2);
  drawpolygon({{-0.9f, -0.9f, 0.5f}, {0.9f, -0.9f, 0.5f}, {0.9f, 0.9f, 0.5f}, {-0.9f, 0.9f, 0.5f}});
  color(3);
  for (int i = 0; i < 20; i++)
    for (int k = 0; k < 20; k++) {
      const float x = -0.85f + 0.085f * i, y = -0.85f + 0.085f * k;
      drawpolygon({{x, y, 0}, {x + 0.04f, y, 0}, {x, y + 0.04f, 0}});
    }
  hiddenlines(0);
  const std::vector<FillCall> back = fillsof(2);
  EXPECT_GT(back.size(), 20u);
  double shown = 0;
  for (const FillCall &f : back) {
    EXPECT_LE(f.points.size(), static_cast<std::size_t>(kalto::MAXDEVVERTS));
    shown += area(f);
  }
  // Each triangle is 20 x 20 units; device rounding moves each edge by half a unit.
  EXPECT_NEAR(shown, 900.0 * 900 - 400 * 200.0, 400 * 30.0);
}

}  // namespace
}  // namespace kaltotest
