// The window display driver "mswin".
#ifndef KALTO_DRIVERS_WINDOW_WINDOW_H
#define KALTO_DRIVERS_WINDOW_WINDOW_H

namespace kalto {

void mswininstall();

}  // namespace kalto

#endif
