// The device "postscript" (key "ps"): the picture as one PostScript page with
// an encapsulated (EPS) header, on the output stream.
#ifndef KALTO_DRIVERS_POSTSCRIPT_POSTSCRIPT_H
#define KALTO_DRIVERS_POSTSCRIPT_POSTSCRIPT_H

namespace kalto {

// Installer of the device table: copies the "postscript" entry into devstate.drv.
void psinstall();

}  // namespace kalto

#endif
