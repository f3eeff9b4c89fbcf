// Renders the picture files of the vector devices with independent readers:
// rsvg-convert for SVG, Ghostscript for PostScript. Each writes a PNG, which
// readpngink reads.
#ifndef KALTO_TESTS_SUPPORT_PAGERENDER_H
#define KALTO_TESTS_SUPPORT_PAGERENDER_H

#include <string>

#include "tests/support/pngink.h"

namespace kaltotest {

// Both return false when the reader rejects the file (or is missing). `dpi`
// is the resolution: 72 draws one pixel per point. SVG is rendered on white.
bool svgtopng(const std::string &svgpath, const std::string &pngpath, int dpi = 72);
// The PostScript page is cropped to its bounding box.
bool pstopng(const std::string &pspath, const std::string &pngpath, int dpi = 72);

// The rendered picture's ink on white paper; an empty picture (rendered() is
// false) when the reader rejects the file.
InkPicture rendersvg(const std::string &svgpath, int dpi = 72);
InkPicture renderps(const std::string &pspath, int dpi = 72);

// Parses the document with xmllint (an XML parser) and evaluates the XPath
// expression `xpath` as a string. False when the parser rejects the document
// as not well-formed.
bool xmlstring(const std::string &xmlpath, const std::string &xpath, std::string *result);

}  // namespace kaltotest

#endif
