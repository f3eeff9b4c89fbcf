// DXY: one-letter commands, parameters separated by commas or blanks, each
// command ended by a line end (or by the next command). Coordinates are in
// steps of 0.1 mm.
#include "readers/dxy/dxy.h"

#include <cmath>
#include <string>

#include "readers/penpath.h"

namespace kalto {
namespace {

// Character sizes: S n gives a character (n + 1) times this wide, twice as
// high; from S 4 on a label asks for the larger hardware font (kalto's own
// output uses S 3 and S 5).
constexpr double CHARWIDTHSTEP = 6.0625;
constexpr int LARGESIZE = 4;
constexpr std::size_t MAXLABELBYTES = 1 << 16;
// Line types 1..6 of the shared table; 0 is solid.
constexpr int DXYLINETYPES = 6;
constexpr double DEFAULTPATTERN = 50;  // steps

class DxyReader {
 public:
  DxyReader(PlotInput &in, PlotSink &sink, PlotCounts &counts) : lex_(in, counts), path_(sink) { path_.reset(); }
  void run();

 private:
  void command(int c, unsigned long long at);
  void points(bool draw, bool relative);
  void label(unsigned long long at);
  void circle();
  void skipparameters();
  // A letter begins the next command, and so does '^'.
  void endcommand() {
    lex_.endcommand([](int c) { return isplotletter(c) || c == '^'; });
  }
  bool single(const char *what, double lo, double hi, int *v);
  void require(double *v, const char *what) { lex_.require(v, what); }

  PlotLexer lex_;
  PenPath path_;
  int size_ = 3;
  int quarters_ = 0;  // label direction
  int linetype_ = 0;
  double patternlength_ = DEFAULTPATTERN;
};

void DxyReader::run() {
  unsigned long long at;
  for (int c; (c = lex_.command(&at)) >= 0;) {
    if (c >= 'A' && c <= 'Z') {
      command(c, at);
    } else if (c == '^' || (c >= 'a' && c <= 'z')) {
      lex_.counts().skipped++;
      skipparameters();
    } else {
      plotfail(at, bytename(c) + " where a command was expected");
    }
  }
  path_.penup();
}

void DxyReader::skipparameters() {
  PlotInput &in = lex_.input();
  for (int c = in.peek(); c >= 0 && c != '\r' && c != '\n' && c != ';' && c != 27; c = in.peek()) in.get();
}

// A command of one whole number in lo..hi; another is skipped and counted.
bool DxyReader::single(const char *what, double lo, double hi, int *v) {
  double n;
  require(&n, what);
  const bool usable = n >= lo && n <= hi;
  if (usable)
    *v = static_cast<int>(std::lround(n));
  else
    lex_.counts().skipped++;
  endcommand();
  return usable;
}

void DxyReader::command(int c, unsigned long long at) {
  int n;
  switch (c) {
    case 'H': path_.moveto({0, 0}); endcommand(); return;
    case 'M': points(false, false); return;
    case 'D': points(true, false); return;
    case 'I': points(false, true); return;
    case 'R': points(true, true); return;
    case 'J':
      if (single("a pen number", 0, 255, &n)) path_.selectpen(n);
      return;
    case 'L':
      if (single("a line type", 0, DXYLINETYPES, &n)) {
        linetype_ = n;
        path_.setlinetype(n == 0 ? LinePattern{} : linetypes[n], patternlength_, false);
      }
      return;
    case 'B':
      if (single("a pattern length", 1, MAXPLOTNUMBER, &n)) {
        patternlength_ = n;
        path_.setlinetype(linetype_ == 0 ? LinePattern{} : linetypes[linetype_], patternlength_, false);
      }
      return;
    case 'S':
      if (single("a character size", 0, 127, &n)) size_ = n;
      return;
    case 'Q':
      if (single("a direction", 0, 3, &n)) quarters_ = n;
      return;
    case 'P': label(at); return;
    case 'C': circle(); return;
    default:
      lex_.counts().skipped++;
      skipparameters();
      return;
  }
}

void DxyReader::points(bool draw, bool relative) {
  for (bool first = true;; first = false) {
    lex_.skipblanks();
    const unsigned long long at = lex_.here();
    double x, y;
    if (!lex_.number(&x)) {
      if (first) plotfail(at, "expected a coordinate");
      break;
    }
    if (!lex_.number(&y)) plotfail(at, "an x coordinate without its y");
    const PlotPoint a = path_.at();
    const PlotPoint p = checkedpoint(relative ? PlotPoint{a.x + x, a.y + y} : PlotPoint{x, y}, at);
    if (draw)
      path_.lineto(p);
    else
      path_.moveto(p);
    if (!draw) break;  // a move takes one point
  }
  endcommand();
}

// C x,y,r,start,end[,chord]: an arc about (x, y) from the start angle to the
// end angle, degrees counter-clockwise; the pen travels to its start first.
void DxyReader::circle() {
  const unsigned long long at = lex_.here();
  double x, y, r, a0, a1, chord = 5;
  require(&x, "the centre's x");
  require(&y, "the centre's y");
  require(&r, "a radius");
  require(&a0, "a start angle");
  require(&a1, "an end angle");
  lex_.number(&chord);
  endcommand();
  const double sweep = std::fmax(-360.0, std::fmin(360.0, a1 - a0));
  const int n = arcchords(sweep, chord);
  for (int i = 0; i <= n; i++) {
    const double a = (a0 + sweep * i / n) * M_PI / 180;
    const PlotPoint p = checkedpoint({x + r * std::cos(a), y + r * std::sin(a)}, at);
    if (i == 0)
      path_.moveto(p);
    else
      path_.lineto(p);
  }
}

// P text: everything up to the line end.
void DxyReader::label(unsigned long long at) {
  PlotInput &in = lex_.input();
  std::string text;
  for (int c = in.peek(); c >= 0 && c != '\r' && c != '\n'; c = in.peek()) {
    in.get();
    if (text.size() >= MAXLABELBYTES) plotfail(at, "a label longer than 65536 bytes");
    if (c >= ' ') text += static_cast<char>(c);
  }
  path_.penup();
  const double cellw = CHARWIDTHSTEP * (size_ + 1);
  const double dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  const PlotPoint start = path_.at();
  const double advance = cellw * static_cast<double>(text.size());
  const PlotPoint end = checkedpoint({start.x + dx[quarters_] * advance, start.y + dy[quarters_] * advance}, at);
  if (!text.empty()) {
    path_.inking();
    path_.sink().label(PlotLabel{start, end, text, cellw, 2 * cellw, size_ >= LARGESIZE});
  }
  path_.jumpto(end);
}

}  // namespace

void readdxy(PlotInput &in, PlotSink &sink, PlotCounts &counts) {
  DxyReader reader(in, sink, counts);
  reader.run();
}

}  // namespace kalto
