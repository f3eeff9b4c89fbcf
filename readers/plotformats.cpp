#include "readers/plotformats.h"

#include "readers/dxy/dxy.h"
#include "readers/hpgl/hpgl.h"

namespace kalto {
namespace {

bool anything(const unsigned char *, std::size_t) { return true; }

// Tried in order; the last takes whatever the others decline. A file whose
// first letter (after escape sequences) is followed by another is HP-GL
// (kalto's own begins with escape sequences and IN); one whose first command
// is a single letter is DXY. A DXY file that begins with a label (P and a
// letter) reads as HP-GL: the letter pair is all there is to go by.
constexpr PlotFormat formats[] = {
    {"HP-GL", HPGLUNITMM, lookslikehpgl, readhpgl},
    {"DXY", DXYUNITMM, anything, readdxy},
};

}  // namespace

const PlotFormat &plotformat(PlotInput &in) {
  std::size_t n = 0;
  const unsigned char *head = in.head(&n);
  for (const PlotFormat &f : formats)
    if (f.claims(head, n)) return f;
  return formats[sizeof formats / sizeof formats[0] - 1];
}

}  // namespace kalto
