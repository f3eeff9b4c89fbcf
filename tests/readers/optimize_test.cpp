// The stroke order: every stroke kept, in a shorter order than the greedy
// one; pens picked once each; lines that meet end to start joined.
#include <algorithm>
#include <random>
#include <vector>

#include "readers/optimize.h"
#include "tests/readers/recording.h"
#include "tests/support/testsupport.h"

using namespace kalto;
using kaltotest::RecordingSink;

namespace {

std::vector<StrokeEnds> randomstrokes(int n, unsigned seed, bool somefixed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> at(0, 10000), step(-200, 200);
  std::vector<StrokeEnds> s;
  for (int i = 0; i < n; i++) {
    const PlotPoint a{at(rng), at(rng)};
    const PlotPoint b{a.x + step(rng), a.y + step(rng)};
    // Every seventh a filled area: entered and left at one point.
    if (somefixed && i % 7 == 0)
      s.push_back({a, a, false});
    else
      s.push_back({a, b, true});
  }
  return s;
}

// Every stroke exactly once, and only reversible strokes reversed.
void expectpermutation(const std::vector<StrokeEnds> &s, const std::vector<StrokeStep> &order) {
  ASSERT_EQ(order.size(), s.size());
  std::vector<int> seen(s.size(), 0);
  for (const StrokeStep &k : order) {
    ASSERT_LT(k.stroke, s.size());
    seen[k.stroke]++;
    if (!s[k.stroke].reversible) {
      EXPECT_FALSE(k.reversed);
    }
  }
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c == 1; }));
}

TEST(StrokeOrder, KeepsEveryStrokeAndTravelsLessThanGreedyAndInputOrder) {
  for (const bool somefixed : {false, true}) {
    const std::vector<StrokeEnds> s = randomstrokes(3000, 7, somefixed);
    std::vector<StrokeStep> input;
    for (std::size_t i = 0; i < s.size(); i++) input.push_back({i, false});
    const std::vector<StrokeStep> greedy = greedyorder(s, {0, 0});
    const std::vector<StrokeStep> best = orderstrokes(s, {0, 0});
    expectpermutation(s, greedy);
    expectpermutation(s, best);
    const double tin = travel(s, input, {0, 0}), tg = travel(s, greedy, {0, 0}), tb = travel(s, best, {0, 0});
    EXPECT_LT(tg, tin * 0.1) << somefixed;
    EXPECT_LT(tb, tg * 0.9) << somefixed;
  }
}

TEST(StrokeOrder, IsNeverLongerThanGreedyWithLabels) {
  // A label cannot be reversed and leaves from its far end, which the 2-opt
  // pass takes as its start: the order found must still not be worse.
  std::vector<StrokeEnds> s = randomstrokes(2000, 11, false);
  for (std::size_t i = 0; i < s.size(); i += 3) s[i].reversible = false;
  std::vector<StrokeStep> best = orderstrokes(s, {0, 0});
  expectpermutation(s, best);
  EXPECT_LE(travel(s, best, {0, 0}), travel(s, greedyorder(s, {0, 0}), {0, 0}));
}

TEST(StrokeOrder, DrawsStrokesBackwardsWhereThatIsShorter) {
  // Along a line: the nearest end of each is taken first.
  const std::vector<StrokeEnds> s = {
      {{20, 0}, {30, 0}, true}, {{5, 0}, {0, 0}, true}, {{15, 0}, {10, 0}, true}, {{40, 0}, {35, 0}, false}};
  const std::vector<StrokeStep> order = orderstrokes(s, {0, 0});
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].stroke, 1u);
  EXPECT_TRUE(order[0].reversed);
  EXPECT_EQ(order[1].stroke, 2u);
  EXPECT_TRUE(order[1].reversed);
  EXPECT_EQ(order[2].stroke, 0u);
  EXPECT_FALSE(order[2].reversed);
  EXPECT_EQ(order[3].stroke, 3u);
  EXPECT_DOUBLE_EQ(travel(s, order, {0, 0}), 5 + 5 + 10);
}

TEST(StrokeOrder, TwoOptMendsWhatGreedyCannot) {
  // Greedy walks right along the bottom row and must come back for the top;
  // the better order goes along the bottom and back along the top.
  std::vector<StrokeEnds> s;
  for (int i = 0; i < 50; i++) s.push_back({{i * 10.0, 0}, {i * 10.0 + 1, 0}, true});
  for (int i = 0; i < 50; i++) s.push_back({{i * 10.0, 12}, {i * 10.0 + 1, 12}, true});
  const double tg = travel(s, greedyorder(s, {0, 0}), {0, 0});
  const double tb = travel(s, orderstrokes(s, {0, 0}), {0, 0});
  EXPECT_LE(tb, tg);
  EXPECT_NEAR(tb, 98 * 9 + 12, 1e-9);
}

TEST(StrokeCollector, PicksEachPenOnceInOrderOfFirstUseAndJoinsLinesThatMeet) {
  StrokeCollector c;
  c.pen(2);
  c.move({0, 0});
  c.draw({100, 0});
  c.pen(1);
  c.move({500, 500});
  c.draw({600, 500});
  c.pen(2);
  c.move({100, 0});  // starts where pen 2's first line ended
  c.draw({100, 100});
  c.pen(1);
  c.label({{700, 500}, {760, 500}, "ab", 30, 40, false});
  // A new pen in the middle of a line: the rest is a line of its own (pen
  // 3's is nearer the label by its end, so it is drawn backwards).
  c.pen(3);
  c.move({0, 900});
  c.draw({50, 900});
  c.pen(4);
  c.draw({100, 900});
  c.optimise();
  RecordingSink out;
  c.replay(out);
  EXPECT_EQ(out.events, (std::vector<std::string>{"pen 2", "move 0 0", "draw 100 0", "draw 100 100", "pen 1", "move 500 500",
                                                  "draw 600 500", "move 700 500", "label 'ab' 700 500", "pen 3",
                                                  "move 50 900", "draw 0 900", "pen 4", "move 50 900", "draw 100 900"}));
}

}  // namespace
