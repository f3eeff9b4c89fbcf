// The pen of a plot file as both readers move it: pen-up travel and pen-down
// lines in plotter space, cut by the clipping window, broken into dashes by
// the line type, turned by the plot's rotation, and handed to a PlotSink.
#ifndef KALTO_READERS_PENPATH_H
#define KALTO_READERS_PENPATH_H

#include "readers/plotevents.h"

namespace kalto {

// A line type: lengths of pen-down and pen-up pieces in turn, starting with
// pen down, as fractions of the pattern that add up to 1. A pen-down piece of
// length 0 is a dot.
struct LinePattern {
  static constexpr int MAXPIECES = 8;
  int pieces = 0;  // 0: solid
  double piece[MAXPIECES] = {};
};

// The line types both formats know, 1..8 (DXY uses 1..6); 0 dots the
// points a line is given (HP-GL's type 0).
constexpr int MAXLINETYPE = 8;
extern const LinePattern linetypes[MAXLINETYPE + 1];

// The most dashes one line is broken into; a longer pattern is stretched so
// that no line asks for more.
constexpr double MAXDASHESPERLINE = 10000;
// Chords of an arc: at least this many degrees each (so a circle has at most
// 720), at most 180.
constexpr double MINCHORD = 0.5, MAXCHORD = 180;

class PenPath {
 public:
  explicit PenPath(PlotSink &sink) : sink_(sink) {}

  // Home, pen up, solid lines, no window, no rotation, no pen selected.
  void reset();

  PlotPoint at() const { return at_; }
  bool isdown() const { return down_; }

  void moveto(PlotPoint p);  // pen up
  void lineto(PlotPoint p);  // pen down
  void pendown();            // lowered where it stands: a dot unless a line follows
  void penup();              // raised where it stands
  void keepdown() { down_ = true; }  // down again after a figure, without a dot

  // The pen is somewhere the path did not take it (after a label or a
  // filled area): the next line travels to its start.
  void jumpto(PlotPoint p);

  // Lines and dots in `pattern`, `length` plotter units long; adaptive
  // patterns are fitted a whole number of times into every line.
  void setlinetype(const LinePattern &pattern, double length, bool adaptive);
  // Nothing outside the rectangle is drawn (lo = hi = null switches it off).
  void setwindow(bool on, PlotPoint lo = {0, 0}, PlotPoint hi = {0, 0});
  // The plot turned by quarter turns counter-clockwise on a page of the given
  // size, so that it stays on the page.
  void setrotation(int quarters, double pagewidth, double pageheight);
  int rotation() const { return quarters_; }
  // A point of plotter space where the device sees it.
  PlotPoint turned(PlotPoint p) const;
  bool inwindow(PlotPoint p) const;

  // The pen to ink with: pen 1 unless the file has chosen one.
  void selectpen(int number);
  void inking();

  PlotSink &sink() { return sink_; }

 private:
  void visible(PlotPoint a, PlotPoint b);  // a pen-down piece, before clipping
  void emit(PlotPoint a, PlotPoint b);     // after clipping
  void dashed(PlotPoint a, PlotPoint b);

  PlotSink &sink_;
  PlotPoint at_{0, 0};
  bool down_ = false;
  bool dotpending_ = false;  // lowered and not moved since
  PlotPoint emitted_{0, 0};  // where the sink last left the pen
  bool emittedknown_ = false;
  LinePattern pattern_;
  double patlength_ = 1;
  bool adaptive_ = false;
  int piece_ = 0;     // of the pattern, where the last line ended
  double into_ = 0;   // how far into that piece, plotter units
  bool window_ = false;
  PlotPoint lo_{0, 0}, hi_{0, 0};
  int quarters_ = 0;
  double pagewidth_ = 0, pageheight_ = 0;
  int pen_ = -1;  // -1: none chosen yet
};

// How many chords an arc of `sweep` degrees is drawn with, for chords of
// `chord` degrees (taken into MINCHORD..MAXCHORD).
int arcchords(double sweep, double chord);

}  // namespace kalto

#endif
