// Drawing what shows of the scene, through the ordinary clip-and-map path.
#ifndef KALTO_HIDDEN_DRAW_H
#define KALTO_HIDDEN_DRAW_H

#include "hidden/grid.h"
#include "hidden/scene.h"

namespace kalto {

// Fills the visible part of a filled polygon: its own device image when
// nothing lies in front of it, else the parts that show, cut out with a
// polygon-clipping library.
void drawfill(const SceneFill &f, const Scene &s, OccluderGrid &grid);

}  // namespace kalto

#endif
