/* kalto's side of the peer comparison.
 * Usage: kalto_peer polyline|text|lines COUNT OUTPUT
 * (lines draws on the window device; OUTPUT is then not written) */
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

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: kalto_peer polyline COUNT OUTPUT\n");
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
  } else {
    fprintf(stderr, "kalto_peer: unknown workload %s\n", argv[1]);
    return 2;
  }
  return 0;
}
