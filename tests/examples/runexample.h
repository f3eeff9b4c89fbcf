// Runs one of the example programs on a device named through VDEVICE.
#ifndef KALTO_TESTS_EXAMPLES_RUNEXAMPLE_H
#define KALTO_TESTS_EXAMPLES_RUNEXAMPLE_H

#include <cstdlib>
#include <string>

namespace kaltotest {

// The example's standard output goes to `out`; returns the shell's status.
// `args` follow the program's name on the command line.
inline int runexample(const std::string &name, const char *device, const std::string &out,
                      const std::string &args = "") {
  const std::string cmd =
      std::string("VDEVICE=") + device + " '" + EXAMPLES_DIR + "/" + name + "' " + args + " > '" + out + "'";
  return std::system(cmd.c_str());
}

}  // namespace kaltotest

#endif
