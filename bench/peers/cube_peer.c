/* The cube example's drawing (examples/cube.c, the Python examples'
 * cube.py) repeated in one process, timed from inside: what the Python
 * binding's time is compared with.
 *
 *   cube_peer REPEATS whole   vstart, the drawing, vexit, REPEATS times
 *   cube_peer REPEATS calls   one start; the drawing's calls REPEATS times
 *
 * Output goes to /dev/null on "hpgla4"; prints the seconds per drawing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "kalto.h"

static double corner(int i, int bit) { return (i >> bit) & 1 ? 1.0 : -1.0; }

static void cube(void) {
  int i, bit;
  perspective(50.0, 1.0, 1.0, 20.0);
  lookat(3.0, 2.5, 4.0, 0.0, 0.0, 0.0, 0.0);
  color(1);
  for (i = 0; i < 8; i++)
    for (bit = 0; bit < 3; bit++)
      if (!((i >> bit) & 1)) {
        int j = i | (1 << bit);
        move(corner(i, 0), corner(i, 1), corner(i, 2));
        draw(corner(j, 0), corner(j, 1), corner(j, 2));
      }
  getkey();
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  long n, k;
  int whole;
  double start;
  if (argc != 3 || (n = atol(argv[1])) <= 0) {
    fprintf(stderr, "usage: cube_peer REPEATS whole|calls\n");
    return 2;
  }
  whole = strcmp(argv[2], "whole") == 0;
  start = now();
  if (!whole) {
    voutput("/dev/null");
    vstart("hpgla4");
  }
  for (k = 0; k < n; k++) {
    if (whole) {
      voutput("/dev/null");
      vstart("hpgla4");
    }
    cube();
    if (whole) vexit();
  }
  if (!whole) vexit();
  printf("%.9f\n", (now() - start) / n);
  return 0;
}
