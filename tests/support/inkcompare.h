// Compares where two pictures of one drawing have their ink: each picture is
// read through its own ink bounding box, so pictures of different sizes,
// resolutions and margins compare.
#ifndef KALTO_TESTS_SUPPORT_INKCOMPARE_H
#define KALTO_TESTS_SUPPORT_INKCOMPARE_H

#include "tests/support/hpglrender.h"

namespace kaltotest {

// The edge of the ink: ink pixels with a left, right, upper or lower
// neighbour that has none. A filled area keeps its rim; a line one pixel wide
// stays whole. A device that fills and one that only outlines then compare.
InkPicture inkoutline(const InkPicture &pic);

// The fraction of `from`'s ink pixels that find ink of `to` within `radius`
// pixels of the same place in `to`'s bounding box. 0 when either picture has
// no ink.
double inkagreement(const InkPicture &from, const InkPicture &to, int radius);

}  // namespace kaltotest

#endif
