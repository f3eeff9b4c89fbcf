// The text defaults every device start applies, after the driver has started.
#include "text/textstart.h"

#include "kalto.h"

namespace kalto {

void textstartdefaults() {
  // The Hershey font "futura.l", or the device's own small font without it.
  if (!loadfontfile("futura.l")) font("small");
  // Acts on a Hershey font only: a hardware font keeps the device's size.
  textsize(0.05, 0.05);
}

}  // namespace kalto
