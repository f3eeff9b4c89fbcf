// Bytes decoded into a sequence of public calls with arbitrary arguments, on
// the plotter and picture-file devices. Each call takes one byte that chooses
// it, then the bytes of its arguments; an input that runs out reads as zeros.
// The byte 255 is followed by a second that chooses among the later calls
// (EXTENDEDCALLS), so that the first 85 keep their bytes.
// Arguments are drawn either from tables of the values that matter at the
// edges (NaN, infinities, the ends of the float and 16-bit ranges, values just
// past the library's exact-equality tests, the vertex limits, long and odd
// strings) or straight from the input.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/devstate.h"
#include "fuzz/harness.h"
#include "kalto.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOTANUMBER = std::numeric_limits<double>::quiet_NaN();

constexpr double specialnumbers[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 0.1, 90.0, 180.0, 360.0, -360.0, 1e-7,
    NOTANUMBER, INF, -INF, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324,
    FLT_MAX, -FLT_MAX, 3.5e38, -3.5e38, FLT_MIN, 1e-45, 32767.0, 32768.0, -32768.0, -32769.0,
    65536.0, 1e9, 1e20, 1.0 + 1e-7, 1.0 - 1e-7, 180.0 - 1e-5, 1e-30,
};

constexpr int specialints[] = {
    0, 1, -1, 2, 3, 4, 7, 8, 127, 128, 129, -128, 255, 256, 257, -256, 1458, 1459, 32767, 32768, -32768,
    -32769, 65535, 65536, INT_MAX, INT_MIN, 'x', 'y', 'z', 'X', 'Y', 'Z', 'x' + 256, 'w',
};

constexpr int specialcounts[] = {0, -1, 1, 2, 3, 4, 5, 64, 127, 128, 129, 200, 1458, 100000, INT_MAX, INT_MIN};

// Arrays larger than this are not made: a count beyond the vertex limit must
// be refused before any vertex is read, so a shorter array serves.
constexpr int MAXARRAY = 2048;
constexpr int MAXCALLS = 4096;

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

class Reader {
 public:
  Reader(const uint8_t *data, std::size_t size) : p_(data), end_(data + size) {}
  bool more() const { return p_ < end_; }

  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  // Little-endian; the low part is read first (operands of | are not
  // evaluated in a fixed order).
  uint16_t u16() {
    const unsigned lo = byte();
    return static_cast<uint16_t>(lo | byte() << 8);
  }
  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | static_cast<uint32_t>(u16()) << 16;
  }
  uint64_t u64() {
    const uint64_t lo = u32();
    return lo | static_cast<uint64_t>(u32()) << 32;
  }

  double number() {
    const uint8_t sel = byte();
    if (sel < 64) return specialnumbers[sel % std::size(specialnumbers)];
    if (sel < 160) return static_cast<int16_t>(u16()) / 4096.0;  // ordinary coordinates, within +-8
    if (sel < 200) return static_cast<int16_t>(u16());
    double d;
    const uint64_t bits = u64();
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  int integer() {
    const uint8_t sel = byte();
    if (sel < 96) return specialints[sel % std::size(specialints)];
    if (sel < 192) return static_cast<int8_t>(byte());
    return static_cast<int>(u32());
  }

  int count() {
    const uint8_t sel = byte();
    if (sel < 128) return specialcounts[sel % std::size(specialcounts)];
    return sel % 32;
  }

  // A string from the tables or from the input (embedded NULs end it early,
  // as they would for the library).
  std::string text() {
    static const std::string table[] = {
        "", "a", "Hello, world", kaltofuzz::everybyte(), "\x03", "\r\n", "LB\x03PU 0 0;\n", repeated('W', 3000),
        repeated('n', 31), repeated('n', 32), repeated('n', 200), "\xff\x80\x7f",
    };
    const uint8_t sel = byte();
    if (sel < 64) return table[sel % std::size(table)];
    const std::size_t n = sel < 240 ? byte() : u16() % 8192;
    std::string s;
    for (std::size_t i = 0; i < n && more(); i++) s += static_cast<char>(byte());
    return s;
  }

  // A plotter's or a picture file's name, or one that selects nothing: never
  // the window device.
  std::string devicename(bool &null) {
    static const char *const table[] = {"hpgl", "hpgla1", "hpgla2", "hpgla3", "hpgla4", "dxy",
                                        "hpgla4-landscape", "hpglz", "", "HPGL", "mswi",
                                        "svg", "ps", "postscript", "png"};
    null = false;
    const uint8_t sel = byte();
    if (sel == 255) {
      null = true;
      return "";
    }
    std::string name = sel < 200 ? table[sel % std::size(table)] : text();
    if (name.compare(0, 5, "mswin") == 0) name = "dxy";
    return name;
  }

  // Hardware and Hershey fonts by name, as paths, too long to store, or from
  // the input (no folder separators there: the input never picks a file
  // outside the working folder).
  std::string fontname() {
    static const std::string table[] = {
        "futura.l", "futura.m", "timesr", "gothiceng", "small", "large", "", "/no/such/futura.l",
        "\\dir\\futura.l", std::string(KALTO_FONT_DIR) + "/timesr", repeated('f', 31), repeated('f', 32),
        repeated('f', 300), "scripts",
    };
    const uint8_t sel = byte();
    if (sel < 200) return table[sel % std::size(table)];
    std::string name = text();
    for (char &c : name)
      if (c == '/') c = '_';
    return name;
  }

  void matrix(Matrix m) {
    const uint8_t sel = byte();
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++)
        m[i][j] = sel == 0 ? (i == j ? 1.0f : 0.0f) : static_cast<float>(number());
  }

  // n vertices of `dims` coordinates: from the input, or a shape made from a
  // few of its bytes (a circle, a star that is concave, scattered points).
  std::vector<float> vertices(int n, int dims) {
    const int made = n <= 0 ? 1 : n > MAXARRAY ? MAXVERTEXARRAY : n;
    std::vector<float> v(static_cast<std::size_t>(made) * dims);
    const uint8_t shape = byte() % 4;
    const double r = number();
    uint32_t seed = u32();
    for (int i = 0; i < made; i++) {
      float *p = &v[static_cast<std::size_t>(i) * dims];
      const double a = 2 * M_PI * i / made, c = std::cos(a), s = std::sin(a);
      for (int d = 0; d < dims; d++) {
        double coord;
        switch (shape) {
          case 0: coord = number(); break;
          case 1: coord = r * (d == 0 ? c : d == 1 ? s : 0.0); break;
          case 2: coord = r * (i % 2 ? 0.3 : 1.0) * (d == 0 ? c : d == 1 ? s : a); break;
          default:
            seed = seed * 1664525u + 1013904223u;
            coord = r * (static_cast<int32_t>(seed) / 2147483648.0);
        }
        p[d] = static_cast<float>(coord);
      }
    }
    return v;
  }

 private:
  static constexpr int MAXVERTEXARRAY = 129;
  const uint8_t *p_, *end_;
};

// Arguments are read into locals first, in order: the order in which a call's
// arguments are evaluated differs between compilers, and an input must mean
// the same calls in every build that replays it.
struct Args {
  double d[7];
  int i[4];
};

Args numbers(Reader &in, int n) {
  Args a{};
  for (int k = 0; k < n; k++) a.d[k] = in.number();
  return a;
}

// A png picture is as large as prefsize asks (up to 4096 pixels a side), and
// every clear, fill and stop of the device costs in proportion: sizes that
// prefsize keeps (it keeps the low 16 bits) are taken below 256, and each
// input starts from 160 x 120, so that every input runs in a moment. The
// values prefsize refuses (negative in 16 bits) pass as they are; the
// largest pictures are the png tests' business.
constexpr int PICTURESIDE = 160;
int picturesize(int v) {
  const int16_t kept = static_cast<int16_t>(v);
  return kept > 255 ? kept % 256 : v;
}

Args integers(Reader &in, int n) {
  Args a{};
  for (int k = 0; k < n; k++) a.i[k] = in.integer();
  return a;
}

// Device starts each input may make. A start of the png device makes a
// picture and its stop encodes it (some tens of milliseconds under the
// sanitizers at the default size): an input of nothing but starts would
// otherwise run for minutes. Later starts are read and skipped, so an input
// still means the same calls.
constexpr int MAXSTARTS = 64;
int startsleft = MAXSTARTS;

// The calls chosen by the byte 255 and a second byte.
constexpr uint8_t EXTENDED = 255;
constexpr int EXTENDEDCALLS = 2;

void callextended(Reader &in) {
  switch (in.byte() % EXTENDEDCALLS) {
    case 0: hiddenlines(in.integer()); break;
    default: hiddenflush(); break;
  }
}

void callone(Reader &in, const std::string &plotpath) {
  float x, y, z, w;
  Matrix m, m2, m3;
  Vector v, v2;
  char name[12];
  int ix, iy, iw, ih;
  Args a;
  const uint8_t op = in.byte();
  if (op == EXTENDED) {
    callextended(in);
    return;
  }
  switch (op % 85) {
    // Devices.
    case 0: case 1: case 2: {
      bool null;
      const std::string n = in.devicename(null);
      if (startsleft-- > 0) vstart(null ? nullptr : n.c_str());
      break;
    }
    case 3: {
      bool null;
      const std::string n = in.devicename(null);
      if (startsleft-- > 0) vnewdev(null ? nullptr : n.c_str());
      break;
    }
    case 4: vexit(); break;
    case 5:
      // Only into a fixed scratch file or nowhere, and only when no device or
      // other pending file would lose it: every stream opened gets closed.
      if (!kalto::devstate.initialised && outputstream() == stdout)
        voutput(in.byte() % 2 ? plotpath.c_str() : "/dev/null");
      break;
    case 6: getdevicename(name); break;
    case 7: getkey(); break;
    case 8: checkkey(); break;
    case 9: locator(&x, &y); break;
    case 10: slocator(&x, &y); break;
    case 11: clear(); break;
    case 12: color(in.integer()); break;
    case 13: a = integers(in, 4); mapcolor(a.i[0], a.i[1], a.i[2], a.i[3]); break;
    case 14: getdepth(); break;
    case 15: setautosync(in.integer()); break;
    case 16: vflush(); break;
    case 17: getaspectratio(); getsurfacesize(&x, &y); getsurfacefactors(&x, &y); break;
    case 18: a = integers(in, 2); prefposition(a.i[0], a.i[1]); break;
    case 19:
      a = integers(in, 2);
      prefsize(picturesize(a.i[0]), picturesize(a.i[1]));
      getprefgeometry(&ix, &iy, &iw, &ih);
      break;
    // Matrices.
    case 20: in.matrix(m); loadmatrix(m); break;
    case 21: in.matrix(m); multmatrix(m); break;
    case 22: case 23: pushmatrix(); break;
    case 24: popmatrix(); break;
    case 25: getmatrix(m); break;
    case 26:
      in.matrix(m);
      in.matrix(m2);
      mult4x4(m3, m, m2);
      copytranspose(m2, m3);
      copymatrix(m, m2);
      for (float &c : v) c = static_cast<float>(in.number());
      multvector(v2, v, m);
      multcolvector(v, v2, m3);
      copyvector(v2, v);
      identmatrix(m);
      break;
    case 27: a = numbers(in, 3); translate(a.d[0], a.d[1], a.d[2]); break;
    case 28: a = numbers(in, 1); rotate(a.d[0], in.integer()); break;
    // Projections and viewing.
    case 29: a = numbers(in, 4); perspective(a.d[0], a.d[1], a.d[2], a.d[3]); break;
    case 30: a = numbers(in, 6); window(a.d[0], a.d[1], a.d[2], a.d[3], a.d[4], a.d[5]); break;
    case 31: a = numbers(in, 6); ortho(a.d[0], a.d[1], a.d[2], a.d[3], a.d[4], a.d[5]); break;
    case 32: a = numbers(in, 4); ortho2(a.d[0], a.d[1], a.d[2], a.d[3]); break;
    case 33: a = numbers(in, 7); lookat(a.d[0], a.d[1], a.d[2], a.d[3], a.d[4], a.d[5], a.d[6]); break;
    case 34: a = numbers(in, 4); polarview(a.d[0], a.d[1], a.d[2], a.d[3]); break;
    case 35: a = numbers(in, 3); up(a.d[0], a.d[1], a.d[2]); break;
    // Viewports.
    case 36: a = numbers(in, 4); viewport(a.d[0], a.d[1], a.d[2], a.d[3]); break;
    case 37: pushviewport(); break;
    case 38: popviewport(); break;
    case 39: getviewport(&x, &y, &z, &w); break;
    // Moves and lines.
    case 40: a = numbers(in, 3); move(a.d[0], a.d[1], a.d[2]); break;
    case 41: a = numbers(in, 2); move2(a.d[0], a.d[1]); break;
    case 42: a = numbers(in, 3); rmove(a.d[0], a.d[1], a.d[2]); break;
    case 43: a = numbers(in, 2); rmove2(a.d[0], a.d[1]); break;
    case 44: a = numbers(in, 2); smove2(a.d[0], a.d[1]); break;
    case 45: a = numbers(in, 2); rsmove2(a.d[0], a.d[1]); break;
    case 46: case 47: a = numbers(in, 3); draw(a.d[0], a.d[1], a.d[2]); break;
    case 48: case 49: a = numbers(in, 2); draw2(a.d[0], a.d[1]); break;
    case 50: a = numbers(in, 3); rdraw(a.d[0], a.d[1], a.d[2]); break;
    case 51: a = numbers(in, 2); rdraw2(a.d[0], a.d[1]); break;
    case 52: a = numbers(in, 2); sdraw2(a.d[0], a.d[1]); break;
    case 53: a = numbers(in, 2); rsdraw2(a.d[0], a.d[1]); break;
    case 54: setclip(in.integer()); break;
    // Polygons.
    case 55: fillmode(in.integer()); break;
    case 56: hatchmode(in.integer()); break;
    case 57: backfacemode(in.integer()); break;
    case 58: backfaceclockwise(in.integer()); break;
    case 59: case 60: {
      const int n = in.count();
      std::vector<float> verts = in.vertices(n, 3);
      poly(n, reinterpret_cast<float(*)[3]>(verts.data()));
      break;
    }
    case 61: {
      const int n = in.count();
      std::vector<float> verts = in.vertices(n, 2);
      poly2(n, reinterpret_cast<float(*)[2]>(verts.data()));
      break;
    }
    case 62: openpoly(); break;
    case 63: closepoly(); break;
    case 64: a = numbers(in, 4); rect(a.d[0], a.d[1], a.d[2], a.d[3]); break;
    case 65: hatchang(in.number()); break;
    case 66: hatchpitch(in.number()); break;
    // Text.
    case 67: case 68: font(in.fontname().c_str()); break;
    case 69: loadfontfile(in.fontname().c_str()); break;
    case 70: fontcharcount(); break;
    case 71: a = numbers(in, 2); textsize(a.d[0], a.d[1]); break;
    case 72: textang(in.number()); break;
    case 73: textcentering(in.integer()); break;
    case 74: textfixedwidth(in.integer()); break;
    case 75: getcharsize(static_cast<char>(in.byte()), &x, &y); break;
    case 76: getfontwidth(); getfontheight(); getfontdims(&x, &y); break;
    case 77: strlength(in.text().c_str()); break;
    case 78: drawchar(in.integer()); break;
    case 79: drawhstr(in.text().c_str()); break;
    case 80: case 81: drawstr(in.text().c_str()); break;
    case 82: a = numbers(in, 4); boxtext(a.d[0], a.d[1], a.d[2], a.d[3], in.text().c_str()); break;
    case 83: a = numbers(in, 2); boxfit(a.d[0], a.d[1], in.integer()); break;
    // The library's two environment variables (the harness restores them
    // for every input).
    default: {
      static const std::string fontlibs[] = {std::string(KALTO_FONT_DIR), KALTO_FONT_DIR + repeated('/', 100),
                                             "/no/such/folder", ""};
      static const char *const devices[] = {"dxy", "hpgla1", "nosuch", "", "svg", "ps", "png", "hpgla4"};
      const uint8_t sel = in.byte();
      if (sel & 4)
        unsetenv("VFONTLIB");
      else
        setenv("VFONTLIB", fontlibs[sel % 4].c_str(), 1);
      if (sel & 32)
        unsetenv("VDEVICE");
      else
        setenv("VDEVICE", devices[((sel >> 3) & 3) | ((sel >> 4) & 4)], 1);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string plotpath = kaltofuzz::scratchdir() + "/plot";
  kaltofuzz::runinput([&] {
    Reader in(data, size);
    startsleft = MAXSTARTS;
    // The png picture's size is kept from one input to the next; each input
    // starts from a small one (see picturesize).
    prefsize(PICTURESIDE, PICTURESIDE * 3 / 4);
    for (int calls = 0; calls < MAXCALLS && in.more(); calls++) callone(in, plotpath);
  });
  return 0;
}
