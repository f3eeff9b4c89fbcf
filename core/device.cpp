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
#include "shell/shell.h"
#include "text/textstart.h"
#include "transform/mapping.h"

namespace kalto {
namespace {

FILE *outfile = nullptr;  // null stands for standard output
bool firststart = true;

struct DeviceKey {
  const char *key;
  void (*install)();
};

// Names are matched as prefixes, in this order: the A1, A3 and A4 keys must be
// tried before the plain "hpgl" key that would also match them. The picture
// files come after the first seven keys, so no name that selected one of
// those devices selects another.
constexpr DeviceKey devicetable[] = {
    {"hpgla1", hpgla1install}, {"hpgla3", hpgla3install}, {"hpgla4", hpgla4install},
    {"hpgla2", hpglinstall},   {"hpgl", hpglinstall},     {"dxy", dxyinstall},
    {"mswin", mswininstall},   {"svg", svginstall},       {"ps", psinstall},
    {"postscript", psinstall}, {"png", pnginstall},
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
      d.install();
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
  posterror(message);
  fatalexit(1);
}

[[noreturn]] void failedstart() {
  std::fputs("kalto: error while setting up device\n", stderr);
  fatalexit(1);
}

// The defaults every device start establishes, in the order they are applied.
void resetattributes(AttributeNode *a) {
  a->fontname[0] = '\0';
  a->fill = a->hatch = a->backface = a->centered = a->fixedwidth = 0;
  a->softfont = 0;
  a->textcos = 1.0f;
  a->textsin = 0.0f;
  a->hatchcos = 1.0f;
  a->hatchsin = 0.0f;
  a->hatchpitch = 0.1f;
  // The colour is kept across starts.
}

}  // namespace
void outputclosed(FILE *stream) {
  if (outfile == stream) outfile = nullptr;
}

}  // namespace kalto

using namespace kalto;

FILE *outputstream(void) { return outfile != nullptr ? outfile : stdout; }

void voutput(const char *path) {
  // Binary: the plotter drivers write their own CR LF line ends.
  FILE *f = std::fopen(path, "wb");
  if (f == nullptr) {
    char message[128];
    std::snprintf(message, sizeof message, "voutput: couldn't open %s", path);
    vfail(message);
  }
  outfile = f;
}

void vstart(const char *name) {
  if (devstate.initialised) vexit();
  selectdevice(name);

  if (firststart) {
    firststart = false;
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

  devstate.noclip = 0;
  devstate.autosync = 1;
  devstate.upvecset = 0;
  devstate.cpw[3] = 1.0f;
  resetattributes(devstate.atop);

  devstate.unitmm = 0.0f;
  if (!devstate.drv.Dinit()) failedstart();
  devstate.initialised = 1;
  devstate.inpolymode = 0;

  viewport(-1.0, 1.0, -1.0, 1.0);
  identmatrix(devstate.mtop->mat);
  identmatrix(devstate.mtop->loadedmat);
  move(0.0, 0.0, 0.0);
  textstartdefaults();
}

void vnewdev(const char *name) {
  checkinit("vnewdev: kalto not initialised\n");
  pushviewport();
  devstate.drv.Dexit();
  devstate.initialised = 0;
  selectdevice(name);
  // A device that cannot start would leave the library drawing into nothing,
  // so a failed start ends the program as it does in vstart.
  devstate.unitmm = 0.0f;
  if (!devstate.drv.Dinit()) failedstart();
  devstate.initialised = 1;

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
  devstate.drv.Dexit();
  devstate.initialised = 0;
  outfile = nullptr;
}

char *getdevicename(char *buf) {
  std::strcpy(buf, devstate.drv.devname != nullptr ? devstate.drv.devname : "(no device)");
  return buf;
}
