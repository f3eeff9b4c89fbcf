// Drawing into memory bitmaps, checked pixel by pixel against expectations
// worked out by hand: line pixels, polygon fills and outlines, rectangles,
// text cells, copies, and the rules of selecting and deleting objects.
#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/inspect.h"
#include "platform/platform.h"

namespace kalto {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A memory context holding a bitmap of w x h filled with one colour.
class Canvas : public ::testing::Test {
 protected:
  void make(int w, int h, COLORREF fill) {
    release();
    width = w;
    height = h;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    ASSERT_TRUE(dc && bitmap);
    old = SelectObject(dc, bitmap);
    ASSERT_TRUE(old);
    HBRUSH b = CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  void TearDown() override {
    release();
    for (HGDIOBJ o : owned) DeleteObject(o);
  }
  void release() {
    if (!dc) return;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    dc = nullptr;
  }
  COLORREF at(int x, int y) { return GetBitmapPixel(bitmap, x, y); }
  Pixels where(COLORREF c) {
    Pixels p;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (at(x, y) == c) p.insert({x, y});
    return p;
  }
  HPEN pen(COLORREF c) {
    HPEN p = CreatePen(PS_SOLID, 1, c);
    owned.push_back(p);
    return p;
  }
  HBRUSH brush(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    owned.push_back(b);
    return b;
  }
  int width = 0, height = 0;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  std::vector<HGDIOBJ> owned;
};

constexpr COLORREF BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0),
                   BLUE = RGB(0, 0, 255), GREEN = RGB(0, 255, 0);

struct LineCase {
  const char *name;
  POINT from, to;
  Pixels expected;  // worked out by hand: nearest pixel per step, halves towards the end
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class Lines : public Canvas, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, LineToDrawsEveryPixelButTheLast) {
  const LineCase &c = GetParam();
  make(40, 400, BLACK);
  SelectObject(dc, pen(RED));
  MoveTo(dc, c.from.x, c.from.y);
  ASSERT_TRUE(LineTo(dc, c.to.x, c.to.y));
  EXPECT_EQ(where(RED), c.expected);
  // The position moved to the end point.
  EXPECT_EQ(MoveTo(dc, 0, 0), DWORD(MAKELPARAM(c.to.x, c.to.y)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        // The window driver's example: device (10,10)-(20,5) with sizesy 399.
        LineCase{"shallow", {10, 389}, {20, 394},
                 {{10, 389}, {11, 390}, {12, 390}, {13, 391}, {14, 391}, {15, 392}, {16, 392},
                  {17, 393}, {18, 393}, {19, 394}}},
        LineCase{"horizontal", {0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        LineCase{"upwards", {3, 5}, {3, 1}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        LineCase{"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"steep", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"leftwards", {6, 2}, {0, 0}, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        LineCase{"point", {7, 7}, {7, 7}, {}},
        // Starts left of the bitmap: the visible steps begin at step 7 of 20.
        LineCase{"enteringfromtheleft", {-7, 0}, {13, 5},
                 {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 4},
                  {10, 4}, {11, 5}, {12, 5}}},
        LineCase{"clipped", {-1000000, 3}, {1000000, 3},
                 [] {
                   Pixels p;
                   for (int x = 0; x < 40; x++) p.insert({x, 3});
                   return p;
                 }()}),
    [](const ::testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

TEST_F(Canvas, JoinedLinesDrawTheCornerOnce) {
  make(10, 10, BLACK);
  SelectObject(dc, pen(RED));
  MoveTo(dc, 1, 1);
  LineTo(dc, 4, 1);
  LineTo(dc, 4, 4);
  EXPECT_EQ(where(RED), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
}

TEST_F(Canvas, FillRectLeavesOutTheRightAndBottomEdges) {
  make(8, 6, BLACK);
  RECT r{1, 1, 4, 3};
  EXPECT_EQ(FillRect(dc, &r, brush(BLUE)), 1);
  EXPECT_EQ(where(BLUE), (Pixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

// Edges spanning the whole int range: the crossings are computed without
// overflow, and the triangle below the diagonal is filled.
TEST_F(Canvas, APolygonWithCornersAtTheEndsOfTheIntRange) {
  make(100, 100, BLACK);
  SelectObject(dc, brush(BLUE));
  SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT p[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  ASSERT_TRUE(Polygon(dc, p, 3));
  EXPECT_EQ(at(10, 50), BLUE);
  EXPECT_EQ(at(50, 10), BLACK);
}

TEST_F(Canvas, APolygonIsFilledWithTheBrushAndOutlinedWithThePen) {
  make(10, 8, WHITE);
  const POINT square[] = {{2, 2}, {7, 2}, {7, 5}, {2, 5}};
  SelectObject(dc, brush(RED));  // the context's own pen: black
  ASSERT_TRUE(Polygon(dc, square, 4));
  Pixels outline, inside;
  for (int x = 2; x <= 7; x++) outline.insert({{x, 2}, {x, 5}});
  for (int y = 2; y <= 5; y++) outline.insert({{2, y}, {7, y}});
  for (int x = 3; x <= 6; x++)
    for (int y = 3; y <= 4; y++) inside.insert({x, y});
  EXPECT_EQ(where(BLACK), outline);
  EXPECT_EQ(where(RED), inside);
}

TEST_F(Canvas, WithoutAPenTheFillStopsBeforeTheRightAndBottomEdges) {
  make(10, 8, WHITE);
  const POINT square[] = {{2, 2}, {7, 2}, {7, 5}, {2, 5}};
  SelectObject(dc, brush(RED));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, square, 4);
  Pixels fill;
  for (int x = 2; x < 7; x++)
    for (int y = 2; y < 5; y++) fill.insert({x, y});
  EXPECT_EQ(where(RED), fill);
}

TEST_F(Canvas, ASlopedEdgeTakesThePixelsWhoseCornerIsInside) {
  make(6, 6, WHITE);
  const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  SelectObject(dc, brush(GREEN));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, triangle, 3);
  Pixels fill;
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4 - y; x++) fill.insert({x, y});
  EXPECT_EQ(where(GREEN), fill);
}

TEST_F(Canvas, TheFillModeDecidesAreasCoveredTwice) {
  // The same square twice round: winding number 2 inside.
  const POINT twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  make(6, 6, WHITE);
  SelectObject(dc, brush(BLUE));
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  Polygon(dc, twice, 8);
  EXPECT_TRUE(where(BLUE).empty());
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  EXPECT_EQ(GetPolyFillMode(dc), WINDING);
  Polygon(dc, twice, 8);
  EXPECT_EQ(where(BLUE).size(), 16u);
}

TEST_F(Canvas, TransparentTextSetsOnlyGlyphPixelsInTheTextColour) {
  make(60, 40, BLACK);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RED);
  ASSERT_TRUE(TextOut(dc, 10, 5, "I", 1));
  Pixels ink = where(RED);
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.size() + where(BLACK).size(), size_t(60 * 40));  // nothing else changed
  int top = 1000, bottom = -1, left = 1000;
  for (auto [x, y] : ink) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, x);
  }
  // A capital stands on the baseline, tmAscent rows below the cell's top,
  // and reaches up into the cell.
  EXPECT_EQ(bottom, 5 + tm.tmAscent - 1);
  EXPECT_GE(top, 5);
  EXPECT_GE(left, 10);
  EXPECT_LT(left, 10 + tm.tmMaxCharWidth);
  // The same letter again one advance on: the same pixels, shifted.
  make(60, 40, BLACK);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RED);
  TextOut(dc, 10, 5, "II", 2);
  Pixels two = where(RED);
  int shift = 0;
  for (auto [x, y] : two) shift = std::max(shift, x - left);
  shift -= (std::max_element(ink.begin(), ink.end())->first - left);
  Pixels second;
  for (auto [x, y] : ink) second.insert({x + shift, y});
  Pixels both = ink;
  both.insert(second.begin(), second.end());
  EXPECT_EQ(two, both);
}

TEST_F(Canvas, OpaqueTextFillsItsCellWithTheBackground) {
  make(80, 40, GREEN);
  SetBkColor(dc, BLUE);
  SetTextColor(dc, RED);
  TextOut(dc, 7, 9, "Kx", 2);  // the default mode is OPAQUE
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int l = 1000, t = 1000, r = -1, b = -1;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      COLORREF c = at(x, y);
      if (c == GREEN) continue;
      ASSERT_TRUE(c == BLUE || c == RED) << x << "," << y;
      l = std::min(l, x);
      t = std::min(t, y);
      r = std::max(r, x);
      b = std::max(b, y);
    }
  EXPECT_EQ(l, 7);
  EXPECT_EQ(t, 9);
  EXPECT_EQ(b - t + 1, tm.tmHeight);
  for (int y = t; y <= b; y++)
    for (int x = l; x <= r; x++) ASSERT_NE(at(x, y), GREEN) << x << "," << y;
}

TEST_F(Canvas, BitBltCopiesOnlyWhatBothBitmapsHold) {
  make(10, 10, BLACK);
  HDC src = CreateCompatibleDC(dc);
  HBITMAP sb = CreateCompatibleBitmap(src, 4, 4);
  HGDIOBJ sold = SelectObject(src, sb);
  RECT all{0, 0, 4, 4};
  FillRect(src, &all, brush(RED));
  // Source rectangle (2,2)-(6,6) runs past the 4 x 4 source: only its
  // (2,2)-(4,4) part exists, landing at (8,8)-(10,10).
  EXPECT_FALSE(BitBlt(dc, 8, 8, 4, 4, src, 2, 2, 0));  // only SRCCOPY
  ASSERT_TRUE(BitBlt(dc, 8, 8, 4, 4, src, 2, 2, SRCCOPY));
  EXPECT_EQ(where(RED), (Pixels{{8, 8}, {9, 8}, {8, 9}, {9, 9}}));
  SelectObject(src, sold);
  DeleteObject(sb);
  DeleteDC(src);
}

TEST_F(Canvas, ObjectsFollowTheSelectionRules) {
  make(4, 4, BLACK);
  HDC other = CreateCompatibleDC(dc);
  // A bitmap lives in one context at a time.
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  // Selecting returns the previous object of that kind.
  HPEN p = pen(RED);
  HGDIOBJ first = SelectObject(dc, p);
  EXPECT_EQ(first, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, first), p);
  // Selected objects are not deleted; stock objects never are.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(GetStockObject(BLACK_BRUSH));
  HBRUSH b = CreateSolidBrush(RED);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));  // stale
  EXPECT_EQ(SelectObject(dc, b), nullptr);
  // A context handle is not an object.
  EXPECT_FALSE(DeleteObject(other));
  DeleteDC(other);
  EXPECT_FALSE(DeleteDC(other));
}

TEST_F(Canvas, BitmapSizesOutOfRangeAreHandledWithoutFailingLoudly) {
  make(1, 1, BLACK);
  HBITMAP tiny = CreateCompatibleBitmap(dc, 0, 0);
  ASSERT_TRUE(tiny);
  EXPECT_NE(GetBitmapPixel(tiny, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetBitmapPixel(tiny, 1, 0), CLR_INVALID);
  EXPECT_EQ(CreateCompatibleBitmap(dc, MAXSURFACESIDE + 1, 10), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, 10), nullptr);
  DeleteObject(tiny);
}

}  // namespace
}  // namespace kalto
