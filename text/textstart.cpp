// Start-up font: the hardware font "small" of the device, until the Hershey
// fonts can be loaded.
#include "text/textstart.h"

#include <cstring>

#include "core/devstate.h"

namespace kalto {

void textstartdefaults() {
  AttributeNode *a = devstate.atop;
  if (!devstate.drv.Dfont(devstate.drv.smallfont)) vfail("font: unable to open small font");
  std::strcpy(a->fontname, "small");
  a->softfont = 0;
}

}  // namespace kalto
