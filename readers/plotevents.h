// What a plot-file reader hands on: the drawing as a stream of pen events in
// the file's own plotter units, after its scaling, rotation, clipping window,
// line types and curves have been worked out. Every consumer (the extent, the
// statistics, the optimiser's collector, the drawing on the device) is a
// PlotSink, so the readers know nothing of what is done with a drawing.
#ifndef KALTO_READERS_PLOTEVENTS_H
#define KALTO_READERS_PLOTEVENTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace kalto {

struct PlotPoint {
  double x, y;
  bool operator==(const PlotPoint &o) const { return x == o.x && y == o.y; }
  bool operator!=(const PlotPoint &o) const { return !(*this == o); }
};

double plotdistance(PlotPoint a, PlotPoint b);

// A filled area: one or more closed rings (each ends where the next begins
// in `points`), filled solid or with parallel lines.
struct PlotPolygon {
  std::vector<PlotPoint> points;
  std::vector<std::size_t> ringends;  // one past each ring's last point
  bool evenodd = true;                // false: the non-zero winding rule
  bool hatched = false;               // parallel lines instead of a solid fill
  bool crossed = false;               // hatched both ways
  double spacing = 0, angle = 0;      // of the hatch lines: plotter units, degrees
};

// One line of label text, standing on `at`; the pen ends at `end`.
struct PlotLabel {
  PlotPoint at, end;
  std::string text;
  double cellwidth, cellheight;  // one character's advance and line height, plotter units
  bool large;                    // the file asks for the larger of the device's two sizes
};

// The events. A draw runs from where the last event left the pen; every
// sink starts at the home position (0, 0) with no pen selected.
class PlotSink {
 public:
  virtual ~PlotSink() = default;
  virtual void pen(int number) = 0;  // 0 puts the pen away
  virtual void pencolor(int number, int r, int g, int b) = 0;
  virtual void move(PlotPoint p) = 0;
  virtual void draw(PlotPoint p) = 0;
  virtual void polygon(const PlotPolygon &p) = 0;  // leaves the pen where it was
  virtual void label(const PlotLabel &l) = 0;
  virtual void page() = 0;  // the plotter changes the paper
};

// Hands every event to two sinks in turn.
class PlotTee : public PlotSink {
 public:
  PlotTee(PlotSink &a, PlotSink &b) : a_(a), b_(b) {}
  void pen(int n) override { a_.pen(n), b_.pen(n); }
  void pencolor(int n, int r, int g, int b) override { a_.pencolor(n, r, g, b), b_.pencolor(n, r, g, b); }
  void move(PlotPoint p) override { a_.move(p), b_.move(p); }
  void draw(PlotPoint p) override { a_.draw(p), b_.draw(p); }
  void polygon(const PlotPolygon &p) override { a_.polygon(p), b_.polygon(p); }
  void label(const PlotLabel &l) override { a_.label(l), b_.label(l); }
  void page() override { a_.page(), b_.page(); }

 private:
  PlotSink &a_, &b_;
};

// Passes on the first page that has ink and nothing after it: a file of
// several pages draws its first.
class FirstPage : public PlotSink {
 public:
  explicit FirstPage(PlotSink &next) : next_(next) {}
  void pen(int n) override {
    if (!done_) next_.pen(n);
  }
  void pencolor(int n, int r, int g, int b) override {
    if (!done_) next_.pencolor(n, r, g, b);
  }
  void move(PlotPoint p) override {
    if (!done_) next_.move(p);
  }
  void draw(PlotPoint p) override {
    if (!done_) next_.draw(p), ink_ = true;
  }
  void polygon(const PlotPolygon &p) override {
    if (!done_) next_.polygon(p), ink_ = true;
  }
  void label(const PlotLabel &l) override {
    if (!done_) next_.label(l), ink_ = true;
  }
  void page() override { done_ = done_ || ink_; }

 private:
  PlotSink &next_;
  bool ink_ = false, done_ = false;
};

}  // namespace kalto

#endif
