/* The square-distortion demonstration. A viewport that is not square
 * stretches a square drawn in it; a projection whose bounds follow the
 * viewport's proportions puts it right again. Five pictures, each with its
 * caption, and a key wait after each. */
#include <stdio.h>

#include "kalto.h"

/* Room for the longest caption with both factors at their widest. */
#define CAPTIONLEN 120

void kaltomain(int argc, char **argv) {
  float fx, fy;
  char caption[CAPTIONLEN];
  (void)argc;
  (void)argv;

  vstart("mswin");
  color(0);
  clear();
  /* How many times the window is wider and taller than the square that the
   * full viewport covers. */
  getsurfacefactors(&fx, &fy);

  /* 1: the whole window as viewport, the default projection: stretched. */
  viewport(-1.0, fx, -1.0, fy);
  color(1);
  rect(-0.5, -0.5, 0.5, 0.5);
  move2(-1.0, 0.9);
  snprintf(caption, sizeof caption, "Distorted square (viewport(-1, %7.3f, -1, %7.3f))", fx, fy);
  drawstr(caption);
  getkey();

  /* 2: the projection widened by the same factors: square again. */
  ortho2(-1.0, fx, -1.0, fy);
  color(3);
  rect(-0.5, -0.5, 0.5, 0.5);
  move2(-1.0, -0.9);
  snprintf(caption, sizeof caption, "Fixed up square with ortho2(-1, %7.3f, -1, %7.3f)", fx, fy);
  drawstr(caption);
  getkey();

  /* 3: a fresh picture in a 0 to 5 world on the square viewport. */
  color(0);
  clear();
  viewport(-1.0, 1.0, -1.0, 1.0);
  ortho2(0.0, 5.0, 0.0, 5.0);
  textsize(0.1, 0.1);
  color(2);
  rect(1.0, 1.0, 3.0, 3.0);
  move2(0.0, 4.5);
  drawstr("Square from 0 - 3, 0 - 3");
  getkey();

  /* 4: the same world on the widened viewport: stretched. */
  viewport(-1.0, fx, -1.0, fy);
  color(4);
  rect(1.0, 1.0, 3.0, 3.0);
  move2(0.0, 0.5);
  drawstr("Distorted square from 0 - 3, 0 - 3");
  getkey();

  /* 5: the world widened as the viewport was: square again. */
  ortho2(0.0, (fx + 1) * 5 / 2, 0.0, (fy + 1) * 5 / 2);
  color(5);
  rect(1.0, 1.0, 3.0, 3.0);
  move2(0.0, 2.5);
  drawstr("Fixed up  square from 0 - 3, 0 - 3");
  getkey();

  vexit();
}
