// The plot-file formats, one entry each: how to tell a file of it, how to
// read it, and the size of its unit.
#ifndef KALTO_READERS_PLOTFORMATS_H
#define KALTO_READERS_PLOTFORMATS_H

#include <cstddef>

#include "readers/plotevents.h"
#include "readers/plotlexer.h"

namespace kalto {

struct PlotFormat {
  const char *name;
  double unitmm;  // millimetres per plotter unit
  // Whether the first bytes of a file are in this format.
  bool (*claims)(const unsigned char *head, std::size_t n);
  void (*read)(PlotInput &in, PlotSink &sink, PlotCounts &counts);
};

// The format of the file `in` is about to read, from its first bytes.
const PlotFormat &plotformat(PlotInput &in);

}  // namespace kalto

#endif
