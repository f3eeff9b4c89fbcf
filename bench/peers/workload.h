/* The workloads the peer programs draw, generated the same way in each: a
 * fixed pseudo-random sequence, so every program draws the same picture. */
#ifndef KALTO_BENCH_WORKLOAD_H
#define KALTO_BENCH_WORKLOAD_H

#include <stdint.h>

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

#endif
