// Shortening a drawing's pen-up travel: the strokes of each pen are put in a
// new order (a stroke may be drawn backwards) so that the pen travels less
// between them, starting from where the pen is.
#ifndef KALTO_READERS_OPTIMIZE_H
#define KALTO_READERS_OPTIMIZE_H

#include <cstddef>
#include <vector>

#include "readers/plotevents.h"

namespace kalto {

// What the order sees of a stroke: where it starts and ends, and whether it
// may be drawn from its end (filled areas and labels may not).
struct StrokeEnds {
  PlotPoint start, end;
  bool reversible;
};

struct StrokeStep {
  std::size_t stroke;
  bool reversed;
};

// Nearest neighbour first (each step takes the stroke with the closest free
// end, found in a spatial index: O(n log n) for scattered strokes), then
// 2-opt moves that reverse runs of the order while they shorten the travel,
// within a budget of work proportional to the number of strokes. Pure
// function of its input, so the same drawing always gives the same order.
std::vector<StrokeStep> orderstrokes(const std::vector<StrokeEnds> &strokes, PlotPoint from);
// The first step alone, for comparison.
std::vector<StrokeStep> greedyorder(const std::vector<StrokeEnds> &strokes, PlotPoint from);
// Pen-up travel along an order, from `from`.
double travel(const std::vector<StrokeEnds> &strokes, const std::vector<StrokeStep> &order, PlotPoint from);

// Gathers a drawing's strokes by pen, puts them in order and hands them on:
// each pen is picked once, in the order the drawing first inks with it;
// lines that meet end to start come out as one.
class StrokeCollector : public PlotSink {
 public:
  void pen(int number) override {
    pen_ = number;
    group_ = -1;
    open_ = false;  // a line goes on only in the pen it began with
  }
  void pencolor(int number, int r, int g, int b) override { colors_.push_back({number, r, g, b}); }
  void move(PlotPoint p) override;
  void draw(PlotPoint p) override;
  void polygon(const PlotPolygon &p) override;
  void label(const PlotLabel &l) override;
  void page() override {}

  void optimise();
  void replay(PlotSink &out) const;

 private:
  enum class Kind { line, area, text };
  struct Item {
    Kind kind;
    std::size_t first, count;  // points of a line; the index of an area or a label
    bool reversed = false;
  };
  struct PenGroup {
    int pen;
    std::vector<Item> items;
  };
  struct PenColor {
    int pen, r, g, b;
  };
  std::vector<Item> &group();
  StrokeEnds ends(const Item &item) const;

  std::vector<PlotPoint> points_;
  std::vector<PlotPolygon> areas_;
  std::vector<PlotLabel> labels_;
  std::vector<PenGroup> groups_;
  std::vector<PenColor> colors_;
  int pen_ = 1;
  int group_ = -1;  // groups_ index of pen_'s group, once looked up
  PlotPoint at_{0, 0};
  bool open_ = false;  // the last item is a line the next draw may extend
};

}  // namespace kalto

#endif
