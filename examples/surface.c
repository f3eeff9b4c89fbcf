/* A rippled surface z = f(x, y) drawn as a mesh of lines and seen at an angle
 * with polarview, once in each quarter of the device from four azimuths, on
 * the device named by VDEVICE (for example VDEVICE=hpgla4 surface > s.hpgl). */
#include <math.h>

#include "kalto.h"

#define STEPS 24   /* mesh lines in each direction */
#define EXTENT 6.0 /* the mesh spans -EXTENT..EXTENT in x and y */

static double height(double x, double y) {
  double r = sqrt(x * x + y * y);
  return 2.0 * cos(r) * exp(-r / 4.0);
}

static double at(int k) { return -EXTENT + 2.0 * EXTENT * k / STEPS; }

/* Lines of constant x, then lines of constant y: each a connected polyline. */
static void mesh(void) {
  int i, k;
  for (i = 0; i <= STEPS; i++) {
    move(at(i), at(0), height(at(i), at(0)));
    for (k = 1; k <= STEPS; k++) draw(at(i), at(k), height(at(i), at(k)));
  }
  for (i = 0; i <= STEPS; i++) {
    move(at(0), at(i), height(at(0), at(i)));
    for (k = 1; k <= STEPS; k++) draw(at(k), at(i), height(at(k), at(i)));
  }
}

int main(void) {
  /* Lower left, lower right, upper left, upper right. */
  static const double left[4] = {-1, 0, -1, 0}, bottom[4] = {-1, -1, 0, 0};
  int q;
  vstart(NULL);

  for (q = 0; q < 4; q++) {
    viewport(left[q], left[q] + 1, bottom[q], bottom[q] + 1);
    perspective(45.0, 1.0, 1.0, 100.0);
    /* 25 away, 60 degrees down from overhead, the azimuth turning by 30. */
    polarview(25.0, 30.0 * q, 60.0, 0.0);
    color(1 + q);
    mesh();
  }

  getkey(); /* on a window: look before it closes; a plotter returns at once */
  vexit();
  return 0;
}
