/* A program built only against the installed library: it takes what to do
 * from its arguments and leaves the plotter stream on standard output. */
#include <stdio.h>
#include <string.h>

#include <kalto.h>

int main(int argc, char **argv) {
  const char *mode = argc > 1 ? argv[1] : "";
  const char *device = argc > 2 ? argv[2] : "hpgla4";
  int i;

  if (strcmp(mode, "start") == 0) {
    vstart(device);
  } else if (strcmp(mode, "worked") == 0) {
    vstart(device);
    color(1);
    move2(-1, -1);
    draw2(1, -1);
    draw2(1, 1);
  } else if (strcmp(mode, "polyline") == 0) {
    vstart(device);
    move2(-0.9, -0.9);
    for (i = 1; i <= 100; i++) draw2(-0.9 + 0.018 * i, i % 2 ? 0.5 : -0.5);
  } else if (strcmp(mode, "fatal") == 0) {
    vstart(device);
    popmatrix();
  } else {
    vstart(mode);
  }
  vexit();
  return 0;
}
