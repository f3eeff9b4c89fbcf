// plotfile and plotfiles: plot files read, fitted into the viewport and
// drawn on the current device, optionally in a shorter order.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/devstate.h"
#include "kalto.h"
#include "readers/hpgl/hpgl.h"
#include "readers/optimize.h"
#include "readers/plotdraw.h"
#include "readers/plotformats.h"
#include "readers/plotstats.h"

namespace kalto {
namespace {

// Areas too large for a polygon are filled with lines a pen's width apart.
constexpr double PENWIDTHMM = 0.3;

std::string lasterror;
PlotStats lastinput, lastoutput;

// A file's events scaled into HP-GL plotter units, the unit every drawing
// is made in, so that files of both formats can be drawn together.
class UnitSink : public PlotSink {
 public:
  UnitSink(PlotSink &next, double factor) : next_(next), k_(factor) {}
  void pen(int n) override { next_.pen(n); }
  void pencolor(int n, int r, int g, int b) override { next_.pencolor(n, r, g, b); }
  void move(PlotPoint p) override { next_.move(scaled(p)); }
  void draw(PlotPoint p) override { next_.draw(scaled(p)); }
  void polygon(const PlotPolygon &p) override {
    PlotPolygon q = p;
    for (PlotPoint &v : q.points) v = scaled(v);
    q.spacing *= k_;
    next_.polygon(q);
  }
  void label(const PlotLabel &l) override {
    PlotLabel m = l;
    m.at = scaled(l.at);
    m.end = scaled(l.end);
    m.cellwidth *= k_;
    m.cellheight *= k_;
    next_.label(m);
  }
  void page() override { next_.page(); }

 private:
  PlotPoint scaled(PlotPoint p) const { return {p.x * k_, p.y * k_}; }
  PlotSink &next_;
  double k_;
};

std::string filename(const char *path) {
  if (path == nullptr) return "(null)";
  return std::strcmp(path, "-") == 0 ? "standard input" : path;
}

// One reading of one file: the events of its first page go to `out` in
// HP-GL plotter units; with `stats`, the file as read is counted there.
void readone(PlotInput &in, PlotSink &out, PlotCounts &counts, PlotStats *stats) {
  const PlotFormat &format = plotformat(in);
  FirstPage first(out);
  UnitSink units(first, format.unitmm / HPGLUNITMM);
  PlotSink &drawing = format.unitmm == HPGLUNITMM ? static_cast<PlotSink &>(first) : units;
  if (stats == nullptr) {
    format.read(in, drawing, counts);
    return;
  }
  StatsSink asread(format.unitmm);
  PlotTee both(asread, drawing);
  try {
    format.read(in, both, counts);
  } catch (const PlotReadError &) {
    asread.addto(*stats);
    throw;
  }
  asread.addto(*stats);
}

std::string describe(const char *path, const PlotReadError &e) {
  if (e.byte == 0) return filename(path) + ": " + e.what;
  return filename(path) + ": byte " + std::to_string(e.byte) + ": " + e.what;
}

// The files' inputs: standard input is kept open between the readings (in
// its temporary copy); a file is opened again for each.
class Inputs {
 public:
  explicit Inputs(bool twice) : twice_(twice) {}
  PlotInput &open(const char *path) {
    if (path == nullptr) throw PlotReadError{0, "no file name"};
    if (std::strcmp(path, "-") == 0 && stdin_ != nullptr) {
      stdin_->rewind();
      return *stdin_;
    }
    auto in = std::make_unique<PlotInput>();
    in->open(path, twice_);
    PlotInput &ref = *in;
    if (std::strcmp(path, "-") == 0)
      stdin_ = std::move(in);
    else
      file_ = std::move(in);
    return ref;
  }

 private:
  bool twice_;
  std::unique_ptr<PlotInput> stdin_, file_;
};

// Reads files [0, n) into `out`; returns the index of the file that could
// not be read (n when all were), with lasterror set.
int readall(Inputs &inputs, int n, const char *const paths[], PlotSink &out, PlotCounts &counts,
            PlotStats *stats) {
  for (int i = 0; i < n; i++) {
    try {
      readone(inputs.open(paths[i]), out, counts, stats);
    } catch (const PlotReadError &e) {
      if (lasterror.empty()) lasterror = describe(paths[i], e);
      return i;
    }
  }
  return n;
}

// Where the drawing goes in the current viewport: its extent fitted in, or
// a plotter unit at its size on paper, the origin at the lower left corner.
PlotMapping fit(const ExtentSink &extent, bool truesize) {
  const double vw = devstate.vpmaxx - devstate.vpminx, vh = devstate.vpmaxy - devstate.vpminy;
  PlotMapping m{};
  if (truesize) {
    const double k = HPGLUNITMM / devstate.unitmm;  // device units per plotter unit
    m.half = {vw / k / 2, vh / k / 2};
    m.centre = m.half;
  } else {
    const PlotPoint lo = extent.empty() ? PlotPoint{0, 0} : extent.lo();
    const PlotPoint hi = extent.empty() ? PlotPoint{0, 0} : extent.hi();
    m.centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    double hw = (hi.x - lo.x) / 2, hh = (hi.y - lo.y) / 2;
    if (hw == 0 && hh == 0) hw = hh = 1;
    if (vw > 0 && vh > 0) {
      if (hw * vh >= hh * vw)
        hh = hw * vh / vw;
      else
        hw = hh * vw / vh;
    }
    // A hair wider, so the outermost lines survive the clipper's rounding.
    constexpr double MARGIN = 1 + 1e-6;
    m.half = {hw * MARGIN, hh * MARGIN};
  }
  if (!(m.half.x > 0)) m.half.x = 1;
  if (!(m.half.y > 0)) m.half.y = 1;
  const double k = vw > 0 ? vw / (2 * m.half.x) : 1;
  const double pitch = devstate.unitmm > 0 ? PENWIDTHMM / devstate.unitmm : 1;  // device units
  m.fillpitch = pitch / k;
  // Pixel devices leave out a line's last pixel; paper shows a dot as it is.
  m.dot = devstate.unitmm > 0 ? 0 : 1 / k;
  return m;
}

// Millimetres per plotter unit of what is drawn: on the device's paper, or
// the files' own where it has none.
double outputmm(const PlotMapping &m) {
  const double vw = devstate.vpmaxx - devstate.vpminx;
  if (devstate.unitmm <= 0 || vw <= 0) return HPGLUNITMM;
  return vw / (2 * m.half.x) * devstate.unitmm;
}

// The drawing's own matrix for the time it is drawn; the caller's matrix,
// position and fill settings come back afterwards.
class DrawingScope {
 public:
  explicit DrawingScope(const PlotMapping &m) {
    copyvector(position_, devstate.cpw);
    saved_ = *devstate.atop;
    pushmatrix();
    ortho2(-m.half.x, m.half.x, -m.half.y, m.half.y);
  }
  ~DrawingScope() {
    popmatrix();
    AttributeNode *a = devstate.atop;
    a->fill = saved_.fill;
    a->hatch = saved_.hatch;
    a->hatchcos = saved_.hatchcos;
    a->hatchsin = saved_.hatchsin;
    a->hatchpitch = saved_.hatchpitch;
    move(position_[0], position_[1], position_[2]);
  }

 private:
  Vector position_;
  AttributeNode saved_;
};

// Draws on the device through `m`: `feed` hands the events to the sink it
// is given, and what is drawn is counted into lastoutput.
template <typename Feed>
void drawthrough(const PlotMapping &m, Feed feed) {
  DrawingScope scope(m);
  DeviceSink device(m);
  StatsSink asdrawn(outputmm(m));
  PlotTee out(asdrawn, device);
  feed(out);
  asdrawn.addto(lastoutput);
}

int replay(int n, const char *const paths[], int flags) {
  const bool optimise = (flags & PLOTOPTIMIZE) != 0;
  const bool truesize = (flags & PLOTTRUESIZE) != 0 && devstate.unitmm > 0;
  PlotCounts counts;
  int failed = n;
  if (optimise) {
    Inputs inputs(false);
    StrokeCollector strokes;
    ExtentSink extent;
    PlotTee both(strokes, extent);
    failed = readall(inputs, n, paths, both, counts, &lastinput);
    strokes.optimise();
    drawthrough(fit(extent, truesize), [&](PlotSink &out) { strokes.replay(out); });
  } else if (truesize) {
    // The mapping needs no extent: one reading, drawn as it comes.
    Inputs inputs(false);
    drawthrough(fit(ExtentSink(), true),
                [&](PlotSink &out) { failed = readall(inputs, n, paths, out, counts, &lastinput); });
  } else {
    Inputs inputs(true);
    ExtentSink extent;
    failed = readall(inputs, n, paths, extent, counts, &lastinput);
    PlotCounts again;
    // The second reading stops where the first did (or earlier, should a
    // file have changed in between: that fault is reported then).
    drawthrough(fit(extent, false),
                [&](PlotSink &out) { readall(inputs, failed < n ? failed + 1 : n, paths, out, again, nullptr); });
  }
  lastinput.escapes = counts.escapes;
  lastinput.skipped = counts.skipped;
  return failed == n ? 1 : 0;
}

}  // namespace
}  // namespace kalto

using namespace kalto;

int plotfiles(int n, const char *const paths[], int flags) {
  checkinit("plotfiles: kalto not initialised");
  lasterror.clear();
  lastinput = lastoutput = PlotStats{};
  try {
    return replay(n, paths, flags);
  } catch (const std::bad_alloc &) {
    vfail("plotfiles: out of memory");
  }
}

int plotfile(const char *path, int flags) {
  checkinit("plotfile: kalto not initialised");
  return plotfiles(1, &path, flags);
}

const char *ploterror(void) { return lasterror.c_str(); }

void plotstats(PlotStats *input, PlotStats *output) {
  if (input != nullptr) *input = lastinput;
  if (output != nullptr) *output = lastoutput;
}
