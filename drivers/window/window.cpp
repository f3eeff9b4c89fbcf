// The window device's entry. Until the window driver is built on the
// platform layer, its start reports failure, so selecting "mswin" ends the
// program with the failed-start message instead of drawing into nothing.
#include "drivers/window/window.h"

#include "core/devstate.h"

namespace kalto {
namespace {

template <typename... Args>
int winnop(Args...) {
  return -1;
}

int wininit() { return 0; }

constexpr DriverEntry mswinentry = {
    "mswin", "large",  "small", winnop, winnop, winnop, winnop, winnop, winnop, winnop,
    winnop,  winnop,   winnop,  winnop, wininit, winnop, winnop, winnop, winnop, winnop,
};

}  // namespace

void mswininstall() { devstate.drv = mswinentry; }

}  // namespace kalto
