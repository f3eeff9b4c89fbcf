// What the tests of the vector-file devices ("svg", "postscript") share: a
// fixture that captures a device's document in a file, and the drawings
// whose bytes each device's tests check.
#ifndef KALTO_TESTS_SUPPORT_PAGETEST_H
#define KALTO_TESTS_SUPPORT_PAGETEST_H

#include <string>

#include "tests/support/testsupport.h"

namespace kaltotest {

// The plotters' fixture: voutput to a file, start, and finish() returning
// the whole document.
class PageTest : public PlotterTest {
 protected:
  // Selects the file with voutput, then starts the device in colour 1.
  void start(const char *device);
  // Stops the device and returns what lies between `head` (the end of the
  // page's set-up) and `tail` (the start of its end): what was drawn.
  std::string between(const std::string &head, const std::string &tail);
};

// A line from (x0, y0) to (x1, y1) through the driver, with the pen moved
// the way the core moves it around Ddraw.
void pageline(int x0, int y0, int x1, int y1);
// The device pen at (x, y), as the core leaves it before a label or a line.
void penat(int x, int y);

// The drawings checked byte for byte on each device, after its start.
struct Drawing {
  const char *name;
  void (*draw)();
};
void drawoneline();
void drawjoinedlines();   // through the public operations
void drawcolorchanges();
void drawfillthenline();
void drawtext();
void drawclear();

}  // namespace kaltotest

#endif
