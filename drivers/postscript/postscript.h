// The device "postscript" (key "ps"): the picture as one PostScript page with
// an encapsulated (EPS) header, on the output stream.
#ifndef KALTO_DRIVERS_POSTSCRIPT_POSTSCRIPT_H
#define KALTO_DRIVERS_POSTSCRIPT_POSTSCRIPT_H

#include "core/devstate.h"

namespace kalto {

// The entry of the device table.
extern const DriverEntry psentry;

}  // namespace kalto

#endif
