// The polygon path: transform, clip plane by plane, map and hand to the
// driver; and hatching, which draws through the line path. Each polygon has
// 128 vertices (the largest allowed) and is drawn on two destinations: the
// HPGL plotter writing to /dev/null, and the core alone with a driver that
// only counts.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/devstate.h"
#include "kalto.h"

namespace {

constexpr int VERTICES = 128;

// A star of 64 points around the origin, reaching out to `radius`: concave,
// and at radius above 1 every point is cut off by the view.
std::vector<std::array<float, 3>> star(double radius) {
  std::vector<std::array<float, 3>> v;
  for (int i = 0; i < VERTICES; i++) {
    const double a = i * 2 * M_PI / VERTICES, r = i % 2 == 0 ? radius : 0.4;
    v.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0});
  }
  return v;
}

int filled = 0, drawn = 0;
int countfill(int n, const int16_t *, const int16_t *) {
  filled += n;
  return 0;
}
int countdraw(int, int) {
  drawn++;
  return 0;
}

enum class Destination { plotter, core };
enum class Mode { fill, hatch };

void drawpolygon(benchmark::State &state, double radius, Mode mode, Destination dest) {
  voutput("/dev/null");
  vstart("hpgla4");
  if (dest == Destination::core) {
    kalto::devstate.drv.Dfill = countfill;
    kalto::devstate.drv.Ddraw = countdraw;
  }
  if (mode == Mode::fill)
    fillmode(1);
  else
    hatchmode(1), hatchpitch(0.02), hatchang(30);
  std::vector<std::array<float, 3>> v = star(radius);
  filled = drawn = 0;
  for (auto _ : state) poly(VERTICES, reinterpret_cast<float(*)[3]>(v.data()));
  state.SetItemsProcessed(state.iterations());
  if (dest == Destination::core) {
    state.counters["device vertices"] = static_cast<double>(filled) / state.iterations();
    state.counters["lines"] = static_cast<double>(drawn) / state.iterations();
  }
  vexit();
}

BENCHMARK_CAPTURE(drawpolygon, fill_inside_plotter, 0.9, Mode::fill, Destination::plotter);
BENCHMARK_CAPTURE(drawpolygon, fill_inside_core, 0.9, Mode::fill, Destination::core);
BENCHMARK_CAPTURE(drawpolygon, fill_crossing_plotter, 1.6, Mode::fill, Destination::plotter);
BENCHMARK_CAPTURE(drawpolygon, fill_crossing_core, 1.6, Mode::fill, Destination::core);
BENCHMARK_CAPTURE(drawpolygon, hatch_inside_plotter, 0.9, Mode::hatch, Destination::plotter);
BENCHMARK_CAPTURE(drawpolygon, hatch_inside_core, 0.9, Mode::hatch, Destination::core);

}  // namespace

BENCHMARK_MAIN();
