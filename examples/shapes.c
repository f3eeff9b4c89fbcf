/* Polygons filled, outlined and hatched, and a cube whose faces turned away
 * from the eye are removed, on the device named by VDEVICE (for example
 * VDEVICE=hpgla4 shapes > shapes.hpgl). Each quarter of the device holds one
 * picture. A plotter cannot fill: it draws a filled polygon's outline. */
#include "kalto.h"

static float triangle[3][2] = {{-0.9f, -0.6f}, {-0.1f, -0.6f}, {-0.5f, 0.6f}};
static float diamond[4][2] = {{0.5f, -0.6f}, {0.9f, 0.0f}, {0.5f, 0.6f}, {0.1f, 0.0f}};

/* A U standing on its base: its notch is left empty by the hatching. */
static float letteru[8][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {0.3f, 0.8f},
                              {0.3f, -0.2f},  {-0.3f, -0.2f}, {-0.3f, 0.8f}, {-0.8f, 0.8f}};

/* The cube -1..1, each face counterclockwise seen from outside, so that the
 * faces turned towards the eye appear counterclockwise on the device. */
static float faces[6][4][3] = {
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     /* x = 1 */
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, /* x = -1 */
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     /* y = 1 */
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, /* y = -1 */
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     /* z = 1 */
    {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, /* z = -1 */
};

int main(void) {
  int i;
  vstart(NULL);
  color(1);
  rect(-1, -1, 1, 1); /* a frame around the whole square, as four lines */

  /* Upper left: a filled triangle beside an outlined diamond. */
  viewport(-1, 0, 0, 1);
  fillmode(1);
  poly2(3, triangle);
  fillmode(0);
  poly2(4, diamond);

  /* Upper right: a square hatched at 45 degrees. */
  viewport(0, 1, 0, 1);
  hatchmode(1);
  hatchang(45);
  hatchpitch(0.1);
  rect(-0.8, -0.8, 0.8, 0.8);

  /* Lower left: the U, hatched across. */
  viewport(-1, 0, -1, 0);
  hatchang(0);
  poly2(8, letteru);

  /* Lower right: the cube in perspective, seen from above a corner. */
  viewport(0, 1, -1, 0);
  fillmode(1);
  backfacemode(1);
  perspective(50.0, 1.0, 1.0, 20.0);
  lookat(3.0, 2.5, 4.0, 0.0, 0.0, 0.0, 0.0);
  for (i = 0; i < 6; i++) poly(4, faces[i]);

  getkey(); /* on a window: look before it closes; a plotter returns at once */
  vexit();
  return 0;
}
