/* A wireframe cube in perspective, seen from a corner with lookat, on the
 * device named by VDEVICE (for example VDEVICE=hpgla4 cube > cube.hpgl).
 * The cube spans -1..1 on every axis; the eye is at (3, 2.5, 4). */
#include "kalto.h"

/* The cube's corners: bit 0 of the index picks x, bit 1 y, bit 2 z. */
static double corner(int i, int bit) { return (i >> bit) & 1 ? 1.0 : -1.0; }

int main(void) {
  int i, bit;
  vstart(NULL);

  /* The projection first; the viewing transformation pre-multiplies it. */
  perspective(50.0, 1.0, 1.0, 20.0);
  lookat(3.0, 2.5, 4.0, 0.0, 0.0, 0.0, 0.0);

  /* Every edge joins two corners that differ in one bit. */
  color(1);
  for (i = 0; i < 8; i++)
    for (bit = 0; bit < 3; bit++)
      if (!((i >> bit) & 1)) {
        int j = i | (1 << bit);
        move(corner(i, 0), corner(i, 1), corner(i, 2));
        draw(corner(j, 0), corner(j, 1), corner(j, 2));
      }

  getkey(); /* on a window: look before it closes; a plotter returns at once */
  vexit();
  return 0;
}
