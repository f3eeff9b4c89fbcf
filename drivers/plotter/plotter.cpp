// The pen-plotter driver. Both families share every routine except starting
// and font selection; their syntax differs only in a table of command formats.
#include "drivers/plotter/plotter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/devstate.h"
#include "drivers/sink/sink.h"

namespace kalto {
namespace {

// Command formats: %d is a decimal integer, %.4f a number with four decimals,
// and every \n is written as CR LF.
struct CommandSet {
  const char *cmdstart;
  const char *cmdmove;
  const char *cmddraw;
  const char *cmdsize;
  const char *cmdlabel;
  const char *cmdlabelend;
  const char *cmdpen;
  const char *labelstops;  // bytes that would end a label early
};

constexpr CommandSet hpglcmds = {"DF;\n", "PU %d %d;\n", "PD %d %d;\n", "SI %.4f %.4f;\n",
                                 "LB",    "\x03\n",      "SP %d;\n",   "\x03\r"};
constexpr CommandSet dxycmds = {"", "M %d,%d\n", "D %d,%d\n", "S %d\n", "P", "\n", "J %d\n", "\n\r"};

// Pen positions that stand for "no remembered position".
constexpr int16_t HPGLNOPEN = 3001;
constexpr int16_t DXYNOPEN = -1;

// Replaces a label-ending byte inside label text, so text can never end a
// label and slip commands into the stream.
constexpr char LABELSTANDIN = ' ';

// A move or draw format split at its two numbers, with line ends already
// expanded: the commands written once per segment skip the format parsing.
struct PointCommand {
  static constexpr std::size_t PIECE = 8;
  char piece[3][PIECE];
  std::size_t len[3];
};

// What the plotter keeps from one call to the next: its stream, the command
// set of the family started last, and where it knows its pen to stand.
struct PlotterState {
  ByteSink sink;
  const CommandSet *cmdset = &hpglcmds;
  PointCommand movecmd, drawcmd;
  int16_t lastpenx = 0, lastpeny = 0;
} plot;

PointCommand compilepoint(const char *fmt) {
  PointCommand c{};
  int k = 0;
  for (const char *p = fmt; *p != '\0'; p++) {
    if (p[0] == '%' && p[1] == 'd' && k < 2) {
      k++;
      p++;
      continue;
    }
    const char *bytes = *p == '\n' ? "\r\n" : p;
    const std::size_t n = *p == '\n' ? 2 : 1;
    if (c.len[k] + n > PointCommand::PIECE) break;  // longer than any command we have
    std::memcpy(c.piece[k] + c.len[k], bytes, n);
    c.len[k] += n;
  }
  return c;
}

void usecommands(const CommandSet &set) {
  plot.cmdset = &set;
  plot.movecmd = compilepoint(set.cmdmove);
  plot.drawcmd = compilepoint(set.cmddraw);
}

// Each piece is copied whole (a fixed-size copy is one move) and the end is
// then set by its length; the reserved room covers the slack.
void writepoint(const PointCommand &c, int x, int y) {
  char *p = sinkreserve(plot.sink, 3 * PointCommand::PIECE + 2 * INTCHARS);
  std::memcpy(p, c.piece[0], PointCommand::PIECE);
  p = formatint(p + c.len[0], x);
  std::memcpy(p, c.piece[1], PointCommand::PIECE);
  p = formatint(p + c.len[1], y);
  std::memcpy(p, c.piece[2], PointCommand::PIECE);
  sinkcommit(plot.sink, p + c.len[2]);
}

void writecmd(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  for (const char *p = fmt; *p != '\0'; p++) {
    if (*p == '\n') {
      sinkwrite(plot.sink, "\r\n", 2);
    } else if (std::strncmp(p, "%d", 2) == 0) {
      sinkputint(plot.sink, va_arg(ap, int));
      p++;
    } else if (std::strncmp(p, "%.4f", 4) == 0) {
      char num[48];
      int n = std::snprintf(num, sizeof num, "%.4f", va_arg(ap, double));
      sinkwrite(plot.sink, num, static_cast<std::size_t>(n));
      p += 3;
    } else {
      sinkputc(plot.sink, *p);
    }
  }
  va_end(ap);
}

// Moves the pen up to the core's device position unless it is already there.
void penposition() {
  if (plot.lastpenx != devstate.cpvx || plot.lastpeny != devstate.cpvy)
    writepoint(plot.movecmd, devstate.cpvx, devstate.cpvy);
}

int plotdraw(int x, int y) {
  penposition();
  writepoint(plot.drawcmd, x, y);
  plot.lastpenx = static_cast<int16_t>(x);
  plot.lastpeny = static_cast<int16_t>(y);
  return 0;
}

void writelabel(const char *text, std::size_t n) {
  penposition();
  writecmd(plot.cmdset->cmdlabel);
  for (std::size_t i = 0; i < n; i++) {
    const char c = text[i];
    sinkputc(plot.sink, c != '\0' && std::strchr(plot.cmdset->labelstops, c) != nullptr ? LABELSTANDIN : c);
  }
  writecmd(plot.cmdset->cmdlabelend);
  // After lettering the plotter's pen position is not known.
  plot.lastpenx = plot.lastpeny = HPGLNOPEN;
}

int plotchar(int c) {
  const char byte = static_cast<char>(c);
  writelabel(&byte, 1);
  return 0;
}

int plotstring(const char *s) {
  writelabel(s, std::strlen(s));
  return 0;
}

// The plotter has no fill: the polygon is drawn as a closed outline.
int plotfill(int n, const int16_t *x, const int16_t *y) {
  if (n < 1) return 0;
  if (x[0] != plot.lastpenx || y[0] != plot.lastpeny) writepoint(plot.movecmd, x[0], y[0]);
  for (int i = 1; i < n; i++) writepoint(plot.drawcmd, x[i], y[i]);
  writepoint(plot.drawcmd, x[0], y[0]);
  plot.lastpenx = x[0];
  plot.lastpeny = y[0];
  return 0;
}

// The colour index is the pen number, written unchanged. Returns the number
// of bytes written.
int plotcolor(int c) {
  const unsigned long long before = plot.sink.total;
  writecmd(plot.cmdset->cmdpen, c);
  return static_cast<int>(plot.sink.total - before);
}

int plotexit() {
  writecmd(plot.cmdset->cmdpen, 0);
  sinkwrite(plot.sink, "\x1b.)", 3);  // plotter off
  sinkendoutput(plot.sink);
  return 0;
}

struct HardwareFont {
  const char *name;
  double sizew, sizeh;  // HPGL size command arguments, centimetres
  int sizenum;          // DXY size command argument
  float width;          // character width in device units
};

// The height of a hardware character is always twice its width.
constexpr HardwareFont hpglfonts[] = {{"small", 0.16, 0.32, 0, 97.01f}, {"large", 0.24, 0.48, 0, 145.5f}};
constexpr HardwareFont dxyfonts[] = {{"small", 0, 0, 3, 24.25f}, {"large", 0, 0, 5, 36.375f}};

const HardwareFont *findfont(const HardwareFont (&fonts)[2], const char *name) {
  for (const HardwareFont &f : fonts)
    if (std::strcmp(name, f.name) == 0) return &f;
  return nullptr;
}

int hpglfont(const char *name) {
  const HardwareFont *f = findfont(hpglfonts, name);
  if (f == nullptr) return 0;
  devstate.hwcharw = f->width;
  devstate.hwcharh = f->width * 2.0f;
  writecmd(plot.cmdset->cmdsize, f->sizew, f->sizeh);
  return 1;
}

int dxyfont(const char *name) {
  const HardwareFont *f = findfont(dxyfonts, name);
  if (f == nullptr) return 0;
  devstate.hwcharw = f->width;
  devstate.hwcharh = f->width * 2.0f;
  writecmd(plot.cmdset->cmdsize, f->sizenum);
  return 1;
}

// The start shared by the HPGL paper sizes. Note the argument order: both x
// values first, unlike the order in which the scaling points are written.
int hpglstart(int x1, int x2, int y1, int y2) {
  devstate.depth = 4;
  sinktakeoutput(plot.sink);
  sinkwrite(plot.sink, "\x1b.(;\x1b.I81;;17;\x1b.N;19:IN;", 24);
  writecmd("IP %d,%d,%d,%d;", x1, y1, x2, y2);
  writecmd("SC 0,%d,0,%d;", devstate.sizex, devstate.sizey);
  usecommands(hpglcmds);
  plot.lastpenx = plot.lastpeny = HPGLNOPEN;
  return 1;
}

struct PaperSize {
  int16_t size;   // sizex = sizey = sizesy
  int16_t sizesx;
  int scalep;     // plotter units of the scaling point P2 = (P, P)
};

constexpr PaperSize papera1 = {21360, 29774, 21000};
constexpr PaperSize papera2 = {13440, 18734, 13000};
constexpr PaperSize papera3 = {10560, 14720, 10000};
constexpr PaperSize papera4 = {7320, 10200, 7721};

// A plotter unit is 0.025 mm; the start scales P plotter units to `size`
// device units.
constexpr double PLOTTERUNITMM = 0.025;

int hpglpaper(const PaperSize &p) {
  devstate.sizex = devstate.sizey = devstate.sizesy = p.size;
  devstate.sizesx = p.sizesx;
  devstate.unitmm = static_cast<float>(PLOTTERUNITMM * p.scalep / p.size);
  return hpglstart(0, p.scalep, 0, p.scalep);
}

int hpgla1init() { return hpglpaper(papera1); }
int hpgla2init() { return hpglpaper(papera2); }
int hpgla3init() { return hpglpaper(papera3); }
int hpgla4init() { return hpglpaper(papera4); }

// The DXY command set steps by 0.1 mm.
constexpr float DXYUNITMM = 0.1f;

// The DXY plotter has no colour planes: depth keeps whatever it was.
int dxyinit() {
  sinktakeoutput(plot.sink);
  devstate.sizex = devstate.sizey = devstate.sizesy = 1920;
  devstate.sizesx = 2668;
  devstate.unitmm = DXYUNITMM;
  usecommands(dxycmds);
  plot.lastpenx = plot.lastpeny = DXYNOPEN;
  writecmd(plot.cmdset->cmdstart);
  return 1;
}

// Both families share every routine but the start and the fonts.
constexpr DriverEntry plotterentry(const char *name, int (*init)(), int (*font)(const char *)) {
  DriverEntry e = nopentry(name);
  e.Dchar = plotchar;
  e.Dcolor = plotcolor;
  e.Ddraw = plotdraw;
  e.Dexit = plotexit;
  e.Dfill = plotfill;
  e.Dfont = font;
  e.Dinit = init;
  e.Dstring = plotstring;
  return e;
}

}  // namespace

// Every HPGL paper size reports the name "hpgl".
constexpr DriverEntry hpgla1entry = plotterentry("hpgl", hpgla1init, hpglfont);
constexpr DriverEntry hpgla2entry = plotterentry("hpgl", hpgla2init, hpglfont);
constexpr DriverEntry hpgla3entry = plotterentry("hpgl", hpgla3init, hpglfont);
constexpr DriverEntry hpgla4entry = plotterentry("hpgl", hpgla4init, hpglfont);
constexpr DriverEntry dxyentry = plotterentry("dxy", dxyinit, dxyfont);

}  // namespace kalto
