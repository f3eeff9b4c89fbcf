// Compares where two pictures of the same drawing have ink, whatever their
// resolution and margins: a place is given as fractions of each picture's
// ink bounding box.
#ifndef KALTO_TESTS_SUPPORT_INKCOMPARE_H
#define KALTO_TESTS_SUPPORT_INKCOMPARE_H

#include "tests/support/picture.h"

namespace kaltotest {

// Which of `from`'s ink pixels are compared: all, or only those on the edge
// of the ink (beside a pixel without), so that a filled area counts by its
// outline, which is what a plotter draws of it.
enum class InkPart { all, edges };

// The share (0 to 1) of `from`'s ink pixels whose place in `to` has ink
// within `radius` pixels of `to`. 0 when either picture has no ink.
double inkagreement(const Picture &from, const Picture &to, int radius = 3, InkPart part = InkPart::all);

// The picture upside down, or mirrored left to right: a drawing compared
// with its own flip must disagree, which shows that a comparison can fail.
Picture flippedvertically(const Picture &pic);
Picture flippedhorizontally(const Picture &pic);

}  // namespace kaltotest

#endif
