// Any bytes as a plot file: drawn with plotfile on three devices, fitted
// (read twice), at true size (read once, as it comes) and optimised (held
// in memory and reordered), each writing to a scratch file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/harness.h"
#include "kalto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string plotpath = kaltofuzz::scratchdir() + "/input";
  const std::string outpath = kaltofuzz::scratchdir() + "/output";
  {
    std::ofstream out(plotpath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  const struct {
    const char *device;
    int flags;
  } runs[] = {{"svg", 0}, {"hpgla4", PLOTTRUESIZE}, {"dxy", PLOTOPTIMIZE | PLOTTRUESIZE}};
  for (const auto &run : runs) {
    kaltofuzz::runinput([&] {
      voutput(outpath.c_str());
      vstart(run.device);
      plotfile(plotpath.c_str(), run.flags);
      PlotStats in, out;
      plotstats(&in, &out);
      vexit();
    });
  }
  return 0;
}
