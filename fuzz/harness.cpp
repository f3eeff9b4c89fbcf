#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/devstate.h"
#include "core/guarded.h"
#include "kalto.h"

namespace kaltofuzz {
namespace {

struct ScratchDir {
  std::string path;
  ScratchDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kalto-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("kalto fuzz: cannot make a scratch folder");
      std::abort();
    }
    path = pattern;
  }
  // Only the process that made it removes it: replayed children end with
  // std::exit too.
  pid_t owner = getpid();
  ~ScratchDir() {
    if (getpid() != owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // Plotter output that is not sent to a scratch file goes nowhere.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

// Stops a running device, closes a stream that voutput opened and no device
// took, and pops both stacks back to their bottom nodes (the popped nodes go
// to the library's free lists, where later pushes find them).
void reset() {
  kalto::stoplibrary();
  // An empty device name selects a plotter, never the window, and fonts are
  // found where the library looks by default.
  setenv("VDEVICE", "hpgla3", 1);
  unsetenv("VFONTLIB");
  backfaceclockwise(1);
}

}  // namespace

const std::string &scratchdir() {
  static const ScratchDir dir;
  return dir.path;
}

std::string everybyte() {
  std::string s;
  for (int c = 1; c < 256; c++) s += static_cast<char>(c);
  return s;
}

bool runinput(const std::function<void()> &calls) {
  setup();
  reset();
  bool finished = true;
#ifdef KALTO_FUZZING
  // The calls run as one guarded call (kalto.h's try twins), so that every
  // fatal end also tests how the library is left: stopped, with the
  // message of one of its own fatal ends, never of a stray exception.
  if (kalto::guarded(calls) != 0) {
    const char *message = getfatalerror();
    if (kalto::devstate.initialised || *message == '\0' || std::strcmp(message, "kalto: unexpected error") == 0)
      std::abort();
    finished = false;
  }
#else
  calls();
#endif
  reset();
  return finished;
}

}  // namespace kaltofuzz
