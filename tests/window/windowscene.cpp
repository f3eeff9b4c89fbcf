// A program on the window device that draws a long random scene and waits
// for a key: the X11 tests compare its window on the server with the memory
// display's snapshot of the same scene. It says "drawn" before the wait and,
// after the key, whether the display took the window through shared memory.
// Command line: WIDTH HEIGHT SEED STEPS
#include <cstdio>
#include <cstdlib>

#include "kalto.h"
#include "platform/inspect.h"
#include "tests/support/scene.h"

void kaltomain(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: windowscene WIDTH HEIGHT SEED STEPS\n");
    std::exit(2);
  }
  prefsize(std::atoi(argv[1]), std::atoi(argv[2]));
  vstart("mswin");
  kaltotest::Scene scene(uint32_t(std::strtoul(argv[3], nullptr, 10)));
  for (int steps = std::atoi(argv[4]); steps > 0; steps--) scene.next();
  std::printf("drawn\n");
  std::fflush(stdout);
  getkey();
  std::printf("shared %d\n", kalto::DisplaySharesMemory());
  std::fflush(stdout);
  vexit();
}
