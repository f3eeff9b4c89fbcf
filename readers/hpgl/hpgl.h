// The HP-GL and HP-GL/2 reader.
#ifndef KALTO_READERS_HPGL_HPGL_H
#define KALTO_READERS_HPGL_HPGL_H

#include "readers/plotevents.h"
#include "readers/plotlexer.h"

namespace kalto {

// A plotter unit is 0.025 mm.
constexpr double HPGLUNITMM = 0.025;

// Reads the whole file into `sink`; throws PlotReadError at what it cannot read.
void readhpgl(PlotInput &in, PlotSink &sink, PlotCounts &counts);

// Whether a file's first command looks like HP-GL: two letters.
bool lookslikehpgl(const unsigned char *head, std::size_t n);

}  // namespace kalto

#endif
