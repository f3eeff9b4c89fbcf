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

#endif
