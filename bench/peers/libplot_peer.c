/* GNU libplot's side of the peer comparison, drawing what kalto_peer draws.
 * Usage: libplot_peer polyline|text|lines COUNT OUTPUT */
#include <stdio.h>
/* plot.h needs FILE declared first. */
#include <plot.h>
#include <stdlib.h>
#include <string.h>

#include "workload.h"

/* Draws, with GNU libplot, the same pseudo-random polyline, text or separate-line workloads that
   kalto_peer draws, taken from the shared Sequence in workload.h so both programs see identical
   coordinates. main picks the workload by name; each workload opens a plotter, draws, then closes
   and deletes it. HPGL plotters get an A4 page; the lines workload builds its own X plotter with a
   square bitmap. */
static plPlotter *openplotter(const char *type, FILE *out) {
  plPlotterParams *params = pl_newplparams();
  pl_setplparam(params, "PAGESIZE", (void *)"a4");
  plPlotter *p = pl_newpl_r(type, NULL, out, stderr, params);
  if (p == NULL || pl_openpl_r(p) < 0) {
    fprintf(stderr, "libplot_peer: cannot open a %s plotter\n", type);
    exit(1);
  }
  /* User space -1..1 on both axes, so seqcoord values in -0.9..0.9 fall inside the page, as in
     kalto's default viewport. */
  pl_fspace_r(p, -1, -1, 1, 1);
  return p;
}

static void closeplotter(plPlotter *p) {
  /* Closing comes before deleting, so the page is ended and its output written while the plotter
     still exists. */
  pl_closepl_r(p);
  pl_deletepl_r(p);
}

static void polyline(long count, FILE *out) {
  Sequence s;
  seqstart(&s);
  plPlotter *p = openplotter("hpgl", out);
  double x = seqcoord(&s), y = seqcoord(&s);
  /* One move, then count continuations: a single connected path of count segments, as kalto_peer's
     move2 and draw2 make. */
  pl_fmove_r(p, x, y);
  for (long i = 0; i < count; i++) {
    x = seqcoord(&s);
    y = seqcoord(&s);
    pl_fcont_r(p, x, y);
  }
  closeplotter(p);
}

/* libplot's stroked Hershey font, the nearest to kalto's futura.l. */
static void text(long count, FILE *out) {
  Sequence s;
  seqstart(&s);
  char line[TEXTLEN + 1];
  plPlotter *p = openplotter("hpgl", out);
  pl_fontname_r(p, "HersheySans");
  pl_ffontsize_r(p, TEXTSIZE);
  for (long i = 0; i < count; i++) {
    double x = seqcoord(&s), y = seqcoord(&s);
    seqtext(&s, line, TEXTLEN);
    pl_fmove_r(p, x, y);
    pl_alabel_r(p, 'l', 'b', line);
  }
  closeplotter(p);
}

/* The same lines on libplot's X plotter, flushed to the server at the end. */
static void lines(long count, FILE *out) {
  Sequence s;
  seqstart(&s);
  char size[32];
  /* With WINDOWSIDE at 500 this gives "500x500", matching the window kalto_peer asks for with
     prefsize. */
  snprintf(size, sizeof size, "%dx%d", WINDOWSIDE, WINDOWSIDE);
  plPlotterParams *params = pl_newplparams();
  pl_setplparam(params, "BITMAPSIZE", size);
  pl_setplparam(params, "VANISH_ON_DELETE", (void *)"yes");
  plPlotter *p = pl_newpl_r("X", NULL, out, stderr, params);
  if (p == NULL || pl_openpl_r(p) < 0) {
    fprintf(stderr, "libplot_peer: cannot open an X plotter\n");
    exit(1);
  }
  pl_fspace_r(p, -1, -1, 1, 1);
  pl_pencolorname_r(p, "white");
  pl_bgcolorname_r(p, "black");
  /* Erasing after setting the background paints the black before any line. */
  pl_erase_r(p);
  for (long i = 0; i < count; i++) {
    double x0 = seqcoord(&s), y0 = seqcoord(&s), x1 = seqcoord(&s), y1 = seqcoord(&s);
    pl_fline_r(p, x0, y0, x1, y1);
  }
  /* Pushes pending X requests out, so every line has reached the server before the run ends. */
  pl_flushpl_r(p);
  closeplotter(p);
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: libplot_peer polyline COUNT OUTPUT\n");
    return 2;
  }
  long count = atol(argv[2]);
  FILE *out = fopen(argv[3], "wb");
  if (!out) return 1;
  if (strcmp(argv[1], "polyline") == 0) {
    polyline(count, out);
  } else if (strcmp(argv[1], "text") == 0) {
    text(count, out);
  } else if (strcmp(argv[1], "lines") == 0) {
    lines(count, out);
  } else {
    fprintf(stderr, "libplot_peer: unknown workload %s\n", argv[1]);
    return 2;
  }
  fclose(out);
  return 0;
}
