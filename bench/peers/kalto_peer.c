/* kalto's side of the peer comparison, and the hidden-line workloads.
 * Usage: kalto_peer polyline|text|lines|sphere|terrain|sphere-plain|terrain-plain COUNT OUTPUT
 * (lines draws on the window device; OUTPUT is then not written. sphere and
 * terrain draw a mesh of about COUNT triangles, every edge, with hidden lines
 * removed; the -plain forms draw the same with the mode off.) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kalto.h"
#include "workload.h"

static void polyline(long count) {
  Sequence s;
  seqstart(&s);
  vstart("hpgla4");
  double x = seqcoord(&s), y = seqcoord(&s);
  move2(x, y);
  for (long i = 0; i < count; i++) {
    x = seqcoord(&s);
    y = seqcoord(&s);
    draw2(x, y);
  }
  vexit();
}

static void text(long count) {
  Sequence s;
  seqstart(&s);
  char line[TEXTLEN + 1];
  vstart("hpgla4");
  font("futura.l");
  textsize(TEXTSIZE, TEXTSIZE);
  for (long i = 0; i < count; i++) {
    double x = seqcoord(&s), y = seqcoord(&s);
    seqtext(&s, line, TEXTLEN);
    move2(x, y);
    drawstr(line);
  }
  vexit();
}

/* Separate random lines on the window device; done when the device has
 * stopped, by which time every line is on the screen. */
static void lines(long count) {
  Sequence s;
  seqstart(&s);
  prefsize(WINDOWSIDE, WINDOWSIDE);
  vstart("mswin");
  color(7);
  for (long i = 0; i < count; i++) {
    double x0 = seqcoord(&s), y0 = seqcoord(&s), x1 = seqcoord(&s), y1 = seqcoord(&s);
    move2(x0, y0);
    draw2(x1, y1);
  }
  vexit();
}

/* Every triangle of a mesh outlined with poly, seen as the benchmark sees it. */
static void mesh(int terrain, int hidden, long faces) {
  long count;
  float *t = workloadmesh(terrain, faces, &count);
  vstart("hpgla4");
  perspective(MESHFOV, 1, MESHNEAR, MESHFAR);
  polarview(MESHDISTANCE, MESHAZIMUTH, MESHINCIDENCE, 0);
  hiddenlines(hidden);
  for (long i = 0; i < count; i++) poly(3, (float(*)[3])(t + 9 * i));
  vexit();
  free(t);
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: kalto_peer WORKLOAD COUNT OUTPUT\n");
    return 2;
  }
  long count = atol(argv[2]);
  voutput(argv[3]);
  if (strcmp(argv[1], "polyline") == 0) {
    polyline(count);
  } else if (strcmp(argv[1], "text") == 0) {
    text(count);
  } else if (strcmp(argv[1], "lines") == 0) {
    lines(count);
  } else if (strncmp(argv[1], "sphere", 6) == 0 || strncmp(argv[1], "terrain", 7) == 0) {
    mesh(argv[1][0] == 't', strstr(argv[1], "-plain") == NULL, count);
  } else {
    fprintf(stderr, "kalto_peer: unknown workload %s\n", argv[1]);
    return 2;
  }
  return 0;
}
