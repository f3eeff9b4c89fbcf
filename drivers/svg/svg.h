// The device "svg": the picture as an SVG document on the output stream.
#ifndef KALTO_DRIVERS_SVG_SVG_H
#define KALTO_DRIVERS_SVG_SVG_H

namespace kalto {

// Installer of the device table: copies the "svg" entry into devstate.drv.
void svginstall();

}  // namespace kalto

#endif
