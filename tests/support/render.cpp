/*
 * Runs the external renderers and the XML parser through the shell and reads back what they write.
 * Each one writes into a temporary file named after its input; that file is read into a Picture or
 * a string and then removed, whether or not the run succeeded.
 */
#include "tests/support/render.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/testsupport.h"

namespace kaltotest {
namespace {

// The paths are the tests' own temporary files, free of quotes.
bool run(const std::string &cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// When the renderer failed, the picture stays default and rendered() is false; the PNG is removed
// either way.
Picture readrendered(bool ok, const std::string &png) {
  Picture pic;
  if (ok) pic = readpngink(png, WHITEPAPER);
  std::remove(png.c_str());
  return pic;
}

}  // namespace

Picture renderhpgl(const std::string &hpglpath) {
  const std::string pbm = hpglpath + ".pbm";
  Picture pic;
  // hp2xx writes a PBM, which readpbm reads with its black pixels already marked as ink.
  if (run("hp2xx -q -m pbm -f '" + pbm + "' '" + hpglpath + "'")) pic = readpbm(pbm);
  std::remove(pbm.c_str());
  return pic;
}

bool svgtopng(const std::string &svgpath, const std::string &pngpath, int dpi) {
  const std::string d = std::to_string(dpi);
  // The same dpi is given for both axes.
  return run("rsvg-convert -b white -d " + d + " -p " + d + " -f png -o '" + pngpath + "' '" + svgpath + "'");
}

bool pstopng(const std::string &pspath, const std::string &pngpath, int dpi) {
  return run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r" + std::to_string(dpi) +
             " -sOutputFile='" + pngpath + "' '" + pspath + "'");
}

Picture rendersvg(const std::string &svgpath, int dpi) {
  const std::string png = svgpath + ".png";
  return readrendered(svgtopng(svgpath, png, dpi), png);
}

Picture renderps(const std::string &pspath, int dpi) {
  const std::string png = pspath + ".png";
  return readrendered(pstopng(pspath, png, dpi), png);
}

bool xmlstring(const std::string &xmlpath, const std::string &xpath, std::string *result) {
  const std::string out = xmlpath + ".xpath";
  // The first call only checks well-formedness, so a rejected document returns false before any
  // XPath is evaluated; the second call's stdout goes into the temporary file.
  const bool ok = run("xmllint --noout '" + xmlpath + "'") &&
                  std::system(("xmllint --xpath '" + xpath + "' '" + xmlpath + "' > '" + out + "' 2>/dev/null").c_str()) == 0;
  if (ok) {
    *result = readfile(out);
    // xmllint ends what it prints with a line end of its own.
    if (!result->empty() && result->back() == '\n') result->pop_back();
  }
  std::remove(out.c_str());
  return ok;
}

}  // namespace kaltotest
