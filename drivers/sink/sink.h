// The byte sink every file-writing driver's output goes through (the
// plotters, the svg and postscript pages, the png picture): a buffer in front
// of a stream, flushed when full and on request.
//
// A write that fails (a full disk, a closed pipe) is fatal: the program ends
// through vfail with "kalto: error writing output: " and the cause, so a
// broken output file never passes for a finished one.
#ifndef KALTO_DRIVERS_SINK_SINK_H
#define KALTO_DRIVERS_SINK_SINK_H

#include <cstddef>
#include <cstdio>

namespace kalto {

constexpr std::size_t SINKBUFSIZE = 1 << 16;

struct ByteSink {
  FILE *out = nullptr;
  // What the program's end does for this sink, in place of a flush: a driver
  // that writes its file only when it stops finishes it there.
  void (*finishatexit)() = nullptr;
  ByteSink *nextatexit = nullptr;  // the sinks seen to at exit, linked
  bool onexitlist = false;         // on that list
  bool failed = false;  // a write failed: what is still buffered is dropped
  std::size_t len = 0;
  unsigned long long total = 0;  // bytes accepted since the program started
  char buf[SINKBUFSIZE];
};

// Starts writing to `out`; anything still buffered for the previous stream is
// flushed to it first.
void sinkopen(ByteSink &s, FILE *out);
void sinkwrite(ByteSink &s, const char *bytes, std::size_t n);
void sinkputc(ByteSink &s, char c);
void sinkputs(ByteSink &s, const char *text);
void sinkputint(ByteSink &s, int v);
// Room for at least n bytes at the end of the buffer (n <= SINKBUFSIZE); the
// caller writes there and hands the end of what it wrote to sinkcommit.
char *sinkreserve(ByteSink &s, std::size_t n);
void sinkcommit(ByteSink &s, char *end);
// Writes v in decimal at p and returns the end: at most INTCHARS bytes.
constexpr std::size_t INTCHARS = 11;
char *formatint(char *p, int v);
// Hands the buffer to the stream and flushes the stream.
void sinkflush(ByteSink &s);
// Flushes, then closes the stream unless it is standard output; the sink is
// left without a stream.
void sinkclose(ByteSink &s);

// The stream drivers' output: a start takes the core's output stream (the
// file voutput opened, or standard output); the end flushes it and closes a
// file, telling the core with outputclosed, and leaves the sink streamless.
// Standard output stays open. A sink that has taken the output is flushed
// (or its finishatexit called) when the program ends, so output of a program
// that never calls vexit reaches its stream all the same; a write that fails
// then still ends the program with status 1 and its message.
void sinktakeoutput(ByteSink &s);
void sinkendoutput(ByteSink &s);
// Output the caller could not make (errno value err) is lost as a failed
// write's is, and ends the program the same way.
[[noreturn]] void sinkfail(ByteSink &s, int err);

}  // namespace kalto

#endif
