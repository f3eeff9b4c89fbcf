// Clipping of segments in homogeneous clip coordinates to -w <= x, y, z <= w.
#ifndef KALTO_LINES_CLIP_H
#define KALTO_LINES_CLIP_H

#include "core/devstate.h"

namespace kalto {

// Draws the visible piece of p0..p1 and leaves p0, p1 at its ends. Moves the
// device pen to the visible start first; sets cpdevvalid when the end was not
// cut, clears it when it was, and leaves everything alone when nothing shows.
// A segment with an end that is not finite (or beyond float range) shows
// nothing.
void clipline(Vector p0, Vector p1);

// The same for a start that is inside the volume and already is the device
// pen position: only the end can be cut, and something is drawn unless the
// end has no place in the view.
void clipend(Vector p0, Vector p1);

// Whether p is inside the view volume with a place in the picture, by the
// clipper's own test: a line ending at p is not cut there.
bool endinview(const Vector p);

}  // namespace kalto

#endif
