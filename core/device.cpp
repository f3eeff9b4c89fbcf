// Device selection, start, switch and stop, and the plotter output stream.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/devstate.h"
#include "drivers/plotter/plotter.h"
#include "drivers/png/pngdevice.h"
#include "drivers/postscript/postscript.h"
#include "drivers/svg/svg.h"
#include "drivers/window/window.h"
#include "text/textstart.h"
#include "transform/mapping.h"

namespace kalto {
namespace {

// The stream voutput opened, kept until a driver closes it or the device
// stops; null stands for standard output.
struct OutputStream {
  FILE *file = nullptr;
} output;

struct DeviceKey {
  const char *key;
  const DriverEntry *entry;
};

// Names are matched as prefixes, in this order: the A1, A3 and A4 keys must be
// tried before the plain "hpgl" key that would also match them. The picture
// files come after the first seven keys, so no name that selected one of
// those devices selects another.
constexpr DeviceKey devicetable[] = {
    {"hpgla1", &hpgla1entry}, {"hpgla3", &hpgla3entry}, {"hpgla4", &hpgla4entry},
    {"hpgla2", &hpgla2entry}, {"hpgl", &hpgla2entry},   {"dxy", &dxyentry},
    {"mswin", &mswinentry},   {"svg", &svgentry},       {"ps", &psentry},
    {"postscript", &psentry}, {"png", &pngentry},
};

// Both selection messages are built in this buffer; a longer name is cut so
// that the message keeps its end.
constexpr int SELECTMSGLEN = 100;
constexpr int SELECTNAMEMAX = 65;

void selectdevice(const char *name) {
  if (name == nullptr || *name == '\0') {
    name = std::getenv("VDEVICE");
    if (name == nullptr) name = "";
  }
  for (const DeviceKey &d : devicetable) {
    if (std::strncmp(name, d.key, std::strlen(d.key)) == 0) {
      devstate.drv = *d.entry;
      return;
    }
  }
  char message[SELECTMSGLEN];
  if (*name == '\0')
    std::snprintf(message, sizeof message,
                  "kalto: expected the enviroment variable VDEVICE to be set to the desired device.\n");
  else
    std::snprintf(message, sizeof message, "kalto: %.*s is an invalid device type\n",
                  SELECTNAMEMAX, name);
  reporterror(message);
  fatalexit(1);
}

[[noreturn]] void failedstart() {
  reporterror("kalto: error while setting up device\n");
  fatalexit(1);
}

// Starts the selected driver. A driver that knows its paper's size sets
// unitmm in its Dinit; every other device leaves it at 0.
void startdriver() {
  devstate.unitmm = 0.0f;
  if (!devstate.drv.Dinit()) failedstart();
  devstate.initialised = 1;
}

// The three bottom nodes, made by the first start and kept for the life of
// the process.
void makestacks() {
  if (devstate.mtop != nullptr) return;
  auto *m = static_cast<MatrixNode *>(vallocate(sizeof(MatrixNode)));
  auto *a = static_cast<AttributeNode *>(vallocate(sizeof(AttributeNode)));
  auto *v = static_cast<ViewportNode *>(vallocate(sizeof(ViewportNode)));
  *m = MatrixNode{};
  *a = AttributeNode{};
  *v = ViewportNode{};
  devstate.mtop = m;
  devstate.atop = a;
  devstate.vtop = v;
}

// Every default a start sets, in the order the library applies them, once
// the driver has started (the viewport needs its size). What is not here
// outlives a start: the colour, the back-face direction, the stacks below
// their top nodes, the text scales of a hardware font, the preferred window
// geometry.
void applystartdefaults() {
  devstate.noclip = 0;
  devstate.scene = nullptr;
  devstate.autosync = 1;
  devstate.upvecset = 0;
  devstate.cpw[3] = 1.0f;
  AttributeNode *a = devstate.atop;
  a->fontname[0] = '\0';
  a->fill = a->hatch = a->backface = a->centered = a->fixedwidth = 0;
  a->softfont = 0;
  a->textcos = 1.0f;
  a->textsin = 0.0f;
  a->hatchcos = 1.0f;
  a->hatchsin = 0.0f;
  a->hatchpitch = 0.1f;
  devstate.inpolymode = 0;
  viewport(-1.0, 1.0, -1.0, 1.0);
  identmatrix(devstate.mtop->mat);
  identmatrix(devstate.mtop->loadedmat);
  move(0.0, 0.0, 0.0);
  textstartdefaults();
}

}  // namespace

void outputclosed(FILE *stream) {
  if (output.file == stream) output.file = nullptr;
}

}  // namespace kalto

using namespace kalto;

FILE *outputstream(void) { return output.file != nullptr ? output.file : stdout; }

void voutput(const char *path) {
  // Binary: the plotter drivers write their own CR LF line ends.
  FILE *f = std::fopen(path, "wb");
  if (f == nullptr) {
    char message[128];
    std::snprintf(message, sizeof message, "voutput: couldn't open %s", path);
    vfail(message);
  }
  output.file = f;
}

void vstart(const char *name) {
  if (devstate.initialised) vexit();
  selectdevice(name);
  makestacks();
  startdriver();
  applystartdefaults();
}

void vnewdev(const char *name) {
  checkinit("vnewdev: kalto not initialised\n");
  endscene();  // drawn on the device it was collected for
  pushviewport();
  devstate.drv.Dexit();
  devstate.initialised = 0;
  selectdevice(name);
  // A device that cannot start would leave the library drawing into nothing,
  // so a failed start ends the program as it does in vstart.
  startdriver();

  const char *fontname = devstate.atop->fontname;
  if (std::strcmp(fontname, "small") == 0) {
    if (!devstate.drv.Dfont(devstate.drv.smallfont)) vfail("font: unable to open small font");
  } else if (std::strcmp(fontname, "large") == 0) {
    if (!devstate.drv.Dfont(devstate.drv.largefont)) vfail("font: unable to open large font");
  }
  popviewport();
}

void vexit(void) {
  checkinit("vexit: kalto not initialised");
  endscene();
  devstate.drv.Dexit();
  devstate.initialised = 0;
  output.file = nullptr;
}

char *getdevicename(char *buf) {
  std::strcpy(buf, devstate.drv.devname != nullptr ? devstate.drv.devname : "(no device)");
  return buf;
}
