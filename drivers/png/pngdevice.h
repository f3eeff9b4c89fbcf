// The picture-file device "png": the window's picture drawn into a bitmap
// and written as a PNG to the output stream when the device stops.
#ifndef KALTO_DRIVERS_PNG_PNGDEVICE_H
#define KALTO_DRIVERS_PNG_PNGDEVICE_H

#include "core/devstate.h"

namespace kalto {

// Default picture size, pixels, when prefsize was not called.
constexpr int PNGDEFAULTWIDTH = 800;
constexpr int PNGDEFAULTHEIGHT = 600;
// prefsize sides are taken into 1..PNGMAXSIDE: a larger picture would hold
// more memory than a picture file is worth (4096 by 4096 is 64 MiB).
constexpr int PNGMAXSIDE = 4096;

// The entry of the device table.
extern const DriverEntry pngentry;

}  // namespace kalto

#endif
