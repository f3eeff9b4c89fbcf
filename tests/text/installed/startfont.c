/* Starts the A4 plotter, writing to argv[1], and draws one string in the
 * start-up font. Exits 0 when that font is the Hershey "futura.l" (96
 * characters), 2 when the start fell back to the hardware font. */
#include <string.h>

#include "kalto.h"

int main(int argc, char **argv) {
  int hershey;
  if (argc != 2) return 3;
  voutput(argv[1]);
  vstart("hpgla4");
  hershey = fontcharcount() == 96;
  move2(0, 0);
  drawstr("A");
  vexit();
  return hershey ? 0 : 2;
}
