// The state record, the fatal path and the allocator.
#include "core/devstate.h"

#include <cstdio>
#include <cstdlib>

#include "shell/shell.h"

namespace kalto {

DeviceState devstate;

void vfail(const char *message) {
  posterror(message);
  // Stopping the device writes a plotter's closing commands and flushes its
  // file, so everything drawn before the error is kept.
  if (devstate.initialised) vexit();
  fatalexit(1);
}

#ifdef KALTO_FUZZING
void (*fatalhook)(int status) = nullptr;
#endif

void fatalexit(int status) {
#ifdef KALTO_FUZZING
  if (fatalhook != nullptr) fatalhook(status);
#endif
  std::exit(status);
}

void *vallocate(unsigned size) {
  void *block = std::malloc(size);
  if (block == nullptr) {
    char message[64];
    std::snprintf(message, sizeof message, "vallocate: request for %d bytes returned NULL",
                  static_cast<int16_t>(size));
    vfail(message);
  }
  return block;
}

}  // namespace kalto
