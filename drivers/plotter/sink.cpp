#include "drivers/plotter/sink.h"

#include <cstring>

namespace kalto {
namespace {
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

char *sinkreserve(ByteSink &s, std::size_t n) {
  if (n > SINKBUFSIZE - s.len) drain(s);
  return s.buf + s.len;
}

void sinkcommit(ByteSink &s, char *end) {
  const auto n = static_cast<std::size_t>(end - (s.buf + s.len));
  s.len += n;
  s.total += n;
}

char *formatint(char *p, int v) {
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  if (v < 0) *p++ = '-';
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) *p++ = digits[--n];
  return p;
}

void sinkputint(ByteSink &s, int v) { sinkcommit(s, formatint(sinkreserve(s, INTCHARS), v)); }

void sinkflush(ByteSink &s) {
  drain(s);
  if (s.out != nullptr) std::fflush(s.out);
}

}  // namespace kalto
