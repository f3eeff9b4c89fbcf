// Any bytes as a Hershey font file: loaded through the public API and, when
// the library takes it, drawn in every way text can be drawn, with every
// byte value, on a plotter writing to a scratch file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/harness.h"
#include "kalto.h"

namespace {

void drawfont(const std::string &path) {
  static const std::string all = kaltofuzz::everybyte();
  const char *s = all.c_str();
  move2(-0.9, 0.5);
  drawstr(s);
  float w, h;
  for (int c = 0; c < 256; c++) getcharsize(static_cast<char>(c), &w, &h);
  strlength(s);
  getfontdims(&w, &h);

  // Turned, centred and fixed-width, character by character.
  textang(33);
  textcentering(1);
  textfixedwidth(1);
  move2(0, 0);
  drawhstr(s);
  for (int c = -1; c < 300; c++) drawchar(c);

  // Stretched into boxes, one of them far larger than the view.
  textang(0);
  textcentering(0);
  boxtext(-1, -1, 2, 0.2, s);
  boxtext(-50, -50, 100, 100, "Wg");
  boxfit(1.5, 0.1, 40);
  drawstr(s);

  // Unclipped, larger than the device.
  setclip(0);
  textsize(3, 3);
  move2(-2, -2);
  drawstr(s);
  setclip(1);

  // Away to a hardware font and back: the file is read a second time.
  font("small");
  drawstr("hardware");
  font(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string fontpath = kaltofuzz::scratchdir() + "/font";
  const std::string plotpath = kaltofuzz::scratchdir() + "/plot";
  {
    std::ofstream out(fontpath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  kaltofuzz::runinput([&] {
    voutput(plotpath.c_str());
    vstart("hpgla4");
    if (loadfontfile(fontpath.c_str())) drawfont(fontpath);
    vexit();
  });
  return 0;
}
