// The window device's line path: random separate lines drawn on the window
// of the in-memory display (transform, clip, map, rasterise into the back
// buffer, mark the touched rectangle, drain, and one presentation a frame),
// against the same lines rasterised into a bitmap with nothing around them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "kalto.h"
#include "peers/workload.h"
#include "raster/raster.h"

namespace {

constexpr int LINES = 4096;  // lines per iteration

struct Line {
  double x0, y0, x1, y1;
};

// bench/compare's window workload: ends anywhere in -0.9 .. 0.9.
std::vector<Line> randomlines() {
  std::vector<Line> lines;
  Sequence s;
  seqstart(&s);
  for (int i = 0; i < LINES; i++) {
    const double x0 = seqcoord(&s), y0 = seqcoord(&s), x1 = seqcoord(&s), y1 = seqcoord(&s);
    lines.push_back({x0, y0, x1, y1});
  }
  return lines;
}

void BM_WindowLines(benchmark::State &state) {
  setenv("KALTO_BACKEND", "memory", 1);
  const std::vector<Line> lines = randomlines();
  prefsize(WINDOWSIDE, WINDOWSIDE);
  vstart("mswin");
  color(7);
  for (auto _ : state)
    for (const Line &l : lines) {
      move2(l.x0, l.y0);
      draw2(l.x1, l.y1);
    }
  vexit();
  state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_WindowLines);

void BM_RasterLines(benchmark::State &state) {
  const std::vector<Line> lines = randomlines();
  kalto::raster::Surface back;
  constexpr int SIDE = WINDOWSIDE - 1;  // the back buffer's side
  kalto::raster::makesurface(back, SIDE, SIDE);
  const kalto::raster::Target t = kalto::raster::whole(back);
  for (auto _ : state)
    for (const Line &l : lines)
      kalto::raster::line(t, windowpixel(l.x0), SIDE - windowpixel(l.y0), windowpixel(l.x1),
                          SIDE - windowpixel(l.y1), 0xffffff);
  benchmark::DoNotOptimize(back.pixels.data());
  state.SetItemsProcessed(state.iterations() * LINES);
}
BENCHMARK(BM_RasterLines);

}  // namespace

BENCHMARK_MAIN();
