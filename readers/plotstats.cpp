/*
 * Gathers drawing statistics from plot events. Draws, polygon rings and labels add pen-down
 * length, travel adds pen-up length, and strokes, lifts, pen changes and inked pages are counted.
 * The shared state is the pen position, whether the last event was a draw, and whether ink has
 * been laid since the pen last rose. That last flag means a lift is counted only when an inked pen
 * travels or is changed.
 */
#include "readers/plotstats.h"

namespace kalto {

// A pen rises when it has inked and then travels or is changed.
void StatsSink::travel(PlotPoint to) {
  const double d = plotdistance(at_, to);
  if (d > 0) {
    up_ += d;
    if (inked_) lifts_++, inked_ = false;
  }
  at_ = to;
}

void StatsSink::inked() {
  inked_ = true;
  if (!pageink_) pageink_ = true, pages_++;
}

void StatsSink::pen(int number) {
  if (number > 0 && number != held_) changes_++;
  if (number != held_ && inked_) lifts_++, inked_ = false;
  held_ = number;
  drawing_ = false;
}

void StatsSink::move(PlotPoint p) {
  travel(p);
  drawing_ = false;
}

void StatsSink::draw(PlotPoint p) {
  if (!drawing_) strokes_++;
  drawing_ = true;
  down_ += plotdistance(at_, p);
  at_ = p;
  inked();
}

void StatsSink::polygon(const PlotPolygon &p) {
  travel(p.points[0]);
  std::size_t begin = 0;
  for (std::size_t end : p.ringends) {
    // Each ring is closed: its last point joins back to its first point, at index begin.
    for (std::size_t i = begin; i < end; i++) down_ += plotdistance(p.points[i], p.points[i + 1 < end ? i + 1 : begin]);
    begin = end;
  }
  strokes_++;
  drawing_ = false;
  inked();
}

void StatsSink::label(const PlotLabel &l) {
  travel(l.at);
  at_ = l.end;
  strokes_++;
  drawing_ = false;
  inked();
}

void StatsSink::page() {
  pageink_ = false;
  drawing_ = false;
}

void StatsSink::addto(PlotStats &into) const {
  into.strokes += strokes_;
  into.pendownmm += down_ * mm_;
  into.penupmm += up_ * mm_;
  into.lifts += lifts_ + (inked_ ? 1 : 0);
  into.penchanges += changes_;
  into.pages += pages_;
}

}  // namespace kalto
