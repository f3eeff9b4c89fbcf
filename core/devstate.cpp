// The state record and the allocator.
#include <cstdio>
#include <cstdlib>

#include "core/devstate.h"

namespace kalto {

// Static storage starts every field at zero, so initialised reads 0 until a device starts; only
// backfacecw starts at 1.
DeviceState devstate;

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
