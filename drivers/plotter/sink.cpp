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

void sinkputint(ByteSink &s, int v) {
  char digits[12];
  int n = 0;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) digits[n++] = '-';
  char text[12];
  for (int i = 0; i < n; i++) text[i] = digits[n - 1 - i];
  sinkwrite(s, text, static_cast<std::size_t>(n));
}

void sinkflush(ByteSink &s) {
  drain(s);
  if (s.out != nullptr) std::fflush(s.out);
}

}  // namespace kalto
