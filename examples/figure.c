/* A frame, a five-pointed star and a spiral cut off by a smaller viewport,
 * on the device named by VDEVICE (for example VDEVICE=hpgla4 figure > a.hpgl).
 * Written in C to show that the library needs nothing of C++ from its users. */
#include <math.h>

#include "kalto.h"

static const double PI = 3.14159265358979;

static void frame(void) {
  move2(-1, -1);
  draw2(1, -1);
  draw2(1, 1);
  draw2(-1, 1);
  draw2(-1, -1);
}

int main(void) {
  int i;
  vstart(NULL);

  color(1);
  frame();

  /* Every second point of a pentagon: one pen-up move, then a closed path. */
  color(2);
  for (i = 0; i <= 5; i++) {
    double a = PI / 2 + i * 4 * PI / 5;
    if (i == 0)
      move2(0.5 * cos(a), 0.5 * sin(a));
    else
      draw2(0.5 * cos(a), 0.5 * sin(a));
  }

  /* The lower right quarter of the surface; the spiral grows past its edges
   * and is clipped there. */
  color(3);
  viewport(0, 1, -1, 0);
  frame();
  move2(0, 0);
  for (i = 1; i <= 400; i++) {
    double a = i * 8 * PI / 400;
    double r = 1.6 * i / 400;
    draw2(r * cos(a), r * sin(a));
  }

  vexit();
  return 0;
}
