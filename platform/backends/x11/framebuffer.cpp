// Showing the layer's pixels: the changed rectangle of a window's surface
// goes to the server in one PutImage, straight from the surface.
#include <cstring>

#include "platform/backends/x11/x11.h"

namespace kalto::layer::x11 {

void present(int window, const Surface &s, const RECT &r) {
  if (!usable() || window < 0 || size_t(window) >= natives.size() || !natives[size_t(window)].xw) return;
  RECT c = intersect(r, RECT{0, 0, s.width, s.height});
  if (isempty(c)) return;
  // The image borrows the surface's pixels; it is given back before the
  // image is destroyed, so Xlib never frees them.
  XImage *img = XCreateImage(x.dpy, x.visual, unsigned(x.depth), ZPixmap, 0,
                             reinterpret_cast<char *>(const_cast<uint32_t *>(s.pixels.data())),
                             unsigned(s.width), unsigned(s.height), 32, s.width * 4);
  if (!img) return;
  uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  img->byte_order = first ? LSBFirst : MSBFirst;  // the surface is in this machine's order
  XPutImage(x.dpy, natives[size_t(window)].xw, x.gc, img, c.left, c.top, c.left, c.top,
            unsigned(c.right - c.left), unsigned(c.bottom - c.top));
  img->data = nullptr;
  XDestroyImage(img);
}

void flush() {
  if (usable()) XFlush(x.dpy);
}

}  // namespace kalto::layer::x11
