// The reader of the DXY command set.
#ifndef KALTO_READERS_DXY_DXY_H
#define KALTO_READERS_DXY_DXY_H

#include "readers/plotevents.h"
#include "readers/plotlexer.h"

namespace kalto {

// The DXY command set steps by 0.1 mm.
constexpr double DXYUNITMM = 0.1;

// Reads the whole file into `sink`; throws PlotReadError at what it cannot read.
void readdxy(PlotInput &in, PlotSink &sink, PlotCounts &counts);

}  // namespace kalto

#endif
