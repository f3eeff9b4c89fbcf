// The stroke order on random strokes: writes them as an HP-GL file for
// kaltoplot --optimize, and measures the order's pen-up travel against the
// greedy order alone and the input order.
//   strokes_peer COUNT FILE   prints "input GREEDY OPTIMISED SECONDS" (plotter units)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "readers/optimize.h"

extern "C" {
#include "workload.h"
}

using namespace kalto;

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: strokes_peer COUNT FILE\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  FILE *f = std::fopen(argv[2], "wb");
  if (f == nullptr) return 1;
  // Strokes of up to 5 mm anywhere on an A3 sheet: mostly pen-up travel.
  Sequence s;
  seqstart(&s);
  std::vector<StrokeEnds> strokes;
  std::fputs("IN;SP1;", f);
  for (long i = 0; i < count; i++) {
    const int x = static_cast<int>(seqnext(&s) * 16000), y = static_cast<int>(seqnext(&s) * 11000);
    const int dx = static_cast<int>(seqnext(&s) * 400 - 200), dy = static_cast<int>(seqnext(&s) * 400 - 200);
    std::fprintf(f, "PU%d,%d;PD%d,%d;", x, y, x + dx, y + dy);
    strokes.push_back({{double(x), double(y)}, {double(x + dx), double(y + dy)}, true});
  }
  std::fputs("PU;SP0;", f);
  std::fclose(f);
  std::vector<StrokeStep> input;
  for (std::size_t i = 0; i < strokes.size(); i++) input.push_back({i, false});
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<StrokeStep> best = orderstrokes(strokes, {0, 0});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%.0f %.0f %.0f %.3f\n", travel(strokes, input, {0, 0}), travel(strokes, greedyorder(strokes, {0, 0}), {0, 0}),
              travel(strokes, best, {0, 0}), seconds);
  return 0;
}
