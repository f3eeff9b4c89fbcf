/* The workloads the peer programs draw, generated the same way in each: a
 * fixed pseudo-random sequence, so every program draws the same picture. */
#ifndef KALTO_BENCH_WORKLOAD_H
#define KALTO_BENCH_WORKLOAD_H

#include <math.h>
#include <stdint.h>
#include <stdlib.h>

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

/* The hidden-line workload's view of both meshes: perspective(MESHFOV, 1,
 * MESHNEAR, MESHFAR), then polarview(MESHDISTANCE, MESHAZIMUTH,
 * MESHINCIDENCE, 0). */
static const double MESHFOV = 40, MESHNEAR = 1, MESHFAR = 20;
static const double MESHDISTANCE = 3.5, MESHAZIMUTH = 30, MESHINCIDENCE = 60;

/* Meshes of the hidden-line workload, as arrays of triangles (nine floats
 * each, counterclockwise seen from outside), allocated with malloc; *count is
 * set to the number of triangles.
 * A sphere of radius 1 about the origin from `bands` bands of latitude and
 * twice as many sectors: 4 bands^2 - 4 bands triangles. */
static inline float *spheremesh(int bands, long *count) {
  const int sectors = 2 * bands;
  float *t = (float *)malloc(sizeof(float) * 9 * 2 * (size_t)bands * sectors);
  long n = 0;
  for (int b = 0; b < bands; b++)
    for (int s = 0; s < sectors; s++) {
      float p[4][3];
      for (int k = 0; k < 4; k++) {
        const int bb = b + (k == 1 || k == 2), ss = s + (k >= 2);
        const double th = M_PI * bb / bands, ph = 2 * M_PI * ss / sectors;
        p[k][0] = (float)(sin(th) * cos(ph));
        p[k][1] = (float)(sin(th) * sin(ph));
        p[k][2] = (float)cos(th);
      }
      /* p0 p1 p3 and p1 p2 p3; the one at each pole has no area */
      static const int tri[2][3] = {{0, 1, 3}, {1, 2, 3}};
      for (int h = 0; h < 2; h++) {
        if ((h == 0 && b == 0) || (h == 1 && b + 1 == bands)) continue;
        for (int k = 0; k < 3; k++)
          for (int c = 0; c < 3; c++) t[9 * n + 3 * k + c] = p[tri[h][k]][c];
        n++;
      }
    }
  *count = n;
  return t;
}

/* Height of the terrain over (x, y) in -1..1. */
static inline double terrainheight(double x, double y) {
  return 0.25 * sin(4.0 * x) * cos(3.0 * y) + 0.1 * sin(9.0 * x + 5.0 * y) + 0.05 * cos(17.0 * y);
}

/* A terrain over -1..1 squared from an n x n grid: 2 n^2 triangles. */
static inline float *terrainmesh(int n, long *count) {
  float *t = (float *)malloc(sizeof(float) * 9 * 2 * (size_t)n * n);
  long m = 0;
  for (int i = 0; i < n; i++)
    for (int k = 0; k < n; k++) {
      float p[4][3];
      for (int c = 0; c < 4; c++) {
        const double x = -1.0 + 2.0 * (i + (c == 1 || c == 2)) / n, y = -1.0 + 2.0 * (k + (c >= 2)) / n;
        p[c][0] = (float)x;
        p[c][1] = (float)y;
        p[c][2] = (float)terrainheight(x, y);
      }
      static const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (int h = 0; h < 2; h++, m++)
        for (int v = 0; v < 3; v++)
          for (int c = 0; c < 3; c++) t[9 * m + 3 * v + c] = p[tri[h][v]][c];
    }
  *count = m;
  return t;
}

#endif
