#include "drivers/sink/sink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/devstate.h"

namespace kalto {
namespace {

constexpr std::size_t SINKMSGLEN = 128;  // the longest system error text fits

// The sinks the program's end sees to.
struct ExitList {
  ByteSink *first = nullptr;  // every sink that has taken the core's output
  bool exiting = false;       // the program is ending: exit must not be called again
} atexitlist;

void finishallatexit() {
  atexitlist.exiting = true;
  for (ByteSink *s = atexitlist.first; s != nullptr; s = s->nextatexit) {
    if (s->finishatexit != nullptr)
      s->finishatexit();
    else
      sinkflush(*s);
  }
}

// The first failure ends the program. vfail stops the device, whose exit
// writes its closing commands into this sink again: those are dropped, and
// nothing is reported twice.
[[noreturn]] void writefailed(ByteSink &s, int err) {
  s.failed = true;
  s.len = 0;
  char message[SINKMSGLEN];
  std::snprintf(message, sizeof message, "kalto: error writing output: %s", std::strerror(err != 0 ? err : EIO));
  if (atexitlist.exiting) {
    // exit() is running its handlers and must not be called again, nor may
    // a window show the message there.
    reporttostderr(message);
    std::_Exit(1);
  }
  vfail(message);
}

void drain(ByteSink &s) {
  const std::size_t n = s.len;
  s.len = 0;
  if (n == 0 || s.out == nullptr || s.failed) return;
  errno = 0;
  if (std::fwrite(s.buf, 1, n, s.out) != n) writefailed(s, errno);
}

}  // namespace

void sinkopen(ByteSink &s, FILE *out) {
  drain(s);
  s.out = out;
  s.failed = false;
}

void sinkwrite(ByteSink &s, const char *bytes, std::size_t n) {
  s.total += n;
  if (n > SINKBUFSIZE - s.len) {
    drain(s);
    if (n >= SINKBUFSIZE) {
      if (s.out == nullptr || s.failed) return;
      errno = 0;
      if (std::fwrite(bytes, 1, n, s.out) != n) writefailed(s, errno);
      return;
    }
  }
  std::memcpy(s.buf + s.len, bytes, n);
  s.len += n;
}

void sinkputc(ByteSink &s, char c) {
  s.total++;
  if (s.len == SINKBUFSIZE) drain(s);
  s.buf[s.len++] = c;
}

void sinkputs(ByteSink &s, const char *text) { sinkwrite(s, text, std::strlen(text)); }

char *sinkreserve(ByteSink &s, std::size_t n) {
  if (n > SINKBUFSIZE - s.len) drain(s);
  return s.buf + s.len;
}

void sinkcommit(ByteSink &s, char *end) {
  const auto n = static_cast<std::size_t>(end - (s.buf + s.len));
  s.len += n;
  s.total += n;
}

namespace {
// "00" to "99": two digits per division.
constexpr char digitpairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
}  // namespace

char *formatint(char *p, int v) {
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  if (v < 0) *p++ = '-';
  const int ndigits = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : u < 100000 ? 5 : 10;
  if (ndigits == 10) {  // rare: device coordinates have at most five digits
    char digits[10], *d = digits + sizeof digits;
    do {
      *--d = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    const auto n = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(p, d, n);
    return p + n;
  }
  char *end = p + ndigits, *d = end;
  while (u >= 100) {
    const unsigned pair = (u % 100) * 2;
    u /= 100;
    *--d = digitpairs[pair + 1];
    *--d = digitpairs[pair];
  }
  if (u >= 10) {
    *--d = digitpairs[u * 2 + 1];
    *--d = digitpairs[u * 2];
  } else {
    *--d = static_cast<char>('0' + u);
  }
  return end;
}

void sinkputint(ByteSink &s, int v) { sinkcommit(s, formatint(sinkreserve(s, INTCHARS), v)); }

void sinkflush(ByteSink &s) {
  drain(s);
  if (s.out == nullptr || s.failed) return;
  errno = 0;
  if (std::fflush(s.out) != 0) writefailed(s, errno);
}

void sinkclose(ByteSink &s) {
  sinkflush(s);
  // Taken off the sink first: should closing fail, the fatal path that
  // follows finds no stream left to close a second time.
  FILE *f = s.out;
  s.out = nullptr;
  if (f == nullptr || f == stdout) return;
  // After a failure (this close then runs on the fatal path) the stream only
  // needs closing: its error has been reported.
  const bool report = !s.failed;
  errno = 0;
  if (std::fclose(f) != 0 && report) writefailed(s, errno);
}

void sinktakeoutput(ByteSink &s) {
  if (!s.onexitlist) {
    if (atexitlist.first == nullptr) std::atexit(finishallatexit);
    s.onexitlist = true;
    s.nextatexit = atexitlist.first;
    atexitlist.first = &s;
  }
  sinkopen(s, outputstream());
}

// The core is told before the stream is closed, so that a write error there
// (which is fatal, and stops the device again) finds nothing to close twice.
void sinkendoutput(ByteSink &s) {
  if (s.out != stdout && s.out != nullptr) outputclosed(s.out);
  sinkclose(s);
}

void sinkfail(ByteSink &s, int err) { writefailed(s, err); }

}  // namespace kalto
