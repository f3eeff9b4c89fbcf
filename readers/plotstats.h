// The statistics of a drawing, gathered from its events: strokes, lengths
// with the pen down and up, lifts and pen changes.
#ifndef KALTO_READERS_PLOTSTATS_H
#define KALTO_READERS_PLOTSTATS_H

#include "kalto.h"
#include "readers/plotevents.h"

namespace kalto {

class StatsSink : public PlotSink {
 public:
  // `mm`: millimetres per unit of the events.
  explicit StatsSink(double mm) : mm_(mm) {}

  void pen(int number) override;
  void pencolor(int, int, int, int) override {}
  void move(PlotPoint p) override;
  void draw(PlotPoint p) override;
  void polygon(const PlotPolygon &p) override;
  void label(const PlotLabel &l) override;
  void page() override;

  // Adds what was gathered to `into`; the last lift is counted here.
  void addto(PlotStats &into) const;

 private:
  void travel(PlotPoint to);
  void inked();

  double mm_;
  PlotPoint at_{0, 0};
  int held_ = 0;
  bool drawing_ = false;  // the last event was a draw: the next one extends it
  bool inked_ = false;    // ink since the pen last rose
  bool pageink_ = false;
  double down_ = 0, up_ = 0;
  long strokes_ = 0, lifts_ = 0, changes_ = 0, pages_ = 0;
};

}  // namespace kalto

#endif
