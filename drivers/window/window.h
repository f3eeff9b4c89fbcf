// The window device "mswin": a window of its own, drawn through a back
// buffer with the raster module (drivers/window/buffers.h has what the shell
// asks of it).
#ifndef KALTO_DRIVERS_WINDOW_WINDOW_H
#define KALTO_DRIVERS_WINDOW_WINDOW_H

#include "core/devstate.h"

namespace kalto {

// The entry of the device table; in a build without the window device
// (KALTO_WINDOW off), starting it ends the program and says why.
extern const DriverEntry mswinentry;

}  // namespace kalto

#endif
