// The one byte sink plotter output goes through: a buffer in front of a
// stream, flushed when full and on request.
#ifndef KALTO_DRIVERS_PLOTTER_SINK_H
#define KALTO_DRIVERS_PLOTTER_SINK_H

#include <cstddef>
#include <cstdio>

namespace kalto {

constexpr std::size_t SINKBUFSIZE = 1 << 16;

struct ByteSink {
  FILE *out = nullptr;
  std::size_t len = 0;
  unsigned long long total = 0;  // bytes accepted since the program started
  char buf[SINKBUFSIZE];
};

// Starts writing to `out`; anything still buffered for the previous stream is
// flushed to it first.
void sinkopen(ByteSink &s, FILE *out);
void sinkwrite(ByteSink &s, const char *bytes, std::size_t n);
void sinkputc(ByteSink &s, char c);
void sinkputint(ByteSink &s, int v);
// Hands the buffer to the stream and flushes the stream.
void sinkflush(ByteSink &s);

}  // namespace kalto

#endif
