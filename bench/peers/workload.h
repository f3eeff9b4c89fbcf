/* The workloads the peer programs draw, generated the same way in each: a
 * fixed pseudo-random sequence, so every program draws the same picture. */
#ifndef KALTO_BENCH_WORKLOAD_H
#define KALTO_BENCH_WORKLOAD_H

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  uint64_t state;
} Sequence;

static inline void seqstart(Sequence *s) { s->state = 0x9E3779B97F4A7C15ull; }

/* xorshift64*: a uniform value in [0, 1). */
static inline double seqnext(Sequence *s) {
  uint64_t x = s->state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  s->state = x;
  return (double)((x * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

/* A coordinate inside the view: -0.9 .. 0.9. */
static inline double seqcoord(Sequence *s) { return seqnext(s) * 1.8 - 0.9; }

/* A string of n printable characters (n + 1 bytes with the terminator). */
static inline void seqtext(Sequence *s, char *text, int n) {
  for (int i = 0; i < n; i++) text[i] = (char)(' ' + 1 + (int)(seqnext(s) * 94));
  text[n] = '\0';
}

/* Sizes of the text workload: strings of TEXTLEN characters, TEXTSIZE high. */
enum { TEXTLEN = 40 };
static const double TEXTSIZE = 0.02;

/* Side of the window of the window workload, in pixels. */
enum { WINDOWSIDE = 500 };

/* Where the window device puts a coordinate of -1 .. 1 on that window: the
 * full viewport spans WINDOWSIDE - 1 pixels; the coordinate is a 32-bit
 * float, and a half is added before truncating. Rows count downwards:
 * row = WINDOWSIDE - 1 - windowpixel(y). */
static inline int windowpixel(double v) {
  const double half = (WINDOWSIDE - 1) / 2.0;
  return (int)((double)(float)v * half + half + 0.5);
}

/* The hidden-line workload's view of both meshes: perspective(MESHFOV, 1,
 * MESHNEAR, MESHFAR), then polarview(MESHDISTANCE, MESHAZIMUTH,
 * MESHINCIDENCE, 0). */
static const double MESHFOV = 40, MESHNEAR = 1, MESHFAR = 20;
static const double MESHDISTANCE = 3.5, MESHAZIMUTH = 30, MESHINCIDENCE = 60;

/* Meshes of the hidden-line workload, as arrays of triangles (nine floats
 * each, counterclockwise seen from outside), allocated with malloc; *count is
 * set to the number of triangles. Both are grids of n by m cells over a
 * surface that corner(i, k, n, m, p) places point (i, k) of; each cell is cut
 * into two triangles along its diagonal from corner (i, k), and a triangle
 * with two corners on one point (at a sphere's poles) is left out. */
static inline float *gridmesh(int n, int m, void (*corner)(int, int, int, int, float *), long *count) {
  float *t = (float *)malloc(sizeof(float) * 9 * 2 * (size_t)n * m);
  long made = 0;
  for (int i = 0; i < n; i++)
    for (int k = 0; k < m; k++) {
      float p[4][3];
      static const int di[4] = {0, 1, 1, 0}, dk[4] = {0, 0, 1, 1}, tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (int c = 0; c < 4; c++) corner(i + di[c], k + dk[c], n, m, p[c]);
      for (int h = 0; h < 2; h++) {
        const float *a = p[tri[h][0]], *b = p[tri[h][1]], *c = p[tri[h][2]];
        if (memcmp(a, b, sizeof p[0]) == 0 || memcmp(b, c, sizeof p[0]) == 0 || memcmp(c, a, sizeof p[0]) == 0)
          continue;
        memcpy(t + 9 * made, a, sizeof p[0]);
        memcpy(t + 9 * made + 3, b, sizeof p[0]);
        memcpy(t + 9 * made + 6, c, sizeof p[0]);
        made++;
      }
    }
  *count = made;
  return t;
}

/* Point (i, k) of a sphere of radius 1 about the origin: i counts n bands of
 * latitude from the north pole, k m sectors of longitude. Each pole is made
 * one point, the same bits whatever the longitude. */
static inline void spherepoint(int i, int k, int n, int m, float *p) {
  const double th = M_PI * i / n, ph = 2 * M_PI * k / m;
  const int pole = i == 0 || i == n;
  p[0] = pole ? 0.0f : (float)(sin(th) * cos(ph));
  p[1] = pole ? 0.0f : (float)(sin(th) * sin(ph));
  p[2] = (float)(i == n ? -1.0 : cos(th));
}

/* Height of the terrain over (x, y) in -1..1. */
static inline double terrainheight(double x, double y) {
  return 0.25 * sin(4.0 * x) * cos(3.0 * y) + 0.1 * sin(9.0 * x + 5.0 * y) + 0.05 * cos(17.0 * y);
}

static inline void terrainpoint(int i, int k, int n, int m, float *p) {
  const double x = -1.0 + 2.0 * i / n, y = -1.0 + 2.0 * k / m;
  p[0] = (float)x;
  p[1] = (float)y;
  p[2] = (float)terrainheight(x, y);
}

/* A sphere of `bands` bands and twice as many sectors: 4 bands^2 - 4 bands
 * triangles. */
static inline float *spheremesh(int bands, long *count) { return gridmesh(bands, 2 * bands, spherepoint, count); }

/* A terrain over -1..1 squared from an n x n grid: 2 n^2 triangles. */
static inline float *terrainmesh(int n, long *count) { return gridmesh(n, n, terrainpoint, count); }

/* The terrain (terrain non-zero) or the sphere of about `faces` triangles. */
static inline float *workloadmesh(int terrain, long faces, long *count) {
  return terrain ? terrainmesh((int)lround(sqrt(faces / 2.0)), count)
                 : spheremesh((int)lround(sqrt(faces / 4.0)), count);
}

#endif
