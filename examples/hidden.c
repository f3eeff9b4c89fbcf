/* A landscape with hidden lines removed: a terrain of quads that are not
 * planar, a filled cube, a pyramid and an upright caption in Hershey letters,
 * on the device named by VDEVICE (for example VDEVICE=svg hidden > h.svg).
 * With the argument "off" the same scene is drawn with the mode off, every
 * line showing. */
#include <math.h>
#include <string.h>

#include "kalto.h"

#define STEPS 20 /* quads along each side of the terrain, which spans -1..1 */

/* The pens: the picture is drawn in dark inks on white. */
enum { PAPER = 7, LAND = 8, BOX = 9, ROOF = 10, TEXT = 11 };

static double height(double x, double y) {
  return 0.12 * sin(3.0 * x + 0.5) * cos(2.5 * y) + 0.06 * sin(7.0 * y) - 0.1 * x * y;
}

static double at(int k) { return -1.0 + 2.0 * k / STEPS; }

static void terrain(void) {
  int i, k;
  float q[4][3];
  color(LAND);
  for (i = 0; i < STEPS; i++)
    for (k = 0; k < STEPS; k++) {
      const double x[4] = {at(i), at(i + 1), at(i + 1), at(i)}, y[4] = {at(k), at(k), at(k + 1), at(k + 1)};
      int c;
      for (c = 0; c < 4; c++) {
        q[c][0] = (float)x[c];
        q[c][1] = (float)y[c];
        q[c][2] = (float)height(x[c], y[c]);
      }
      poly(4, q);
    }
}

/* A box of side s standing on the terrain at (cx, cy): six faces. */
static void box(double cx, double cy, double s) {
  static const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  float v[8][3], f[4][3];
  const double z0 = height(cx, cy) - 0.05;
  int i, k;
  for (i = 0; i < 8; i++) {
    v[i][0] = (float)(cx + ((i & 1) ^ ((i >> 1) & 1) ? s / 2 : -s / 2));
    v[i][1] = (float)(cy + (i & 2 ? s / 2 : -s / 2));
    v[i][2] = (float)(z0 + (i & 4 ? s : 0.0));
  }
  for (i = 0; i < 6; i++) {
    for (k = 0; k < 4; k++) memcpy(f[k], v[faces[i][k]], sizeof f[k]);
    poly(4, f);
  }
}

/* A four-sided pyramid of base b and height h standing at (cx, cy). */
static void pyramid(double cx, double cy, double b, double h) {
  float base[4][3], side[3][3];
  const double z0 = height(cx, cy) - 0.05;
  int i;
  for (i = 0; i < 4; i++) {
    base[i][0] = (float)(cx + (i == 1 || i == 2 ? b / 2 : -b / 2));
    base[i][1] = (float)(cy + (i >= 2 ? b / 2 : -b / 2));
    base[i][2] = (float)z0;
  }
  poly(4, base);
  for (i = 0; i < 4; i++) {
    memcpy(side[0], base[i], sizeof side[0]);
    memcpy(side[1], base[(i + 1) % 4], sizeof side[1]);
    side[2][0] = (float)cx;
    side[2][1] = (float)cy;
    side[2][2] = (float)(z0 + h);
    poly(3, side);
  }
}

/* The caption stands upright across the back of the terrain; the cube hides
 * its end. */
static void caption(void) {
  pushmatrix();
  translate(-0.95, 0.75, 0.2);
  rotate(90.0, 'x');
  color(TEXT);
  textsize(0.16, 0.2);
  move(0.0, 0.0, 0.0);
  drawstr("HIDDEN LINES");
  popmatrix();
}

int main(int argc, char **argv) {
  const int hide = !(argc > 1 && strcmp(argv[1], "off") == 0);
  prefsize(600, 600); /* a square window or picture */
  vstart(NULL);
  mapcolor(PAPER, 255, 255, 255);
  mapcolor(LAND, 0, 110, 40);
  mapcolor(BOX, 200, 60, 20);
  mapcolor(ROOF, 30, 60, 200);
  mapcolor(TEXT, 0, 0, 0);
  color(PAPER);
  clear();

  perspective(35.0, 1.0, 1.0, 20.0);
  polarview(4.6, 25.0, 62.0, 0.0);
  hiddenlines(hide);

  terrain();
  caption();
  color(BOX);
  fillmode(1);
  box(0.35, 0.15, 0.45);
  fillmode(0);
  color(ROOF);
  pyramid(-0.1, -0.35, 0.5, 0.55);
  hiddenlines(0); /* draws the scene */

  getkey(); /* on a window: look before it closes; a plotter returns at once */
  vexit();
  return 0;
}
