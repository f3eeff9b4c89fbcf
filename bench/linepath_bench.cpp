// The line path: transform, clip, map and hand to the driver, for long
// connected polylines. Each benchmark draws the same polyline on two
// destinations: the HPGL plotter writing to /dev/null (the whole path a
// program pays for), and the core alone with a driver that only counts
// (transform, clip and mapping).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/devstate.h"
#include "kalto.h"

namespace {

constexpr int POINTS = 4096;  // points per polyline; segments = POINTS - 1

struct Point {
  double x, y, z;
};

// Well inside the view: a rose of radius 0.9 around the origin.
std::vector<Point> inside() {
  std::vector<Point> p;
  for (int i = 0; i < POINTS; i++) {
    const double a = i * 0.0123, r = 0.9 * std::cos(5 * a);
    p.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  return p;
}

// A Lissajous figure of radius 1.4: its loops cross the edges of the view
// all the time, so segments leave, come back and fall wholly outside.
std::vector<Point> crossing() {
  std::vector<Point> p;
  for (int i = 0; i < POINTS; i++) p.push_back({1.4 * std::cos(i * 0.037), 1.4 * std::sin(i * 0.053), 0});
  return p;
}

// A helix around the z axis, for the perspective below: every point is in
// front of the eye and inside the frustum.
std::vector<Point> helix() {
  std::vector<Point> p;
  for (int i = 0; i < POINTS; i++) {
    const double a = i * 0.05;
    p.push_back({std::cos(a), std::sin(a), -2 + 4.0 * i / POINTS});
  }
  return p;
}

int drawn = 0;
int countdraw(int, int) {
  drawn++;
  return 0;
}

enum class Destination { plotter, core };
enum class View { flat, perspective };

void drawpolyline(benchmark::State &state, const std::vector<Point> &points, View view, Destination dest) {
  voutput("/dev/null");
  vstart("hpgla4");
  if (dest == Destination::core) kalto::devstate.drv.Ddraw = countdraw;
  if (view == View::perspective) {
    perspective(60, 1, 0.5, 50);
    lookat(0, 0, 8, 0, 0, 0, 0);
  }
  drawn = 0;
  for (auto _ : state) {
    move(points[0].x, points[0].y, points[0].z);
    for (std::size_t i = 1; i < points.size(); i++) draw(points[i].x, points[i].y, points[i].z);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size() - 1));
  if (dest == Destination::core) state.counters["drawn per polyline"] = static_cast<double>(drawn) / state.iterations();
  vexit();
}

void BM_Inside(benchmark::State &state, Destination dest) { drawpolyline(state, inside(), View::flat, dest); }
void BM_Crossing(benchmark::State &state, Destination dest) { drawpolyline(state, crossing(), View::flat, dest); }
void BM_Perspective(benchmark::State &state, Destination dest) {
  drawpolyline(state, helix(), View::perspective, dest);
}

BENCHMARK_CAPTURE(BM_Inside, plotter, Destination::plotter);
BENCHMARK_CAPTURE(BM_Inside, core, Destination::core);
BENCHMARK_CAPTURE(BM_Crossing, plotter, Destination::plotter);
BENCHMARK_CAPTURE(BM_Crossing, core, Destination::core);
BENCHMARK_CAPTURE(BM_Perspective, plotter, Destination::plotter);
BENCHMARK_CAPTURE(BM_Perspective, core, Destination::core);

}  // namespace

BENCHMARK_MAIN();
