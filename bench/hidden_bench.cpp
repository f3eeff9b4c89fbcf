// Hidden-line removal on meshes drawn with all their edges, each triangle
// outlined with poly: a sphere and a terrain of about 10,000, 100,000 and
// 400,000 triangles, on the HPGL plotter writing to /dev/null, with the mode
// on and, for comparison, off. A run covers the whole program: start,
// drawing, and the stop that ends the scene.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/peers/workload.h"
#include "kalto.h"

namespace {

enum class Mesh { sphere, terrain };

void drawmesh(benchmark::State &state, Mesh mesh, bool hidden) {
  long count = 0;
  float *t = workloadmesh(mesh == Mesh::terrain, static_cast<long>(state.range(0)), &count);
  for (auto _ : state) {
    voutput("/dev/null");
    vstart("hpgla4");
    perspective(MESHFOV, 1, MESHNEAR, MESHFAR);
    polarview(MESHDISTANCE, MESHAZIMUTH, MESHINCIDENCE, 0);
    hiddenlines(hidden ? 1 : 0);
    for (long i = 0; i < count; i++) poly(3, reinterpret_cast<float(*)[3]>(t + 9 * i));
    vexit();
  }
  state.counters["faces"] = static_cast<double>(count);
  state.SetItemsProcessed(state.iterations() * count);
  std::free(t);
}

void sizes(benchmark::internal::Benchmark *b) { b->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond); }

BENCHMARK_CAPTURE(drawmesh, sphere_hidden, Mesh::sphere, true)->Apply(sizes);
BENCHMARK_CAPTURE(drawmesh, sphere_plain, Mesh::sphere, false)->Apply(sizes);
BENCHMARK_CAPTURE(drawmesh, terrain_hidden, Mesh::terrain, true)->Apply(sizes);
BENCHMARK_CAPTURE(drawmesh, terrain_plain, Mesh::terrain, false)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
