/*
 * Reads the bytes of a plot file as numbers and command letters for the HP-GL and DXY readers. It
 * fails with a PlotReadError that names the byte by its number counted from 1. number() builds a
 * double by hand from sign, whole digits and fraction. require() and endcommand() use it for a
 * command's parameters and its end, and command() hands back each command's first byte. Every step
 * peeks before it takes, so the byte that ends one token is left for the next call.
 */
#include "readers/plotlexer.h"

#include <cmath>
#include <cstdio>

namespace kalto {

void plotfail(unsigned long long byte, const std::string &what) { throw PlotReadError{byte, what}; }

PlotPoint checkedpoint(PlotPoint p, unsigned long long byte) {
  // Written as a negation so that NaN is also refused: every comparison with NaN is false.
  if (!(std::fabs(p.x) <= MAXPLOTCOORD && std::fabs(p.y) <= MAXPLOTCOORD)) plotfail(byte, "a coordinate out of range");
  return p;
}

std::string bytename(int c) {
  char name[16];
  if (c > ' ' && c < 127)
    std::snprintf(name, sizeof name, "'%c'", c);
  else
    std::snprintf(name, sizeof name, "0x%02x", c);
  return name;
}

bool PlotLexer::number(double *value) {
  int c = skipblanks();
  if (!isplotnumberbyte(c)) return false;
  const unsigned long long start = here();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    in_.get();
    c = in_.peek();
  }
  // Digits beyond what a double holds exactly only make the value too large.
  constexpr unsigned long long EXACT = 1ull << 53;
  unsigned long long whole = 0;
  int digits = 0;
  bool toolarge = false;
  for (; isplotdigit(c); c = in_.peek()) {
    in_.get();
    digits++;
    // Once whole reaches 2^53, further digits set toolarge instead of multiplying, so whole cannot
    // overflow. A value with that many digits is far above MAXPLOTNUMBER anyway.
    if (whole < EXACT)
      whole = whole * 10 + static_cast<unsigned>(c - '0');
    else
      toolarge = true;
  }
  double v = static_cast<double>(whole);
  if (c == '.') {
    in_.get();
    c = in_.peek();
    constexpr int FRACTIONDIGITS = 15;  // those after are below a double's precision here
    unsigned long long fraction = 0, scale = 1;
    for (; isplotdigit(c); c = in_.peek()) {
      in_.get();
      digits++;
      // At most 15 fraction digits count. For "0.1234567890123456" the sixteenth digit is still
      // taken from the input but dropped, and scale stays at 10^15.
      if (scale < 1000000000000000ull) {
        fraction = fraction * 10 + static_cast<unsigned>(c - '0');
        scale *= 10;
      }
    }
    static_assert(FRACTIONDIGITS == 15, "the scale limit above is 10^15");
    v += static_cast<double>(fraction) / static_cast<double>(scale);
  }
  // A lone sign or point, as in "-" or ".", reaches here with digits 0.
  if (digits == 0) plotfail(start, "a number without digits");
  if (toolarge || v > MAXPLOTNUMBER) plotfail(start, "a number out of range");
  *value = negative ? -v : v;
  return true;
}

void PlotLexer::require(double *value, const char *what) {
  skipblanks();
  const unsigned long long at = here();
  if (!number(value)) plotfail(at, std::string("expected ") + what);
}

void PlotLexer::endcommand(bool (*startscommand)(int c)) {
  int c = skipblanks();
  if (isplotnumberbyte(c)) {
    counts_.skipped++;
    double v;
    while (number(&v)) {
    }
    c = skipblanks();
  }
  if (c == ';') {
    in_.get();
    return;
  }
  // End of input, an escape byte or the next command's first byte ends the command and is left
  // untaken.
  if (c < 0 || c == 27 || startscommand(c)) return;
  plotfail(here(), "unexpected " + bytename(c));
}

int PlotLexer::command(unsigned long long *at) {
  for (;;) {
    const int c = skipblanks();
    if (c < 0) return -1;
    *at = here();
    in_.get();
    if (c == 27)
      escape();
    else if (c != ';')
      return c;
  }
}

void PlotLexer::escape() {
  counts_.escapes++;
  skipescape([this] { return in_.get(); }, [this] { return in_.peek(); });
}

}  // namespace kalto
