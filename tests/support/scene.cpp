#include "tests/support/scene.h"

#include "kalto.h"

namespace kaltotest {

namespace {

constexpr int MAXPOINTS = 10;   // vertices of one polygon
constexpr int MAXTEXT = 12;     // characters of one string
constexpr int COLOURS = 16;     // indices used: the eight named ones and eight more
constexpr double FAR = 1.6;     // lines reach this far: past the view, so some are clipped

}  // namespace

Scene::Scene(uint32_t seed) : state_(seed ? seed : 1) {}

// xorshift32: the same numbers wherever it runs.
int Scene::below(int n) {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return int(state_ % uint32_t(n));
}

double Scene::coordinate(double reach) { return (below(20001) / 10000.0 - 1.0) * reach; }

const char *Scene::next() {
  const int kind = below(100);
  if (kind < 40) {
    move2(coordinate(FAR), coordinate(FAR));
    draw2(coordinate(FAR), coordinate(FAR));
    return "line";
  }
  if (kind < 48) {
    move2(coordinate(1), coordinate(1));
    for (int i = below(5) + 2; i > 0; i--) rdraw2(coordinate(0.3), coordinate(0.3));
    return "polyline";
  }
  if (kind < 66) {
    float points[MAXPOINTS][2];
    const int n = below(MAXPOINTS - 2) + 3;
    for (int i = 0; i < n; i++) {
      points[i][0] = float(coordinate(1.2));
      points[i][1] = float(coordinate(1.2));
    }
    const int style = below(6);  // mostly filled; some outlined, some hatched
    if (style == 0) hatchmode(1);
    else if (style > 1) fillmode(1);
    poly2(n, points);
    fillmode(0);
    return style == 0 ? "hatched polygon" : style == 1 ? "polygon" : "filled polygon";
  }
  if (kind < 80) {
    char text[MAXTEXT + 1];
    const int n = below(MAXTEXT) + 1;
    for (int i = 0; i < n; i++) text[i] = char(' ' + 1 + below(94));
    text[n] = '\0';
    // A font change only when the kind of text changes: each Hershey load
    // reads the font file.
    const bool hardware = below(2) != 0;
    if (hardware != hardwarefont_) font(hardware ? "small" : "futura.l");
    hardwarefont_ = hardware;
    if (!hardware) {
      textsize(0.02 + below(8) / 100.0, 0.02 + below(8) / 100.0);
      textang(below(360));
    }
    move2(coordinate(1), coordinate(1));
    drawstr(text);
    return hardware ? "hardware text" : "Hershey text";
  }
  if (kind < 92) {
    color(below(COLOURS));
    return "colour";
  }
  if (kind < 99) {
    const int index = below(COLOURS);
    mapcolor(index, below(256), below(256), below(256));
    color(index);
    return "colour map";
  }
  clear();
  return "clear";
}

}  // namespace kaltotest
