// Showing the layer's pixels: the changed rectangles of a window's surface go
// to the server. Where the server offers MIT-SHM (it runs on this machine),
// each window keeps an image in memory the server reads directly: the
// rectangles are copied into it and the server takes them from there, with
// no pixels through the socket. Otherwise each rectangle goes in one
// PutImage, straight from the surface.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/backends/x11/x11.h"

namespace kalto::layer::x11 {

namespace {

// The surface is in this machine's byte order.
int hostorder() {
  uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first ? LSBFirst : MSBFirst;
}

bool makeshared(SharedImage &si, int width, int height) {
  try {
    si.segment = std::make_unique<XShmSegmentInfo>();
  } catch (const std::bad_alloc &) {
    return false;
  }
  XShmSegmentInfo &segment = *si.segment;
  const size_t stride = size_t(width) * sizeof(uint32_t);
  const int id = shmget(IPC_PRIVATE, stride * size_t(height), IPC_CREAT | 0600);
  if (id < 0) {
    si = SharedImage();
    return false;
  }
  void *at = shmat(id, nullptr, 0);
  if (at == reinterpret_cast<void *>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    si = SharedImage();
    return false;
  }
  segment.shmid = id;
  segment.shmaddr = static_cast<char *>(at);
  segment.readOnly = False;
  // Rows as the surface has them: 32 bits a pixel (findshm made sure the
  // server stores this depth so), in this machine's order.
  XImage &img = si.image;
  img.width = width;
  img.height = height;
  img.format = ZPixmap;
  img.data = segment.shmaddr;
  img.byte_order = hostorder();
  img.bitmap_unit = 32;
  img.bitmap_bit_order = img.byte_order;
  img.bitmap_pad = 32;
  img.depth = x.depth;
  img.bytes_per_line = int(stride);
  img.bits_per_pixel = 32;
  img.red_mask = x.visual->red_mask;
  img.green_mask = x.visual->green_mask;
  img.blue_mask = x.visual->blue_mask;
  img.obdata = reinterpret_cast<char *>(&segment);
  // A server elsewhere cannot attach: it answers with an error, which the
  // round trip brings back before the segment is trusted.
  x.shmerror = false;
  bool attached = XInitImage(&img) && XShmAttach(x.dpy, &segment);
  if (attached) {
    XSync(x.dpy, False);
    attached = !x.shmerror && usable();
    // The round trip also saw every earlier put done with.
    x.shmsent = false;
  }
  // The segment goes once both sides have let go, even if this process dies.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(at);
    si = SharedImage();
    return false;
  }
  si.made = true;
  return true;
}

void putshared(Native &n, const Surface &s, const RECT &c) {
  // The server may still be reading what the last frame sent: one round
  // trip a frame makes sure it is done before rows are written again.
  if (x.shmsent) {
    XSync(x.dpy, False);
    x.shmsent = false;
  }
  SharedImage &si = n.shared;
  const size_t stride = size_t(si.image.bytes_per_line);
  const size_t bytes = size_t(c.right - c.left) * sizeof(uint32_t);
  for (int y = c.top; y < c.bottom; y++)
    std::memcpy(si.image.data + size_t(y) * stride + size_t(c.left) * sizeof(uint32_t),
                &s.pixels[size_t(y) * size_t(s.width) + size_t(c.left)], bytes);
  XShmPutImage(x.dpy, n.xw, x.gc, &si.image, c.left, c.top, c.left, c.top, unsigned(c.right - c.left),
               unsigned(c.bottom - c.top), False);
  x.shmputting = true;
}

void putplain(Native &n, const Surface &s, const RECT &c) {
  // The image borrows the surface's pixels; it is given back before the
  // image is destroyed, so Xlib never frees them.
  XImage *img = XCreateImage(x.dpy, x.visual, unsigned(x.depth), ZPixmap, 0,
                             reinterpret_cast<char *>(const_cast<uint32_t *>(s.pixels.data())),
                             unsigned(s.width), unsigned(s.height), 32, s.width * 4);
  if (!img) return;
  img->byte_order = hostorder();
  XPutImage(x.dpy, n.xw, x.gc, img, c.left, c.top, c.left, c.top, unsigned(c.right - c.left),
            unsigned(c.bottom - c.top));
  img->data = nullptr;
  XDestroyImage(img);
}

}  // namespace

void findshm() {
  int event, error;
  x.shm = XShmQueryExtension(x.dpy) && XQueryExtension(x.dpy, "MIT-SHM", &x.shmopcode, &event, &error);
  // Shared images are the surface's rows as they are: the server must keep
  // pixels of this depth in 32 bits.
  bool fits = false;
  int count = 0;
  if (XPixmapFormatValues *formats = XListPixmapFormats(x.dpy, &count)) {
    for (int i = 0; i < count; i++) fits = fits || (formats[i].depth == x.depth && formats[i].bits_per_pixel == 32);
    XFree(formats);
  }
  x.shm = x.shm && fits && ImageByteOrder(x.dpy) == hostorder();
}

void releaseshared(Native &n) {
  SharedImage &si = n.shared;
  if (!si.made) return;
  if (usable()) XShmDetach(x.dpy, si.segment.get());
  shmdt(si.segment->shmaddr);
  si = SharedImage();
}

void present(int window, const Surface &s, const RECT &r) {
  if (!usable() || window < 0 || size_t(window) >= natives.size() || !natives[size_t(window)].xw) return;
  RECT c = intersect(r, RECT{0, 0, s.width, s.height});
  if (isempty(c)) return;
  Native &n = natives[size_t(window)];
  if (n.shared.made && (n.shared.image.width != s.width || n.shared.image.height != s.height))
    releaseshared(n);
  // A segment the server cannot take means it never will: plain images from
  // then on.
  if (x.shm && !n.shared.made && !makeshared(n.shared, s.width, s.height)) x.shm = false;
  if (n.shared.made) putshared(n, s, c);
  else putplain(n, s, c);
}

void flush() {
  if (!usable()) return;
  x.shmsent = x.shmsent || x.shmputting;
  x.shmputting = false;
  XFlush(x.dpy);
}

bool sharesmemory() { return x.shm; }

}  // namespace kalto::layer::x11
