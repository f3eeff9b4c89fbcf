// PNG files of surfaces: 8-bit RGB, written with libpng. A build without
// the png device (KALTO_PNG off) has no writer, and both calls fail.
#ifndef KALTO_RASTER_PNG_H
#define KALTO_RASTER_PNG_H

#include <vector>

#include "raster/raster.h"

namespace kalto::raster {

// The bytes of a PNG file of the surface, in place of what `png` held.
// false when the surface is empty or memory runs out.
bool encodepng(const Surface &s, std::vector<unsigned char> *png);
// The surface as a PNG file at path (created or truncated); false when the
// file cannot be written whole.
bool savepng(const Surface &s, const char *path);

}  // namespace kalto::raster

#endif
