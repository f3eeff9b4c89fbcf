// The library's one state record and the records that hang from it.
//
// Everything kalto knows about the selected device and the drawing in progress
// lives in `devstate`. Output reaches the device only through the table of
// seventeen operations in `devstate.drv`, a copy of the driver's own constant
// `DriverEntry`. Internal to the library; applications include kalto.h.
#ifndef KALTO_CORE_DEVSTATE_H
#define KALTO_CORE_DEVSTATE_H

#include <cstdint>
#include <cstdio>

#include "core/fatal.h"
#include "kalto.h"

namespace kalto {

// Longest font name the attribute node holds, terminator included.
constexpr int FONTNAMELEN = 32;

// The operations every driver supplies. No slot is ever null: a driver with
// nothing to do leaves a slot at drivernop, a routine that returns -1, and
// the core calls every slot without testing it. Device coordinates are
// 16-bit values with y growing upwards; Ddraw draws from (cpvx, cpvy), and
// the caller moves (cpvx, cpvy) to the end point afterwards, as it moves it
// to the last point after Dfill (devicefill).
struct DriverEntry {
  const char *devname;    // "hpgl", "dxy", "mswin"; null until a device is selected
  const char *largefont;  // the driver's name for its large hardware font
  const char *smallfont;  // the driver's name for its small hardware font
  int (*Dbackbuf)();
  int (*Dchar)(int c);
  int (*Dcheckkey)();
  int (*Dclear)();
  int (*Dcolor)(int index);
  int (*Ddraw)(int x, int y);
  int (*Dexit)();
  int (*Dfill)(int n, const int16_t *x, const int16_t *y);  // 3..MAXDEVVERTS points (polygons/polygon.h)
  int (*Dfont)(const char *name);                           // nonzero: selected
  int (*Dfrontbuf)();
  int (*Dgetkey)();
  int (*Dinit)();  // nonzero on success; sets depth, sizex, sizey, sizesx, sizesy
  int (*Dlocator)(int *x, int *y);
  int (*Dmapcolor)(int index, int r, int g, int b);
  int (*Dstring)(const char *s);
  int (*Dswapbuf)();
  int (*Dsync)();
};

// The routine for a slot the driver has nothing to do in, whatever the
// slot's arguments.
template <typename... Args>
int drivernop(Args...) {
  return -1;
}

// The entry a driver starts from: its name, the hardware font names "large"
// and "small", and every slot drivernop. The driver then fills the slots it
// has routines for by name, so no routine can land in another slot.
constexpr DriverEntry nopentry(const char *devname) {
  DriverEntry e{};
  e.devname = devname;
  e.largefont = "large";
  e.smallfont = "small";
  e.Dbackbuf = drivernop;
  e.Dchar = drivernop;
  e.Dcheckkey = drivernop;
  e.Dclear = drivernop;
  e.Dcolor = drivernop;
  e.Ddraw = drivernop;
  e.Dexit = drivernop;
  e.Dfill = drivernop;
  e.Dfont = drivernop;
  e.Dfrontbuf = drivernop;
  e.Dgetkey = drivernop;
  e.Dinit = drivernop;
  e.Dlocator = drivernop;
  e.Dmapcolor = drivernop;
  e.Dstring = drivernop;
  e.Dswapbuf = drivernop;
  e.Dsync = drivernop;
  return e;
}

// The entry of a device the build leaves out: its name, and a start that
// ends the program saying so.
constexpr DriverEntry absententry(const char *devname, int (*start)()) {
  DriverEntry e = nopentry(devname);
  e.Dinit = start;
  return e;
}

// One level of the matrix stack.
struct MatrixNode {
  Matrix mat;        // the current transformation
  Matrix loadedmat;  // the matrix as last loaded; only devtoworld reads it
  MatrixNode *below;
};

// One level of the viewport stack: edges as fractions of sizex and sizey
// (a viewport argument a is stored as a / 2 + 0.5).
struct ViewportNode {
  float left, right, bottom, top;
  ViewportNode *below;
};

// The current attributes: one node, made by the first start (nothing pushes
// attributes).
struct AttributeNode {
  uint8_t fill;
  uint8_t hatch;
  uint8_t backface;
  uint8_t centered;
  uint8_t fixedwidth;
  int16_t color;
  int16_t softfont;  // nonzero: a Hershey font is current; 0: a hardware font
  float textheight, textwidth;
  float hatchcos, hatchsin, hatchpitch;
  float textcos, textsin;
  char fontname[FONTNAMELEN];  // "small" or "large" for the hardware fonts
};

using PolyHook = void (*)(double x, double y, double z);

// Hidden-line removal (hidden/) while its mode is on: the line and polygon
// paths hand it their segments and polygons in clip coordinates instead of
// drawing them, and clear, vnewdev and vexit (so also the fatal path) call
// `end`, which draws what was collected. The core knows only this record.
struct SceneCollector {
  void (*segment)(const Vector p0, const Vector p1);
  void (*polygon)(int n, const Vector *verts, bool backface);
  void (*end)();
};

struct DeviceState {
  uint8_t initialised;  // a device is started
  uint8_t noclip;       // clipping is switched off
  uint8_t inpolymode;   // move and draw feed the polygon being built
  uint8_t upvecset;     // lookat uses upvec
  uint8_t cpdevvalid;   // cpwt is the transformed current point, inside the view,
                        // and (cpvx, cpvy) is its device image
  uint8_t autosync;     // composite primitives call Dsync when they finish
  PolyHook polymovehook;
  PolyHook polydrawhook;
  const SceneCollector *scene;  // null unless hidden-line mode is on
  MatrixNode *mtop;
  AttributeNode *atop;
  ViewportNode *vtop;
  MatrixNode *mfree;    // each stack's popped nodes, reused by later pushes
  ViewportNode *vfree;  // (kept for the life of the process)
  float hwcharh, hwcharw;  // hardware character size in device units
  Vector cpw;              // current position, world coordinates (w is 1)
  Vector cpwt;             // cpw times the current matrix: clip coordinates
  float upvec[3];
  int16_t depth;
  int16_t vpmaxx, vpminx, vpmaxy, vpminy;  // viewport edges, device units
  int16_t sizex, sizey;                    // span of the viewport -1..1
  int16_t sizesx, sizesy;                  // largest device coordinates of the surface
  int16_t cpvx, cpvy;                      // device pen position
  float unitmm;  // millimetres of paper per device unit; 0 where the device has no paper
  DriverEntry drv;
  float vcx, vcy, vsx, vsy;  // clip-to-device mapping coefficients
  int16_t backfacecw = 1;    // not 0: clockwise polygons (on the device) are back faces
};

extern DeviceState devstate;

// A filled polygon of n >= 1 device points through Dfill; the device pen
// then stands on its last point, on every device.
inline void devicefill(int n, const int16_t *x, const int16_t *y) {
  devstate.drv.Dfill(n, x, y);
  devstate.cpvx = x[n - 1];
  devstate.cpvy = y[n - 1];
}

// Memory or a fatal message; never returns null.
void *vallocate(unsigned size);

// Called by a driver that has closed the output stream: the stream is never
// handed out again, and output returns to standard output.
void outputclosed(FILE *stream);

// The start check every public operation makes first.
inline void checkinit(const char *message) {
  if (!devstate.initialised) vfail(message);
}

// Draws a hidden-line scene collected so far; the mode stays as it is.
inline void endscene() {
  if (devstate.scene != nullptr) devstate.scene->end();
}

}  // namespace kalto

#endif
