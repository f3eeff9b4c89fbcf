/* The cube example (examples/cube.c) run again and again in one process,
 * timed from inside: what the Python cube example (cube_peer.py) is compared
 * with. Its output goes to /dev/null on "hpgla4".
 *
 *   cube_peer REPEATS
 *
 * prints the seconds per example. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* The example itself, its main renamed, so that what is timed is its own
 * code. */
#define main cubeexample
#include "examples/cube.c"
#undef main

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  long n, k;
  double start;
  if (argc != 2 || (n = atol(argv[1])) <= 0) {
    fprintf(stderr, "usage: cube_peer REPEATS\n");
    return 2;
  }
  setenv("VDEVICE", "hpgla4", 1);
  start = now();
  for (k = 0; k < n; k++) {
    voutput("/dev/null");
    cubeexample();
  }
  printf("%.9f\n", (now() - start) / n);
  return 0;
}
