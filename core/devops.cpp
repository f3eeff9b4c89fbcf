// Operations on the device as a whole: keys, pointer, colours, flushing,
// sizes and the preferred window geometry.
#include "core/devstate.h"
#include "transform/mapping.h"

using namespace kalto;

namespace {
// The preferred window geometry, kept for the life of the process; -1 means
// not given.
struct PreferredGeometry {
  int16_t x = -1, y = -1;
  int16_t width = -1, height = -1;
} preferred;
}  // namespace

int getkey(void) {
  checkinit("getkey: kalto not initialised\n");
  return devstate.drv.Dgetkey();
}

int checkkey(void) {
  checkinit("checkkey: kalto not initialised\n");
  return devstate.drv.Dcheckkey();
}

// A driver without a pointer leaves the position alone: it then reads as the
// device origin.
int locator(float *x, float *y) {
  checkinit("locator: kalto not initialised");
  int dx = 0, dy = 0;
  int buttons = devstate.drv.Dlocator(&dx, &dy);
  devtoworld(static_cast<int16_t>(dx), static_cast<int16_t>(dy), x, y);
  return buttons;
}

int slocator(float *x, float *y) {
  checkinit("slocator: kalto not initialised");
  int dx = 0, dy = 0;
  int buttons = devstate.drv.Dlocator(&dx, &dy);
  *x = static_cast<float>(static_cast<int16_t>(dx) / (0.5 * devstate.sizex) - 1.0);
  *y = static_cast<float>(static_cast<int16_t>(dy) / (0.5 * devstate.sizey) - 1.0);
  return buttons;
}

void clear(void) {
  checkinit("clear: kalto not initialised");
  endscene();
  devstate.drv.Dclear();
}

void color(int i) {
  checkinit("color: kalto not initialised");
  devstate.atop->color = static_cast<int16_t>(i);
  devstate.drv.Dcolor(static_cast<int16_t>(i));
}

void mapcolor(int i, int r, int g, int b) {
  checkinit("mapcolor: kalto not initialised");
  devstate.drv.Dmapcolor(static_cast<int16_t>(i), static_cast<int16_t>(r), static_cast<int16_t>(g),
                         static_cast<int16_t>(b));
}

int getdepth(void) {
  checkinit("getdepth: kalto not initialised\n");
  return devstate.depth;
}

void setautosync(int onoff) { devstate.autosync = static_cast<uint8_t>(onoff); }

void vflush(void) {
  checkinit("vflush: kalt not initialised");
  devstate.drv.Dsync();
}

// Before any device has started the sizes are 0: report a square surface
// rather than divide by zero.
float getaspectratio(void) {
  if (devstate.sizesx == 0) return 1.0f;
  return static_cast<float>(static_cast<double>(devstate.sizesy) / devstate.sizesx);
}

void getsurfacesize(float *x, float *y) {
  *x = devstate.sizesx;
  *y = devstate.sizesy;
}

void getsurfacefactors(float *x, float *y) {
  *x = devstate.sizex != 0 ? static_cast<float>(static_cast<double>(devstate.sizesx) / devstate.sizex) : 1.0f;
  *y = devstate.sizey != 0 ? static_cast<float>(static_cast<double>(devstate.sizesy) / devstate.sizey) : 1.0f;
}

// The values are 16-bit: one that does not fit reads as negative and is
// refused like any other negative value.
static void storepref(int x, int y, const char *badx, const char *bady, int16_t &prefa, int16_t &prefb) {
  const auto x16 = static_cast<int16_t>(x), y16 = static_cast<int16_t>(y);
  if (x16 < 0) vfail(badx);
  if (y16 < 0) vfail(bady);
  prefa = x16;
  prefb = y16;
}

void prefposition(int x, int y) {
  storepref(x, y, "prefposition: bad x value", "prefposition: bad y value", preferred.x, preferred.y);
}

void prefsize(int width, int height) {
  storepref(width, height, "prefsize: bad x value", "prefsize: bad y value", preferred.width, preferred.height);
}

void getprefgeometry(int *x, int *y, int *width, int *height) {
  *x = preferred.x;
  *y = preferred.y;
  *width = preferred.width;
  *height = preferred.height;
}
