// HP-GL and HP-GL/2: two-letter commands with parameters separated by commas
// or blanks, ended by a semicolon or by the next command. Coordinates are in
// plotter units (0.025 mm), or in user units once IP and SC scale them.
#include "readers/hpgl/hpgl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "readers/penpath.h"

namespace kalto {
namespace {

// Packs a two-letter name into one int, the first letter in the high byte: code("PA") is 80 * 256
// + 65 = 20545. `run` builds names the same way from upper-cased bytes, so the cases in `command`
// match either case of input.
constexpr int code(const char (&name)[3]) { return (name[0] << 8) | name[1]; }

// The page a file without PS is drawn on (A4 landscape), which places P1
// and P2 and the turns of RO.
constexpr double DEFAULTPAGEWIDTH = 11880, DEFAULTPAGEHEIGHT = 8400;
// SI gives sizes in centimetres and LT mode 1 gives lengths in millimetres; these convert both to
// plotter units of 0.025 mm.
constexpr double UNITSPERCM = 400;
constexpr double UNITSPERMM = 40;
// Labels at least this high (mm) ask for the larger hardware font: halfway
// between the two sizes kalto's own plotter output uses (3.2 and 4.8 mm).
constexpr double LARGELABELMM = 4.0;
// `label` stops reading with an error once the text already holds this many bytes and one more
// arrives.
constexpr std::size_t MAXLABELBYTES = 1 << 16;
// Points a polygon may hold in the polygon buffer.
constexpr std::size_t MAXPOLYGONPOINTS = 1 << 16;
// The label terminator after IN, DF and a DT without a character.
constexpr char ETX = 3;
// With the default page, P1 to P2 is about 14550 units across, so an LT with no length gives a
// pattern of about 582 units (14.5 mm).
constexpr double DEFAULTPATTERNPERCENT = 4;  // of the diagonal from P1 to P2

// Commands that change nothing of the drawing: their parameters are read
// and dropped, and they do not count as unknown.
constexpr int ignored[] = {
    code("AC"), code("AD"), code("AS"), code("BF"), code("BP"), code("CA"), code("CF"), code("CR"),
    code("CS"), code("CT"), code("CV"), code("DC"), code("DP"), code("DS"), code("DV"), code("EC"),
    code("ES"), code("FI"), code("FN"), code("FR"), code("FS"), code("GM"), code("IM"), code("IV"),
    code("KY"), code("LA"), code("LM"), code("MC"), code("MG"), code("MT"), code("NP"), code("NR"),
    code("OA"), code("OC"), code("OD"), code("OE"), code("OF"), code("OG"), code("OH"), code("OI"),
    code("OL"), code("OO"), code("OP"), code("OS"), code("OT"), code("OW"), code("PB"), code("PP"),
    code("PT"), code("PW"), code("QL"), code("RF"), code("RP"), code("SA"), code("SB"), code("SL"),
    code("SS"), code("ST"), code("SV"), code("TD"), code("TR"), code("UL"), code("VS"), code("WU"),
};

// One linear map per axis from user units to plotter units. When `on` is false, points pass
// through unchanged.
struct Scaling {
  bool on = false;
  double ax = 1, bx = 0, ay = 1, by = 0;  // plotter = a * user + b
};

// Holds the HP-GL modal state between commands. `command` dispatches each one, and every
// coordinate goes through `toplotter` or `delta` and then `go`, which either draws through `path_`
// or, in polygon mode, only buffers.
class HpglReader {
 public:
  // The page, P1 and P2 must be set before `defaults`, because `resetlabels` sizes characters from
  // P1 and P2.
  HpglReader(PlotInput &in, PlotSink &sink, PlotCounts &counts) : lex_(in, counts), path_(sink) { initialise(); }
  void run();

 private:
  // Commands
  void command(int name, unsigned long long at);
  void coordinates(bool relative);
  void encodedpolyline();
  void label(unsigned long long at);
  void definelabelterminator();
  void circle();
  void arc(bool relative);
  void rectangle(bool relative, bool filled);
  void wedge(bool filled);
  void polygonmode();
  void fillpolygon();
  void edgepolygon();
  void filltype();
  void linetype();
  void inputwindow();
  void scale();
  void scalingpoints();
  void rotate();
  void pagesize();
  void charactersize(bool relative);
  void direction(bool relative);
  void labelorigin();
  void characterplot();
  void pencolor();
  void selectpen();
  void skipparameters();
  void skiptext(char terminator);

  // Parameters
  bool number(double *v) { return lex_.number(v); }
  // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
  int integer(double v) { return static_cast<int>(std::lround(v)); }
  // Leaves `*v` untouched when no number follows, so callers keep their default and can test
  // whether one was given.
  bool optional(double *v) { return number(v); }
  // Up to `max` numbers into v; returns how many there were.
  int numbers(double *v, int max) {
    int n = 0;
    while (n < max && number(&v[n])) n++;
    return n;
  }
  void require(double *v, const char *what) { lex_.require(v, what); }
  // Here only a letter can start the next command.
  void endcommand() { lex_.endcommand(isplotletter); }

  // Coordinates
  PlotPoint toplotter(double ux, double uy, unsigned long long at) const;
  // The inverse of the scaling in `toplotter`. Arcs use it to work in user units.
  PlotPoint touser(PlotPoint p) const;
  // A relative offset uses only the factors of the scale. The offsets cancel between the two ends.
  PlotPoint delta(double dx, double dy, unsigned long long at) const;
  double userlength(double d) const;  // a user-unit length along x, in plotter units
  void go(PlotPoint p, bool down);
  void arcfrom(PlotPoint centre, double sweep, double chord, bool down);
  void outline(const std::vector<PlotPoint> &pts, PlotPoint back);
  void figure(std::vector<PlotPoint> pts, bool filled);
  void arcpoints(PlotPoint ucentre, double radius, double startdeg, double sweep, double chord,
                 std::vector<PlotPoint> &out, unsigned long long at) const;
  void recompute();
  void resetlabels();

  void initialise();
  void defaults();
  // Counts a command that is read but dropped, whether unknown or with unusable parameters.
  void skip() { lex_.counts().skipped++; }
  void inkpolygon(PlotPolygon &p);
  void polygonpoint(PlotPoint p, bool down);
  void closering();

  PlotLexer lex_;
  PenPath path_;
  PlotSink &sink() { return path_.sink(); }

  // `down_` is the pen state PU and PD set for later coordinates. `relative_` is the PA/PR mode
  // that PU and PD coordinates follow.
  bool down_ = false, relative_ = false;
  // Scaling points, the page and the user scale.
  PlotPoint p1_{0, 0}, p2_{DEFAULTPAGEWIDTH, DEFAULTPAGEHEIGHT};
  double pagewidth_ = DEFAULTPAGEWIDTH, pageheight_ = DEFAULTPAGEHEIGHT;
  // SC's parameters are kept so that `recompute` can rebuild the scale whenever P1 or P2 move.
  bool scaled_ = false;
  double sc_[6] = {};
  int sctype_ = 0;
  Scaling scaling_;
  // Labels
  char terminator_ = ETX;
  bool printterminator_ = false;
  // Overwritten from P1 and P2 only while `relativesize_` is set. SI sets them directly.
  double charwidth_ = 0, charheight_ = 0;  // plotter units
  bool relativesize_ = true;
  // With the default page these give 11880 * 0.75 / 100 = 89.1 units wide and 8400 * 1.5 / 100 =
  // 126 units (3.15 mm) high.
  double relw_ = 0.75, relh_ = 1.5;        // percent of P2 - P1
  double dirx_ = 1, diry_ = 0;             // unit vector, plotter space
  bool relativedirection_ = false;
  double relrun_ = 1, relrise_ = 0;
  // LO's value: 1 to 9, or 11 to 19.
  int origin_ = 1;
  PlotPoint carriage_{0, 0};  // where a carriage return takes the pen
  // Polygons and fills
  bool polymode_ = false;
  PlotPolygon poly_;
  // Runs parallel to `poly_.points`, one entry per point.
  std::vector<char> polydown_;  // the edge into each point is drawn by EP
  // Index of the first point of the ring still open; `closering` moves it on.
  std::size_t ringstart_ = 0;
  int filltype_ = 1;
  double fillspacing_ = 0, fillangle_ = 0;
  // Stores LT's type; the pattern itself lives in `path_`.
  int pattern_ = 0;  // line type, 0 solid
};

// IN resets the page and rotation as well, then does everything DF does.
void HpglReader::initialise() {
  p1_ = {0, 0};
  pagewidth_ = DEFAULTPAGEWIDTH;
  pageheight_ = DEFAULTPAGEHEIGHT;
  p2_ = {pagewidth_, pageheight_};
  path_.setrotation(0, pagewidth_, pageheight_);
  defaults();
}

// DF: everything but the scaling points, the rotation and the pen.
void HpglReader::defaults() {
  // Clearing `scaled_` before `recompute` drops the user scale. DF keeps P1 and P2 as they are.
  scaled_ = false;
  recompute();
  path_.setwindow(false);
  path_.setlinetype(LinePattern{}, 1, false);
  pattern_ = 0;
  relative_ = false;
  terminator_ = ETX;
  printterminator_ = false;
  relativesize_ = true;
  relw_ = 0.75;
  relh_ = 1.5;
  relativedirection_ = false;
  dirx_ = 1;
  diry_ = 0;
  origin_ = 1;
  polymode_ = false;
  filltype_ = 1;
  fillspacing_ = 0;
  fillangle_ = 0;
  // Runs after `relativesize_` and the percents are reset, so the default character size is
  // rebuilt from P1 and P2.
  resetlabels();
}

void HpglReader::resetlabels() {
  if (relativesize_) {
    charwidth_ = std::fabs(p2_.x - p1_.x) * relw_ / 100;
    charheight_ = std::fabs(p2_.y - p1_.y) * relh_ / 100;
  }
  if (relativedirection_) {
    const double run = (p2_.x - p1_.x) * relrun_, rise = (p2_.y - p1_.y) * relrise_;
    const double n = std::hypot(run, rise);
    // A zero or non-finite length keeps the previous direction.
    if (n > 0 && std::isfinite(n)) dirx_ = run / n, diry_ = rise / n;
  }
}

// The user scale from SC's parameters and the scaling points; called again
// whenever either changes.
void HpglReader::recompute() {
  // Cleared first, so a scale that turns out unusable leaves plain plotter units.
  scaling_ = Scaling{};
  if (!scaled_) return;
  const double *s = sc_;
  Scaling n;
  n.on = true;
  const double w = p2_.x - p1_.x, h = p2_.y - p1_.y;
  // Type 2 is point-factor scaling. s[1] and s[3] are plotter units per user unit, and the user
  // point (s[0], s[2]) lands on P1.
  if (sctype_ == 2) {
    n.ax = s[1];
    n.ay = s[3];
    n.bx = p1_.x - s[0] * s[1];
    n.by = p1_.y - s[2] * s[3];
  } else {
    // Anisotropic: user x from s[0] to s[1] spans P1 to P2. With the default page and SC
    // 0,100,0,100, ax = 118.8 and ay = 84.
    n.ax = w / (s[1] - s[0]);
    n.ay = h / (s[3] - s[2]);
    if (sctype_ == 1) {
      // Isotropic: both axes take the smaller magnitude and keep their signs. In that example both
      // become 84.
      const double k = std::min(std::fabs(n.ax), std::fabs(n.ay));
      n.ax = std::copysign(k, n.ax);
      n.ay = std::copysign(k, n.ay);
    }
    n.bx = p1_.x - s[0] * n.ax;
    n.by = p1_.y - s[2] * n.ay;
    if (sctype_ == 1) {
      // The room the smaller scale leaves is shared out as left and bottom say.
      n.bx += (w - (s[1] - s[0]) * n.ax) * s[4] / 100;
      n.by += (h - (s[3] - s[2]) * n.ay) * s[5] / 100;
    }
  }
  // SC with equal minimum and maximum gives an infinite factor here, so the scale is dropped and
  // `scaled_` reports it.
  const bool usable = n.ax != 0 && n.ay != 0 && std::isfinite(n.ax) && std::isfinite(n.ay) &&
                      std::isfinite(n.bx) && std::isfinite(n.by);
  if (usable)
    scaling_ = n;
  else
    scaled_ = false;
}

// Checks the converted point against the position `at` in the input.
PlotPoint HpglReader::toplotter(double ux, double uy, unsigned long long at) const {
  const PlotPoint p = scaling_.on ? PlotPoint{scaling_.ax * ux + scaling_.bx, scaling_.ay * uy + scaling_.by}
                                  : PlotPoint{ux, uy};
  checkedpoint(p, at);
  return p;
}

PlotPoint HpglReader::touser(PlotPoint p) const {
  if (!scaling_.on) return p;
  return {(p.x - scaling_.bx) / scaling_.ax, (p.y - scaling_.by) / scaling_.ay};
}

PlotPoint HpglReader::delta(double dx, double dy, unsigned long long at) const {
  const PlotPoint a = path_.at();
  const PlotPoint p = scaling_.on ? PlotPoint{a.x + scaling_.ax * dx, a.y + scaling_.ay * dy} : PlotPoint{a.x + dx, a.y + dy};
  checkedpoint(p, at);
  return p;
}

// Only the x factor is used, so fill spacing follows the x scale.
double HpglReader::userlength(double d) const { return scaling_.on ? std::fabs(scaling_.ax * d) : d; }

// Consumes numbers and quoted strings after whatever `skipblanks` passes. It stops at any other
// byte and consumes it only when it is ';'.
void HpglReader::skipparameters() {
  PlotInput &in = lex_.input();
  for (;;) {
    int c = lex_.skipblanks();
    if (isplotnumberbyte(c)) {
      while (isplotnumberbyte(c)) {
        in.get();
        c = in.peek();
      }
    } else if (c == '"') {
      // A string without its closing quote runs to the end of the input.
      in.get();
      while ((c = in.get()) >= 0 && c != '"') {
      }
    } else {
      if (c == ';') in.get();
      return;
    }
  }
}

void HpglReader::skiptext(char terminator) {
  PlotInput &in = lex_.input();
  // Consumes the terminator too, or everything up to the end of the input.
  for (int c; (c = in.get()) >= 0 && c != static_cast<unsigned char>(terminator);) {
  }
}

void HpglReader::run() {
  PlotInput &in = lex_.input();
  unsigned long long at;
  for (int c; (c = lex_.command(&at)) >= 0;) {
    if (!isplotletter(c)) plotfail(at, bytename(c) + " where a command was expected");
    const int c2 = in.get();
    if (!isplotletter(c2)) plotfail(at, "a command name of one letter");
    // Clearing bit 0x20 upper-cases ASCII letters: 'p' (0x70) becomes 'P' (0x50).
    const int name = ((c & ~0x20) << 8) | (c2 & ~0x20);
    command(name, at);
  }
  // A polygon left open at the end gets its ring closed but is never filled or edged.
  if (polymode_) closering();
  path_.penup();
}

void HpglReader::command(int name, unsigned long long at) {
  switch (name) {
    // PA and PR set the mode that later PU and PD follow, then read points in it.
    case code("PA"): relative_ = false; coordinates(false); return;
    case code("PR"): relative_ = true; coordinates(true); return;
    case code("PU"):
      down_ = false;
      // In polygon mode the pen is left alone; points are only buffered, carrying `down_`.
      if (!polymode_) path_.penup();
      coordinates(relative_);
      return;
    case code("PD"):
      down_ = true;
      if (!polymode_) path_.pendown();
      coordinates(relative_);
      return;
    case code("PE"): encodedpolyline(); return;
    case code("SP"): selectpen(); return;
    // Lifting the pen before `initialise` keeps the return to the origin from drawing.
    case code("IN"):
      path_.penup();
      down_ = false;
      initialise();
      path_.jumpto({0, 0});
      endcommand();
      return;
    case code("DF"): defaults(); endcommand(); return;
    case code("IP"): scalingpoints(); return;
    case code("SC"): scale(); return;
    case code("IW"): inputwindow(); return;
    case code("RO"): rotate(); return;
    case code("PS"): pagesize(); return;
    case code("CI"): circle(); return;
    case code("AA"): arc(false); return;
    case code("AR"): arc(true); return;
    case code("EA"): rectangle(false, false); return;
    case code("ER"): rectangle(true, false); return;
    case code("RA"): rectangle(false, true); return;
    case code("RR"): rectangle(true, true); return;
    case code("EW"): wedge(false); return;
    case code("WG"): wedge(true); return;
    case code("PM"): polygonmode(); return;
    case code("FP"): fillpolygon(); return;
    case code("EP"): edgepolygon(); endcommand(); return;
    case code("FT"): filltype(); return;
    case code("LT"): linetype(); return;
    case code("LB"): label(at); return;
    case code("DT"): definelabelterminator(); return;
    case code("SI"): charactersize(false); return;
    case code("SR"): charactersize(true); return;
    case code("DI"): direction(false); return;
    case code("DR"): direction(true); return;
    case code("LO"): labelorigin(); return;
    case code("CP"): characterplot(); return;
    case code("PG"):
      path_.penup();
      sink().page();
      // The pen keeps its place across the page break.
      path_.jumpto(path_.at());
      skipparameters();
      return;
    case code("PC"): pencolor(); return;
    case code("WD"):
    // WD and BL take text up to the current label terminator and draw nothing.
    case code("BL"): skiptext(terminator_); return;
    case code("SM"): {
      // One symbol byte follows, unless the command ends at once.
      const int c = lex_.input().peek();
      if (c >= 0 && c != ';' && c != 27) lex_.input().get();
      endcommand();
      return;
    }
    // Read and dropped without being counted.
    case code("CO"): skipparameters(); return;
    default:
      // Only names missing from `ignored` count as skipped; both kinds have their parameters read.
      if (std::find(std::begin(ignored), std::end(ignored), name) == std::end(ignored)) skip();
      skipparameters();
      return;
  }
}

void HpglReader::go(PlotPoint p, bool down) {
  if (polymode_) {
    polygonpoint(p, down);
  } else if (down) {
    path_.lineto(p);
  } else {
    path_.moveto(p);
  }
}

// With no numbers only the mode or pen state changes. An odd count of numbers stops reading with
// an error.
void HpglReader::coordinates(bool relative) {
  for (;;) {
    lex_.skipblanks();
    const unsigned long long at = lex_.here();
    double x, y;
    if (!number(&x)) break;
    if (!number(&y)) plotfail(at, "an x coordinate without its y");
    go(relative ? delta(x, y, at) : toplotter(x, y, at), down_);
  }
  endcommand();
}

// PE: each number is a run of base-64 (or, after the flag '7', base-32)
// digits, least significant first, its last digit from the terminating
// range; the lowest bit of the value is the sign. Flags: ':' pen, '<' the
// next point is a move, '=' the next point is absolute, '>' fraction bits.
void HpglReader::encodedpolyline() {
  PlotInput &in = lex_.input();
  bool sevenbit = false, nextup = false, nextabsolute = false;
  int fractionbits = 0;
  // Blanks and control bytes other than ESC, and DEL, may fall anywhere, even inside a number.
  auto ignorable = [](int c) { return (c >= 0 && c <= ' ' && c != 27) || c == 127; };
  auto isdigit = [&](int c) { return sevenbit ? c >= 63 && c <= 126 : (c >= 63 && c <= 126) || (c >= 191 && c <= 254); };
  // Reads one number whose first byte has been taken.
  auto decode = [&](int c, unsigned long long at) -> double {
    const int bits = sevenbit ? 5 : 6;
    const int terminating = sevenbit ? 95 : 191;
    unsigned long long value = 0;
    int shift = 0;
    for (;;) {
      while (ignorable(c)) c = in.get();
      if (c < 0) plotfail(at, "a number cut short in PE");
      if (!isdigit(c)) plotfail(lex_.here() - 1, "a character PE cannot hold: " + bytename(c));
      const bool last = c >= terminating;
      const unsigned digit = static_cast<unsigned>(c - (last ? terminating : 63));
      // Allows shifts up to 36, so at most 7 base-64 or 8 base-32 digits, which fits well inside
      // 64 bits.
      if (shift > 36) plotfail(at, "a number out of range in PE");
      value |= static_cast<unsigned long long>(digit) << shift;
      shift += bits;
      if (last) break;
      c = in.get();
    }
    const double magnitude = static_cast<double>(value >> 1);
    if (magnitude > MAXPLOTNUMBER) plotfail(at, "a number out of range in PE");
    return (value & 1) ? -magnitude : magnitude;
  };
  // Unless in polygon mode, PE starts with the pen up.
  if (!polymode_) path_.penup();
  for (;;) {
    const unsigned long long at = lex_.here();
    int c = in.get();
    if (c < 0 || c == ';') break;
    if (c == 27) {
      lex_.escape();
      continue;
    }
    if (ignorable(c)) continue;
    switch (c) {
      case ':': {
        // A pen number outside 0..255 is counted as skipped. In polygon mode a valid one is read
        // but not selected.
        const double pen = decode(in.get(), at);
        if (pen >= 0 && pen <= 255) {
          if (!polymode_) path_.selectpen(static_cast<int>(pen));
        } else {
          skip();
        }
        continue;
      }
      // '<' and '=' apply to the next point only; both are cleared after it is placed.
      case '<': nextup = true; continue;
      case '=': nextabsolute = true; continue;
      // Base 32 lasts to the end of this PE command.
      case '7': sevenbit = true; continue;
      case '>': {
        const double bits = decode(in.get(), at);
        if (bits < 0 || bits > 26) plotfail(at, "fraction bits out of range in PE");
        fractionbits = static_cast<int>(bits);
        continue;
      }
      default: break;
    }
    if (!isdigit(c)) plotfail(at, "a character PE cannot hold: " + bytename(c));
    // With 3 fraction bits the scale is 1/8, so a decoded 33 becomes 4.125.
    const double scale = std::ldexp(1.0, -fractionbits);
    const double x = decode(c, at) * scale;
    int c2 = in.get();
    while (ignorable(c2)) c2 = in.get();
    if (!isdigit(c2)) {
      const bool ends = c2 < 0 || c2 == ';' || std::strchr(":<=>7", c2) != nullptr;
      // The position points back at the offending byte, or stays at the end of input.
      plotfail(lex_.here() - (c2 < 0 ? 0 : 1), ends ? "an x coordinate without its y in PE" : "a character PE cannot hold: " + bytename(c2));
    }
    const double y = decode(c2, at) * scale;
    PlotPoint p;
    // Points are relative to the pen unless '=' came just before.
    if (nextabsolute) {
      p = toplotter(x, y, at);
    } else {
      p = delta(x, y, at);
    }
    go(p, !nextup);
    nextup = nextabsolute = false;
  }
  // PE always leaves the pen up.
  down_ = false;
  if (!polymode_) path_.penup();
}

void HpglReader::selectpen() {
  // SP without a number selects pen 0.
  double n = 0;
  optional(&n);
  if (n >= 0 && n <= 255) {
    path_.selectpen(integer(n));
  } else {
    skip();
  }
  endcommand();
}

void HpglReader::pencolor() {
  double v[4];
  const int n = numbers(v, 4);
  // PC with no number or a pen alone changes nothing and is not counted. Two or three numbers
  // count as skipped.
  if (n == 4 && v[0] >= 0 && v[0] <= 255) {
    // Colour channels are clamped to 0..255 and rounded.
    auto channel = [&](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); };
    sink().pencolor(integer(v[0]), channel(v[1]), channel(v[2]), channel(v[3]));
  } else if (n != 0 && n != 1) {
    skip();
  }
  endcommand();
}

void HpglReader::scalingpoints() {
  double v[4];
  const int n = numbers(v, 4);
  const PlotPoint size = {p2_.x - p1_.x, p2_.y - p1_.y};
  if (n == 0) {
    p1_ = {0, 0};
    // P2 takes the page corner, with its axes swapped when the rotation is a quarter or
    // three-quarter turn.
    p2_ = path_.rotation() % 2 ? PlotPoint{pageheight_, pagewidth_} : PlotPoint{pagewidth_, pageheight_};
  } else if (n == 2) {
    p1_ = {v[0], v[1]};
    // Two numbers move P1 and keep the size P2 - P1 had.
    p2_ = {v[0] + size.x, v[1] + size.y};
  } else if (n == 4) {
    p1_ = {v[0], v[1]};
    p2_ = {v[2], v[3]};
  } else {
    skip();
  }
  // The scale and the relative character size both hang on P1 and P2, so they are rebuilt even
  // when the command was skipped.
  recompute();
  resetlabels();
  endcommand();
}

void HpglReader::scale() {
  // The last two are SC's left and bottom percents, 50 when left out.
  double v[7] = {0, 0, 0, 0, 0, 50, 50};
  const int n = numbers(v, 7);
  if (n == 0) {
    scaled_ = false;
  } else if (n >= 4) {
    const int type = n >= 5 ? integer(v[4]) : 0;
    // Isotropic scaling with left but no bottom is refused.
    if (type < 0 || type > 2 || (type == 1 && n == 6)) {
      skip();
    } else {
      sctype_ = type;
      sc_[0] = v[0], sc_[1] = v[1], sc_[2] = v[2], sc_[3] = v[3], sc_[4] = v[5], sc_[5] = v[6];
      scaled_ = true;
    }
  } else {
    skip();
  }
  const bool wanted = scaled_;
  recompute();
  // An SC that parses but gives an unusable scale is counted as skipped.
  if (wanted && !scaled_) skip();
  endcommand();
}

void HpglReader::inputwindow() {
  double v[4];
  const int n = numbers(v, 4);
  const unsigned long long at = lex_.here();
  if (n == 0) {
    path_.setwindow(false);
  } else if (n == 4) {
    // The corners go through the scale in force when IW is read. A later SC does not move the
    // window.
    path_.setwindow(true, toplotter(v[0], v[1], at), toplotter(v[2], v[3], at));
  } else {
    skip();
  }
  endcommand();
}

void HpglReader::rotate() {
  double angle = 0;
  optional(&angle);
  const int a = integer(angle);
  // Only right angles are accepted. Each resets P1 and P2 to the turned page.
  if (a == 0 || a == 90 || a == 180 || a == 270) {
    path_.setrotation(a / 90, pagewidth_, pageheight_);
    p1_ = {0, 0};
    p2_ = a % 180 ? PlotPoint{pageheight_, pagewidth_} : PlotPoint{pagewidth_, pageheight_};
    recompute();
    resetlabels();
  } else {
    skip();
  }
  endcommand();
}

void HpglReader::pagesize() {
  double length = DEFAULTPAGEWIDTH, width = DEFAULTPAGEHEIGHT;
  // A width is read only after a length. A lone length keeps the default width.
  if (optional(&length)) optional(&width);
  if (length > 0 && width > 0) {
    pagewidth_ = length;
    pageheight_ = width;
    path_.setrotation(path_.rotation(), pagewidth_, pageheight_);
    p1_ = {0, 0};
    p2_ = path_.rotation() % 2 ? PlotPoint{pageheight_, pagewidth_} : PlotPoint{pagewidth_, pageheight_};
    recompute();
    resetlabels();
  } else {
    skip();
  }
  endcommand();
}

// Points of an arc in user units (so that scaling stretches it as it
// stretches everything), handed on in plotter units.
void HpglReader::arcpoints(PlotPoint ucentre, double radius, double startdeg, double sweep, double chord,
                           std::vector<PlotPoint> &out, unsigned long long at) const {
  // Gives n + 1 points, the first at the start angle and the last at start + sweep.
  const int n = arcchords(sweep, chord);
  for (int i = 0; i <= n; i++) {
    const double a = (startdeg + sweep * i / n) * M_PI / 180;
    out.push_back(toplotter(ucentre.x + radius * std::cos(a), ucentre.y + radius * std::sin(a), at));
  }
}

void HpglReader::arcfrom(PlotPoint centre, double sweep, double chord, bool down) {
  const unsigned long long at = lex_.here();
  // Radius and start angle come from the pen's place relative to the centre, in user units.
  const PlotPoint uc = touser(centre), us = touser(path_.at());
  const double radius = std::hypot(us.x - uc.x, us.y - uc.y);
  const double start = std::atan2(us.y - uc.y, us.x - uc.x) * 180 / M_PI;
  std::vector<PlotPoint> pts;
  arcpoints(uc, radius, start, std::clamp(sweep, -360.0, 360.0), chord, pts, at);
  // pts[0] is the pen's own place, so drawing starts at pts[1].
  for (std::size_t i = 1; i < pts.size(); i++) go(pts[i], down);
}

void HpglReader::circle() {
  const unsigned long long at = lex_.here();
  double radius, chord = 5;
  require(&radius, "a radius");
  optional(&chord);
  endcommand();
  const PlotPoint centre = path_.at();
  const PlotPoint uc = touser(centre);
  std::vector<PlotPoint> pts;
  // A negative radius starts the circle at 180 degrees.
  arcpoints(uc, std::fabs(radius), radius < 0 ? 180 : 0, 360, chord, pts, at);
  // In polygon mode the circle becomes a ring of its own, closed on both sides. Its first point is
  // a move, and the pen returns to the centre.
  if (polymode_) {
    closering();
    for (std::size_t i = 0; i < pts.size(); i++) polygonpoint(pts[i], i > 0);
    closering();
    path_.jumpto(centre);
    return;
  }
  outline(pts, centre);
}

// A figure's edge drawn with the pen down, whatever its state; then the pen
// goes back to `back` in the state it had.
void HpglReader::outline(const std::vector<PlotPoint> &pts, PlotPoint back) {
  path_.moveto(pts[0]);
  for (std::size_t i = 1; i < pts.size(); i++) path_.lineto(pts[i]);
  path_.moveto(back);
  // `moveto` lifts the pen; `keepdown` restores the down state PD left.
  if (down_) path_.keepdown();
}

void HpglReader::arc(bool relative) {
  const unsigned long long at = lex_.here();
  double x, y, sweep, chord = 5;
  require(&x, "the centre's x");
  require(&y, "the centre's y");
  require(&sweep, "an angle");
  optional(&chord);
  endcommand();
  const PlotPoint centre = relative ? delta(x, y, at) : toplotter(x, y, at);
  arcfrom(centre, sweep, chord, down_);
}

void HpglReader::rectangle(bool relative, bool filled) {
  const unsigned long long at = lex_.here();
  double x, y;
  require(&x, "a corner's x");
  require(&y, "a corner's y");
  endcommand();
  const PlotPoint a = path_.at();
  const PlotPoint c = relative ? delta(x, y, at) : toplotter(x, y, at);
  // The four corners, starting at the pen's corner and going round through the given one.
  figure({a, {c.x, a.y}, c, {a.x, c.y}}, filled);
}

// A closed figure from the pen's place, filled or edged; the pen ends where
// it began.
void HpglReader::figure(std::vector<PlotPoint> pts, bool filled) {
  const PlotPoint back = path_.at();
  if (filled) {
    PlotPolygon p;
    p.points = std::move(pts);
    // A filled figure is one ring, and the pen jumps back without drawing.
    p.ringends.push_back(p.points.size());
    inkpolygon(p);
    path_.jumpto(back);
    return;
  }
  // Repeating the first point closes the edge.
  pts.push_back(pts[0]);
  outline(pts, back);
}

void HpglReader::wedge(bool filled) {
  const unsigned long long at = lex_.here();
  double radius, start, sweep, chord = 5;
  require(&radius, "a radius");
  require(&start, "a start angle");
  require(&sweep, "an angle");
  optional(&chord);
  endcommand();
  const PlotPoint centre = path_.at();
  // The centre comes first, so the edge runs out along one radius and back along the other.
  std::vector<PlotPoint> pts{centre};
  // A negative radius turns the wedge by 180 degrees.
  arcpoints(touser(centre), std::fabs(radius), start + (radius < 0 ? 180 : 0), std::clamp(sweep, -360.0, 360.0),
            chord, pts, at);
  figure(std::move(pts), filled);
}

// Fill settings go with the polygon, turned as the plot is.
void HpglReader::inkpolygon(PlotPolygon &p) {
  const double diagonal = std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
  p.hatched = filltype_ == 3 || filltype_ == 4;
  p.crossed = filltype_ == 4;
  // With no spacing given, hatch lines lie 1% of the P1 to P2 diagonal apart.
  p.spacing = fillspacing_ > 0 ? userlength(fillspacing_) : diagonal / 100;
  // Each quarter turn of RO adds 90 degrees to the hatch angle.
  p.angle = fillangle_ + 90.0 * path_.rotation();
  for (PlotPoint &q : p.points) {
    if (!path_.inwindow(q)) {
      // A window cuts filled areas only as a whole: what reaches outside is
      // not drawn.
      return;
    }
    q = path_.turned(q);
  }
  path_.inking();
  sink().polygon(p);
}

void HpglReader::polygonpoint(PlotPoint p, bool down) {
  // Stops reading with an error once the buffer holds 65536 points.
  if (poly_.points.size() >= MAXPOLYGONPOINTS) plotfail(lex_.here(), "a polygon of more than 65536 points");
  poly_.points.push_back(p);
  polydown_.push_back(down);
  // The pen follows the buffered point without drawing.
  path_.jumpto(p);
}

void HpglReader::closering() {
  // An empty ring is never recorded, so repeated PM 1 adds nothing.
  if (poly_.points.size() > ringstart_) {
    poly_.ringends.push_back(poly_.points.size());
    ringstart_ = poly_.points.size();
  }
}

void HpglReader::polygonmode() {
  double mode = 0;
  optional(&mode);
  endcommand();
  switch (integer(mode)) {
    // PM 0 opens a fresh buffer whose first point is the pen's place, reached by a move.
    case 0: {
      path_.penup();
      const PlotPoint start = path_.at();
      poly_ = PlotPolygon{};
      polydown_.clear();
      ringstart_ = 0;
      polymode_ = true;
      polygonpoint(start, false);
      break;
    }
    case 1:
      if (polymode_) closering();
      break;
    case 2:
      if (polymode_) closering();
      // PM 2 closes the last ring and leaves the buffer for FP and EP.
      polymode_ = false;
      break;
    default: skip(); break;
  }
}

void HpglReader::fillpolygon() {
  double rule = 0;
  optional(&rule);
  endcommand();
  // FP does nothing while the polygon is still being defined or when it has no ring.
  if (polymode_ || poly_.ringends.empty()) return;
  // Rings of fewer than three points hold no area.
  PlotPolygon kept;
  // FP without a number or with 0 fills even-odd. Only 1 selects the other rule.
  kept.evenodd = integer(rule) != 1;
  std::size_t begin = 0;
  for (std::size_t end : poly_.ringends) {
    // For ring ends {2, 6} the first ring of 2 points is dropped and the 4 points of the second
    // are kept.
    if (end - begin >= 3) {
      kept.points.insert(kept.points.end(), poly_.points.begin() + static_cast<long>(begin), poly_.points.begin() + static_cast<long>(end));
      kept.ringends.push_back(kept.points.size());
    }
    begin = end;
  }
  if (kept.ringends.empty()) return;
  const PlotPoint at = path_.at();
  inkpolygon(kept);
  path_.jumpto(at);
}

void HpglReader::edgepolygon() {
  if (polymode_ || poly_.ringends.empty()) return;
  const PlotPoint at = path_.at();
  std::size_t begin = 0;
  for (std::size_t end : poly_.ringends) {
    path_.moveto(poly_.points[begin]);
    // A ring of one point is only moved to. Its edges are drawn as PD or PU recorded them, but the
    // closing edge back to the first point is always drawn.
    for (std::size_t i = begin + 1; i <= end && end - begin > 1; i++) {
      const std::size_t k = i == end ? begin : i;
      if (i == end || polydown_[k])
        path_.lineto(poly_.points[k]);
      else
        path_.moveto(poly_.points[k]);
    }
    begin = end;
  }
  // The pen comes back to where EP found it, keeping its down state.
  path_.moveto(at);
  if (down_) path_.keepdown();
}

void HpglReader::filltype() {
  // Spacing and angle left out keep the last ones given.
  double type = 1, spacing = fillspacing_, angle = fillangle_;
  if (optional(&type) && optional(&spacing)) optional(&angle);
  const int t = integer(type);
  if (t == 1 || t == 2 || t == 3 || t == 4 || t == 10 || t == 11) {
    filltype_ = t;
    // Only hatching and cross-hatching keep spacing and angle. Types 1, 2, 10 and 11 are taken
    // without them.
    if (t == 3 || t == 4) {
      fillspacing_ = std::fabs(spacing);
      fillangle_ = angle;
    }
  } else {
    skip();
  }
  endcommand();
}

void HpglReader::linetype() {
  double type = 0, length = DEFAULTPATTERNPERCENT, mode = 0;
  const bool given = optional(&type);
  if (given && optional(&length)) optional(&mode);
  endcommand();
  // LT alone gives solid lines.
  if (!given) {
    pattern_ = 0;
    path_.setlinetype(LinePattern{}, 1, false);
    return;
  }
  const int t = integer(type);
  // Negative types share the pattern table by magnitude. A length of zero, a negative length or
  // NaN is refused.
  if (std::abs(t) > MAXLINETYPE || !(length > 0)) {
    skip();
    return;
  }
  const double diagonal = std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
  // Mode 1 gives the length in millimetres: 5 becomes 200 units. Otherwise it is a percent of the
  // P1 to P2 diagonal.
  const double units = integer(mode) == 1 ? length * UNITSPERMM : length / 100 * diagonal;
  pattern_ = t;
  // Type 0 dots the points it is given: a dot starts every line.
  path_.setlinetype(linetypes[std::abs(t)], units, t <= 0);
}

void HpglReader::charactersize(bool relative) {
  double w, h;
  // SI or SR with no numbers returns to the relative defaults of 0.75% and 1.5%.
  if (!number(&w)) {
    relativesize_ = true;
    relw_ = 0.75;
    relh_ = 1.5;
  } else {
    require(&h, "a height");
    relativesize_ = relative;
    if (relative) {
      relw_ = w;
      relh_ = h;
    } else {
      // Centimetres to plotter units: 0.19 cm gives 76 units.
      charwidth_ = w * UNITSPERCM;
      charheight_ = h * UNITSPERCM;
    }
  }
  resetlabels();
  endcommand();
}

void HpglReader::direction(bool relative) {
  double run = 1, rise = 0;
  if (number(&run)) require(&rise, "a rise");
  const double n = std::hypot(run, rise);
  // A zero vector is counted as skipped and changes nothing.
  if (n == 0) {
    skip();
  } else if (relative) {
    relativedirection_ = true;
    relrun_ = run;
    relrise_ = rise;
    // The relative direction is resolved against P2 - P1 in `resetlabels`.
    resetlabels();
  } else {
    relativedirection_ = false;
    dirx_ = run / n;
    diry_ = rise / n;
  }
  endcommand();
}

void HpglReader::labelorigin() {
  double n = 1;
  optional(&n);
  const int o = integer(n);
  if ((o >= 1 && o <= 9) || (o >= 11 && o <= 19))
    origin_ = o;
  else
    skip();
  endcommand();
}

void HpglReader::definelabelterminator() {
  PlotInput &in = lex_.input();
  const int c = in.peek();
  // DT with nothing after it restores ETX, and a ';' is consumed.
  if (c < 0 || c == ';' || c == 27) {
    terminator_ = ETX;
    printterminator_ = false;
    if (c == ';') in.get();
    return;
  }
  in.get();
  terminator_ = static_cast<char>(c);
  double mode = 1;
  optional(&mode);
  // Mode 0 prints the terminator with the label. The default of 1 does not.
  printterminator_ = integer(mode) == 0;
  endcommand();
}

void HpglReader::characterplot() {
  double spaces = 0, lines = 0;
  const bool given = number(&spaces);
  if (given) require(&lines, "a number of lines");
  endcommand();
  // A character cell is 1.5 character widths wide and 2 heights high.
  const double cellw = charwidth_ * 1.5, cellh = charheight_ * 2;
  const PlotPoint a = path_.at();
  // The text direction turned a quarter turn counter-clockwise: (1, 0) gives (0, 1).
  const double ux = -diry_, uy = dirx_;  // up the page for the text
  if (!given) {
    // CP without numbers does a carriage return and line feed: one cell height down from the last
    // carriage position.
    path_.jumpto({carriage_.x - ux * cellh, carriage_.y - uy * cellh});
    carriage_ = path_.at();
    return;
  }
  // Moves along the text by cells and up the page by lines. Negative values go back or down.
  const PlotPoint p = {a.x + dirx_ * cellw * spaces + ux * cellh * lines, a.y + diry_ * cellw * spaces + uy * cellh * lines};
  checkedpoint(p, lex_.here());
  path_.jumpto(p);
}

// The text up to the terminator, one label event per line of it: a carriage
// return goes back to where the line began, a line feed down one line.
void HpglReader::label(unsigned long long at) {
  PlotInput &in = lex_.input();
  std::string text;
  for (;;) {
    const int c = in.get();
    // End of input before the terminator stops reading with an error.
    if (c < 0) plotfail(at, "a label without its terminator");
    if (c == static_cast<unsigned char>(terminator_)) {
      if (printterminator_) text += static_cast<char>(c);
      break;
    }
    if (text.size() >= MAXLABELBYTES) plotfail(at, "a label longer than 65536 bytes");
    text += static_cast<char>(c);
  }
  // In polygon mode the text is consumed and nothing is drawn.
  if (polymode_) return;
  path_.penup();
  const double cellw = charwidth_ * 1.5, cellh = charheight_ * 2;
  const double ux = -diry_, uy = dirx_;
  const PlotPoint start = path_.at();
  // A carriage return inside this label goes back to where it started.
  carriage_ = start;
  PlotPoint pen = start;
  std::string line;
  auto flush = [&] {
    if (line.empty()) return;
    // The label origin places the text around the pen: left, centre or
    // right, and bottom, middle or top.
    const int o = origin_ > 10 ? origin_ - 10 : origin_;
    // With origin 5, default sizes and "AB": along = -0.5 * (2 * 133.65 - 44.55) = -111.375 and
    // across = -63.
    const double along = -((o - 1) / 3) * 0.5 * (cellw * static_cast<double>(line.size()) - (cellw - charwidth_));
    const double across = -((o - 1) % 3) * 0.5 * charheight_;
    PlotLabel l;
    l.at = {pen.x + dirx_ * along + ux * across, pen.y + diry_ * along + uy * across};
    l.end = {l.at.x + dirx_ * cellw * static_cast<double>(line.size()), l.at.y + diry_ * cellw * static_cast<double>(line.size())};
    checkedpoint(l.at, at);
    checkedpoint(l.end, at);
    l.text = line;
    l.cellwidth = cellw;
    l.cellheight = cellh;
    // With the default height 126 / 40 = 3.15 mm, labels are not large.
    l.large = charheight_ / UNITSPERMM >= LARGELABELMM;
    // A line whose start lies outside the window is dropped, but the pen still moves on.
    if (path_.inwindow(l.at)) {
      l.at = path_.turned(l.at);
      l.end = path_.turned(l.end);
      path_.inking();
      sink().label(l);
    }
    // Only origin 1 advances the pen past the text. With any other origin the pen stays put.
    if (o == 1) pen = {pen.x + dirx_ * cellw * static_cast<double>(line.size()), pen.y + diry_ * cellw * static_cast<double>(line.size())};
    line.clear();
  };
  for (char ch : text) {
    if (ch == '\r') {
      flush();
      pen = carriage_;
    } else if (ch == '\n') {
      flush();
      // A line feed moves both the carriage position and the pen one cell height down.
      carriage_ = {carriage_.x - ux * cellh, carriage_.y - uy * cellh};
      pen = {pen.x - ux * cellh, pen.y - uy * cellh};
    } else if (static_cast<unsigned char>(ch) >= ' ') {
      line += ch;
    }
  }
  flush();
  // The pen ends after the last line, checked against the label's position.
  checkedpoint(pen, at);
  path_.jumpto(pen);
}

}  // namespace

void readhpgl(PlotInput &in, PlotSink &sink, PlotCounts &counts) {
  HpglReader reader(in, sink, counts);
  reader.run();
}

// Passes over escape sequences and any non-letter bytes. The first letter decides: "IN;" passes,
// "I1" does not. A head with no letter at all passes too.
bool lookslikehpgl(const unsigned char *head, std::size_t n) {
  std::size_t i = 0;
  auto get = [&]() -> int { return i < n ? head[i++] : -1; };
  auto peek = [&]() -> int { return i < n ? head[i] : -1; };
  for (;;) {
    const int c = get();
    if (c < 0) return true;
    if (c == 27) {
      skipescape(get, peek);
    } else if (isplotletter(c)) {
      return isplotletter(peek());
    }
  }
}

}  // namespace kalto
