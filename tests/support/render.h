// The suites' independent readers: hp2xx renders our HPGL, rsvg-convert our
// SVG and Ghostscript our PostScript, and xmllint parses the SVG. Each
// rendering comes back as a Picture with its ink marked.
#ifndef KALTO_TESTS_SUPPORT_RENDER_H
#define KALTO_TESTS_SUPPORT_RENDER_H

#include <string>

#include "tests/support/picture.h"

namespace kaltotest {

// hp2xx must accept the stream: a stream it rejects renders as nothing.
Picture renderhpgl(const std::string &hpglpath);

// Both return false when the reader rejects the file (or is missing). `dpi`
// is the resolution: 72 draws one pixel per point. SVG is rendered on white.
bool svgtopng(const std::string &svgpath, const std::string &pngpath, int dpi = 72);
// The PostScript page is cropped to its bounding box.
bool pstopng(const std::string &pspath, const std::string &pngpath, int dpi = 72);

// The rendered picture's ink on white paper; an empty picture (rendered() is
// false) when the reader rejects the file.
Picture rendersvg(const std::string &svgpath, int dpi = 72);
Picture renderps(const std::string &pspath, int dpi = 72);

// Parses the document with xmllint (an XML parser) and evaluates the XPath
// expression `xpath` as a string. False when the parser rejects the document
// as not well-formed.
bool xmlstring(const std::string &xmlpath, const std::string &xpath, std::string *result);

}  // namespace kaltotest

#endif
