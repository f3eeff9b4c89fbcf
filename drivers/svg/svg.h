// The device "svg": the picture as an SVG document on the output stream.
#ifndef KALTO_DRIVERS_SVG_SVG_H
#define KALTO_DRIVERS_SVG_SVG_H

#include "core/devstate.h"

namespace kalto {

// The entry of the device table.
extern const DriverEntry svgentry;

}  // namespace kalto

#endif
