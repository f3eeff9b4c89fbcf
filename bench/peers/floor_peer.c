/* The floor for the HPGL polyline: only formats and writes the pen-down
 * commands that a polyline of the same points needs, as fast as it can.
 * Usage: floor_peer polyline COUNT OUTPUT */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "workload.h"

enum { BUFSIZE = 1 << 16 };
static char buf[BUFSIZE];
static size_t len;

static void putnum(int v) {
  char tmp[12];
  int n = 0;
  unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
  do {
    tmp[n++] = (char)('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) buf[len++] = '-';
  while (n) buf[len++] = tmp[--n];
}

int main(int argc, char **argv) {
  if (argc != 4 || strcmp(argv[1], "polyline") != 0) {
    fprintf(stderr, "usage: floor_peer polyline COUNT OUTPUT\n");
    return 2;
  }
  long count = atol(argv[2]);
  FILE *out = fopen(argv[3], "wb");
  if (!out) return 1;
  Sequence s;
  seqstart(&s);
  /* The same device image as the A4 plotter: 7320 units for -1..1. */
  for (long i = 0; i <= count; i++) {
    double x = seqcoord(&s), y = seqcoord(&s);
    if (len > BUFSIZE - 32) {
      fwrite(buf, 1, len, out);
      len = 0;
    }
    memcpy(buf + len, i == 0 ? "PU " : "PD ", 3);
    len += 3;
    putnum((int)(x * 3660 + 3660.5));
    buf[len++] = ' ';
    putnum((int)(y * 3660 + 3660.5));
    memcpy(buf + len, ";\r\n", 3);
    len += 3;
  }
  fwrite(buf, 1, len, out);
  fclose(out);
  return 0;
}
