// A build without the png device (KALTO_PNG off) has no PNG writer: every
// picture fails to be written.
#include "raster/png.h"

namespace kalto::raster {

bool encodepng(const Surface &, std::vector<unsigned char> *) { return false; }
bool savepng(const Surface &, const char *) { return false; }

}  // namespace kalto::raster
