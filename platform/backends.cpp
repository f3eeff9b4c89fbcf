// The table of display backends and the choice between them: X11 when a
// display answers, the in-memory display otherwise; KALTO_BACKEND names one
// to force it. Adding a backend adds its folder and one line here.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"

namespace kalto::layer {

namespace {

const Backend *const backends[] = {
    &x11backend,
    &memorybackend,
};

struct Choice {
  bool tried = false;
  const Backend *open = nullptr;
} choice;

}  // namespace

const Backend *openedbackend() { return choice.open; }

const Backend *backend() {
  if (choice.tried) return choice.open;
  choice.tried = true;
  const char *forced = std::getenv("KALTO_BACKEND");
  if (forced && *forced) {
    for (const Backend *b : backends)
      if (std::strcmp(b->name, forced) == 0) {
        if (b->open()) choice.open = b;
        else std::fprintf(stderr, "kalto: display backend \"%s\" cannot be opened\n", forced);
        return choice.open;
      }
    std::fprintf(stderr, "kalto: unknown display backend \"%s\"\n", forced);
    return nullptr;
  }
  for (const Backend *b : backends)
    if (b->open()) {
      choice.open = b;
      break;
    }
  return choice.open;
}

}  // namespace kalto::layer
