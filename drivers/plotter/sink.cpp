/*
 * Buffers plotter output in a fixed block in front of a stdio stream. Small writes and formatted
 * integers collect in buf and reach the stream when the block fills, on sinkflush, or when
 * sinkopen switches streams. A write of a whole block or more goes straight to the stream, after
 * what is already buffered. total counts every byte accepted. sinktakeoutput binds the core's
 * output stream, and sinkendoutput flushes it and closes it unless it is standard output.
 */
#include "drivers/plotter/sink.h"

#include <cstring>

#include "core/devstate.h"

namespace kalto {
namespace {
// The buffer is emptied even with no stream, so bytes written while out is null are dropped.
void drain(ByteSink &s) {
  if (s.len != 0 && s.out != nullptr) std::fwrite(s.buf, 1, s.len, s.out);
  s.len = 0;
}
}  // namespace

void sinkopen(ByteSink &s, FILE *out) {
  drain(s);
  s.out = out;
}

void sinkwrite(ByteSink &s, const char *bytes, std::size_t n) {
  s.total += n;
  // Draining first keeps earlier bytes ahead of these: with len 65000 and n 1000, the buffer
  // drains and the 1000 bytes are copied in.
  if (n > SINKBUFSIZE - s.len) {
    drain(s);
    if (n >= SINKBUFSIZE) {
      std::fwrite(bytes, 1, n, s.out);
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

// n must be at most SINKBUFSIZE; nothing is counted until sinkcommit.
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
  // Negating in unsigned keeps INT_MIN from overflowing: it becomes 2147483648.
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
  // Digits are written backwards in pairs: 12345 writes "45" (u becomes 123), then "23" (u becomes
  // 1), then '1'.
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

// INTCHARS covers a sign and ten digits.
void sinkputint(ByteSink &s, int v) { sinkcommit(s, formatint(sinkreserve(s, INTCHARS), v)); }

void sinkflush(ByteSink &s) {
  drain(s);
  if (s.out != nullptr) std::fflush(s.out);
}

void sinktakeoutput(ByteSink &s) { sinkopen(s, outputstream()); }

void sinkendoutput(ByteSink &s) {
  sinkflush(s);
  // The stream is kept before sinkopen replaces it with null.
  FILE *out = s.out;
  sinkopen(s, nullptr);
  if (out != stdout && out != nullptr) {
    outputclosed(out);
    std::fclose(out);
  }
}

}  // namespace kalto
