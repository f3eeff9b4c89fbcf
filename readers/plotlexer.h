// What the HP-GL and DXY readers read alike: numbers, device-control and
// printer escape sequences, and the errors that name a byte.
#ifndef KALTO_READERS_PLOTLEXER_H
#define KALTO_READERS_PLOTLEXER_H

#include <string>

#include "readers/plotevents.h"
#include "readers/plotinput.h"

namespace kalto {

// The largest magnitude a number in a plot file may have (the plotters'
// parameter range); beyond it a number cannot be meant.
constexpr double MAXPLOTNUMBER = 1073741824.0;  // 2^30
// Coordinates that scaling has carried beyond this are refused: every point
// handed on is finite and far inside the double range.
constexpr double MAXPLOTCOORD = 1e15;

// What the readers skip and count.
struct PlotCounts {
  long escapes = 0;  // escape sequences
  long skipped = 0;  // unknown commands, and commands with parameters they cannot take
};

[[noreturn]] void plotfail(unsigned long long byte, const std::string &what);

// p, where it is within MAXPLOTCOORD; beyond, an error at `byte`.
PlotPoint checkedpoint(PlotPoint p, unsigned long long byte);

class PlotLexer {
 public:
  PlotLexer(PlotInput &in, PlotCounts &counts) : in_(in), counts_(counts) {}

  PlotInput &input() { return in_; }
  PlotCounts &counts() { return counts_; }

  // The number of the byte get() returns next.
  unsigned long long here() const { return in_.offset() + 1; }

  // Skips blanks, commas and line ends (and other control bytes but escape),
  // and returns the next byte without taking it.
  int skipblanks() {
    for (;;) {
      const int c = in_.peek();
      if (c < 0 || c == 27 || (c > ' ' && c != ',')) return c;
      in_.get();
    }
  }

  // A number: sign, digits, a point and more digits; false when the next
  // byte cannot begin one. A sign or point without digits, or a magnitude
  // beyond MAXPLOTNUMBER, is an error.
  bool number(double *value);
  // A number that must be there: without one it is an error, "expected `what`".
  void require(double *value, const char *what);

  // After a command's parameters: a semicolon, or a byte `startscommand`
  // accepts. Extra numbers are dropped (and counted), as a plotter drops them.
  void endcommand(bool (*startscommand)(int c));

  // The escape byte has been taken: skips the rest of the sequence.
  void escape();

  // Takes the first byte of the next command, skipping blanks, semicolons
  // and escape sequences, and sets *at to its number; -1 at the end.
  int command(unsigned long long *at);

 private:
  PlotInput &in_;
  PlotCounts &counts_;
};

inline bool isplotdigit(int c) { return c >= '0' && c <= '9'; }
inline bool isplotletter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A byte that begins a number, or goes on with one.
inline bool isplotnumberbyte(int c) { return isplotdigit(c) || c == '+' || c == '-' || c == '.'; }

// Skips an escape sequence whose escape byte has been taken: device control
// (ESC . letter, parameters separated by ';', ended by ':') and printer
// sequences (ESC, then '!'..'/', a group byte, values each ended by a letter,
// a lower-case one going on to another value; or ESC and one byte). get()
// and peek() give the next byte, -1 at the end.
template <typename Get, typename Peek>
void skipescape(Get get, Peek peek) {
  const int kind = get();
  if (kind == '.') {
    if (get() < 0) return;
    while (isplotnumberbyte(peek()) || peek() == ';') get();
    if (peek() == ':') get();
  } else if (kind >= '!' && kind <= '/') {
    if (peek() >= '`' && peek() <= '~') get();
    for (;;) {
      while (isplotnumberbyte(peek())) get();
      const int c = peek();
      if (c >= '`' && c <= '~') {
        get();
        continue;
      }
      if (c >= '@' && c <= '^') get();
      return;
    }
  }
}

// A byte as the messages show it.
std::string bytename(int c);

}  // namespace kalto

#endif
