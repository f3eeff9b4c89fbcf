// After `cmake --install`, with no environment at all, the library finds
// its installed fonts. The library is configured for a temporary prefix,
// built, installed there, and its build tree removed, so only the installed
// fonts can serve; a program built against the installed package then
// starts a plotter.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

int run(const std::string &cmd, const std::string &log) {
  const int raw = std::system((cmd + " >> '" + log + "' 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Installed, StartLoadsFuturaFromTheInstalledFonts) {
  const std::string tmp = temppath("install");
  const std::string build = tmp + "/build", prefix = tmp + "/prefix", log = tmp + "/log";
  std::filesystem::create_directories(tmp);

  ASSERT_EQ(run("cmake -S '" SOURCE_DIR "' -B '" + build + "' -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX='" +
                    prefix + "' -DKALTO_TESTS=OFF -DKALTO_BENCH=OFF " OPTIONS,
                log),
            0)
      << readfile(log);
  ASSERT_EQ(run("cmake --build '" + build + "' -j 2", log), 0) << readfile(log);
  ASSERT_EQ(run("cmake --install '" + build + "'", log), 0) << readfile(log);
  std::filesystem::remove_all(build);

  const std::string fonts = prefix + "/share/kalto/fonts/";
  EXPECT_TRUE(std::filesystem::exists(fonts + "futura.l"));
  EXPECT_TRUE(std::filesystem::exists(fonts + "futura.m"));
  EXPECT_NE(readfile(fonts + "hershey-fonts.copyright").find("Dr. A. V. Hershey"), std::string::npos);

  const std::string consumer = tmp + "/consumer";
  ASSERT_EQ(run("cmake -S '" CONSUMER_DIR "' -B '" + consumer + "' -DCMAKE_PREFIX_PATH='" + prefix + "'", log), 0)
      << readfile(log);
  ASSERT_EQ(run("cmake --build '" + consumer + "'", log), 0) << readfile(log);

  // No VFONTLIB, no VDEVICE, nothing; run where no font file lies.
  const std::string out = tmp + "/a.hpgl";
  EXPECT_EQ(run("cd '" + tmp + "' && env -i PATH=/usr/bin:/bin '" + consumer + "/startfont' '" + out + "'", log), 0)
      << readfile(log);
  const std::string stream = readfile(out);
  EXPECT_NE(stream.find("PD "), std::string::npos) << stream;
  EXPECT_EQ(stream.find("LB"), std::string::npos) << stream;
  std::filesystem::remove_all(tmp);
}

}  // namespace
