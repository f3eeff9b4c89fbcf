// The process entry: what the platform's start-up code does before an
// application's WinMain runs. The arguments after the program's name become
// one command line, joined by blanks; the process ends with WinMain's result.
#include <new>
#include <string>

#include "platform/platform.h"

int main(int argc, char **argv) {
  std::string cmdline;
  try {
    for (int i = 1; i < argc; i++) {
      if (i > 1) cmdline += ' ';
      cmdline += argv[i];
    }
  } catch (const std::bad_alloc &) {
    cmdline.clear();  // no memory for the line: the application gets none
  }
  return kalto::WinMain(kalto::AppInstance(), nullptr, cmdline.data(), kalto::SW_SHOWNORMAL);
}
