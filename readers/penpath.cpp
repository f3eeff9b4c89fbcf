/*
 * Turns pen moves and lines into calls on the sink. lineto cuts a line into the drawn pieces of
 * the current line pattern, visible clips each piece to the window, and emit turns it onto the
 * rotated page and sends a move only when the piece does not start where the last one ended.
 * Across calls the class keeps the pattern piece and the distance already run into it, which lifts
 * and jumps reset, and the last point emitted, which jumps and rotation changes forget. pen_ is -1
 * until a pen is chosen, so the first ink selects pen 1.
 */
#include "readers/penpath.h"

#include <algorithm>
#include <cmath>

namespace kalto {

// Pieces are fractions of the pattern length; even-indexed pieces are drawn and odd ones left
// blank, and a drawn piece of zero length comes out as a dot.
const LinePattern linetypes[MAXLINETYPE + 1] = {
    {2, {0, 1}},
    {2, {0, 1}},
    {2, {0.5, 0.5}},
    {2, {0.7, 0.3}},
    {4, {0.8, 0.1, 0, 0.1}},
    {4, {0.7, 0.1, 0.1, 0.1}},
    {6, {0.5, 0.1, 0.1, 0.1, 0.1, 0.1}},
    {6, {0.7, 0.1, 0, 0.1, 0, 0.1}},
    {8, {0.5, 0.1, 0, 0.1, 0.1, 0.1, 0, 0.1}},
};

double plotdistance(PlotPoint a, PlotPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

int arcchords(double sweep, double chord) {
  if (!(chord >= MINCHORD)) chord = MINCHORD;  // NaN too
  if (chord > MAXCHORD) chord = MAXCHORD;
  // A sweep of 90 with a chord of 5 gives 18 chords; a sweep of 0 still gives 1.
  const double n = std::ceil(std::fabs(sweep) / chord);
  return n < 1 ? 1 : static_cast<int>(n);
}

void PenPath::reset() {
  at_ = emitted_ = {0, 0};
  emittedknown_ = false;
  down_ = dotpending_ = false;
  pattern_ = LinePattern{};
  adaptive_ = false;
  piece_ = 0;
  into_ = 0;
  window_ = false;
  quarters_ = 0;
  pen_ = -1;
}

void PenPath::selectpen(int number) {
  penup();
  pen_ = number;
  sink_.pen(number);
}

void PenPath::inking() {
  if (pen_ >= 0) return;
  pen_ = 1;
  sink_.pen(1);
}

PlotPoint PenPath::turned(PlotPoint p) const {
  switch (quarters_) {
    case 1: return {pagewidth_ - p.y, p.x};
    case 2: return {pagewidth_ - p.x, pageheight_ - p.y};
    case 3: return {p.y, pageheight_ - p.x};
    default: return p;
  }
}

void PenPath::setrotation(int quarters, double pagewidth, double pageheight) {
  // Folds negative turns into 0..3: -1 becomes 3.
  quarters_ = ((quarters % 4) + 4) % 4;
  pagewidth_ = pagewidth;
  pageheight_ = pageheight;
  // Every turned point moves, so the next piece must begin with a move.
  emittedknown_ = false;
}

void PenPath::setwindow(bool on, PlotPoint lo, PlotPoint hi) {
  window_ = on;
  lo_ = {std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
  hi_ = {std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

bool PenPath::inwindow(PlotPoint p) const {
  return !window_ || (p.x >= lo_.x && p.x <= hi_.x && p.y >= lo_.y && p.y <= hi_.y);
}

void PenPath::setlinetype(const LinePattern &pattern, double length, bool adaptive) {
  pattern_ = pattern;
  // A zero, negative, infinite or NaN length falls back to 1.
  patlength_ = length > 0 && std::isfinite(length) ? length : 1;
  adaptive_ = adaptive;
  piece_ = 0;
  into_ = 0;
}

void PenPath::moveto(PlotPoint p) {
  penup();
  at_ = p;
}

void PenPath::jumpto(PlotPoint p) {
  at_ = p;
  emittedknown_ = false;
  dotpending_ = false;
  piece_ = 0;
  into_ = 0;
}

void PenPath::pendown() {
  // Only a fresh put-down arms the dot; a line or a lift clears it.
  if (!down_) dotpending_ = true;
  down_ = true;
}

void PenPath::penup() {
  const bool dot = dotpending_;
  dotpending_ = false;
  if (dot) visible(at_, at_);
  down_ = false;
  piece_ = 0;
  into_ = 0;
}

void PenPath::lineto(PlotPoint p) {
  down_ = true;
  dotpending_ = false;
  if (pattern_.pieces == 0)
    visible(at_, p);
  else
    dashed(at_, p);
  at_ = p;
}

// The pattern goes on from the piece the last line ended in (fixed line
// types) or starts afresh on every line (adaptive ones, and after a lift).
void PenPath::dashed(PlotPoint a, PlotPoint b) {
  const double length = plotdistance(a, b);
  if (length == 0) {
    if (piece_ % 2 == 0) visible(a, a);
    return;
  }
  double patlen = patlength_;
  if (adaptive_) {
    // Fits a whole number of patterns into the line: a length of 25 with a pattern of 10 gives
    // round(2.5) = 3, so the pattern becomes 8.33.
    patlen = length / std::max(1.0, std::round(length / patlen));
    piece_ = 0;
    into_ = 0;
  }
  // Stretches the pattern so that no line yields more than MAXDASHESPERLINE patterns.
  if (length / patlen > MAXDASHESPERLINE) patlen = length / MAXDASHESPERLINE;
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  // Returns b itself at the end, so rounding cannot leave the last piece short of it.
  auto point = [&](double s) { return s >= length ? b : PlotPoint{a.x + ux * s, a.y + uy * s}; };
  double s = 0;
  while (s < length) {
    const double rest = pattern_.piece[piece_] * patlen - into_;
    const double upto = rest <= length - s ? s + rest : length;
    if (piece_ % 2 == 0) visible(point(s), point(upto));
    if (rest <= length - s) {
      piece_ = (piece_ + 1) % pattern_.pieces;
      into_ = 0;
    } else {
      // The piece runs on into the next line, which picks it up through into_.
      into_ += length - s;
    }
    s = upto;
  }
}

// Liang-Barsky against the window.
void PenPath::visible(PlotPoint a, PlotPoint b) {
  if (!window_) {
    emit(a, b);
    return;
  }
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - lo_.x, hi_.x - a.x, a.y - lo_.y, hi_.y - a.y};
  for (int i = 0; i < 4; i++) {
    // The line runs parallel to this edge, so it is either wholly outside it or not cut by it.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return;
      t1 = std::min(t1, r);
    }
  }
  emit({a.x + t0 * dx, a.y + t0 * dy}, {a.x + t1 * dx, a.y + t1 * dy});
}

void PenPath::emit(PlotPoint a, PlotPoint b) {
  inking();
  if (!emittedknown_ || emitted_ != a) sink_.move(turned(a));
  sink_.draw(turned(b));
  emitted_ = b;
  emittedknown_ = true;
}

}  // namespace kalto
