/* A specimen page: the name of every Hershey font the library installs, set
 * in that font, on the device VDEVICE names (for example
 * VDEVICE=hpgla4 specimen > specimen.hpgl). A font that is not installed is
 * left out. */
#include "kalto.h"

/* The fonts converted from the Hershey data: futura.l and futura.m are
 * futural and futuram, the others keep their data file's name. */
static const char *const fonts[] = {
    "futura.l",  "futura.m",  "rowmans",   "rowmand",  "rowmant",  "timesr",   "timesrb", "timesi",
    "timesib",   "timesg",    "scripts",   "scriptc",  "cursive",  "gothiceng", "gothicger", "gothicita",
    "gothgbt",   "gothgrt",   "gothitt",   "greek",    "greekc",   "greeks",   "cyrillic", "cyrilc_1",
    "japanese",  "astrology", "markers",   "mathlow",  "mathupp",  "meteorology", "music", "symbolic",
};

#define NFONTS ((int)(sizeof fonts / sizeof fonts[0]))
#define ROWS 16          /* names per column; two columns */
#define ROWPITCH 0.12    /* world units from one name's base to the next */
#define NAMESIZE 0.07    /* font size of each name */

int main(void) {
  int i, shown = 0;
  vstart(NULL);
  color(1);
  for (i = 0; i < NFONTS; i++) {
    if (!loadfontfile(fonts[i])) continue;
    /* A loaded font keeps the previous scale until textsize is called. */
    textsize(NAMESIZE, NAMESIZE);
    move2(shown < ROWS ? -0.95 : 0.05, 0.9 - (shown % ROWS) * ROWPITCH);
    drawstr(fonts[i]);
    shown++;
  }
  vexit();
  return 0;
}
