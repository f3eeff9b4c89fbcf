// A drawing's extent, and the drawing itself on the current device through
// the library's public calls.
#ifndef KALTO_READERS_PLOTDRAW_H
#define KALTO_READERS_PLOTDRAW_H

#include <cmath>
#include <functional>

#include "readers/plotevents.h"

namespace kalto {

// The box around everything a drawing inks.
class ExtentSink : public PlotSink {
 public:
  void pen(int) override {}
  void pencolor(int, int, int, int) override {}
  void move(PlotPoint p) override { at_ = p; }
  void draw(PlotPoint p) override {
    include(at_);
    include(p);
    at_ = p;
  }
  void polygon(const PlotPolygon &p) override;
  void label(const PlotLabel &l) override;
  void page() override {}

  bool empty() const { return lo_.x > hi_.x; }
  PlotPoint lo() const { return lo_; }
  PlotPoint hi() const { return hi_; }

 private:
  void include(PlotPoint p) {
    if (p.x < lo_.x) lo_.x = p.x;
    if (p.x > hi_.x) hi_.x = p.x;
    if (p.y < lo_.y) lo_.y = p.y;
    if (p.y > hi_.y) hi_.y = p.y;
  }
  PlotPoint at_{0, 0};
  PlotPoint lo_{HUGE_VAL, HUGE_VAL}, hi_{-HUGE_VAL, -HUGE_VAL};
};

// Where the drawing goes: world coordinates are plotter units less `centre`,
// and the matrix maps the box centre +- half onto the viewport. `fillpitch`
// is the distance between the lines that fill an area too large for a
// polygon, and `dot` the length a dot is drawn with (0 on paper, one
// pixel elsewhere), both in plotter units.
struct PlotMapping {
  PlotPoint centre, half;
  double fillpitch, dot;
};

// Draws the events on the current device.
class DeviceSink : public PlotSink {
 public:
  explicit DeviceSink(const PlotMapping &m) : map_(m) {}
  void pen(int number) override;
  void pencolor(int number, int r, int g, int b) override;
  void move(PlotPoint p) override { from_ = p; }
  void draw(PlotPoint p) override;
  void polygon(const PlotPolygon &p) override;
  void label(const PlotLabel &l) override;
  void page() override {}

 private:
  double wx(PlotPoint p) const { return p.x - map_.centre.x; }
  double wy(PlotPoint p) const { return p.y - map_.centre.y; }
  void line(PlotPoint a, PlotPoint b);

  PlotMapping map_;
  PlotPoint from_{0, 0}, last_{0, 0};
  bool lastknown_ = false;  // the library's position is last_
  bool nopen_ = false;
  int color_ = -1;
  int font_ = -1;  // 0 small, 1 large
};

// The lines `pitch` apart at `angle` degrees that fill the area inside the
// rings of `p` (by its rule); at most MAXFILLLINES of them, spread wider
// when the pitch would ask for more.
constexpr double MAXFILLLINES = 32768;
void filllines(const PlotPolygon &p, double angle, double pitch,
               const std::function<void(PlotPoint, PlotPoint)> &line);

}  // namespace kalto

#endif
