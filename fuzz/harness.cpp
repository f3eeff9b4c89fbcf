#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/devstate.h"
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

#ifdef KALTO_FUZZING
struct FatalEnd {
  int status;
};
[[noreturn]] void takefatal(int status) { throw FatalEnd{status}; }
#endif

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // Plotter output that is not sent to a scratch file goes nowhere.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
#ifdef KALTO_FUZZING
  kalto::setfatalend(takefatal);
#endif
}

// Stops a running device, closes a stream that voutput opened and no device
// took, and pops both stacks back to their bottom nodes (the popped nodes go
// to the library's free lists, where later pushes find them).
void reset() {
  using kalto::devstate;
  if (devstate.initialised) vexit();
  // An empty device name selects a plotter, never the window, and fonts are
  // found where the library looks by default.
  setenv("VDEVICE", "hpgla3", 1);
  unsetenv("VFONTLIB");
  FILE *pending = outputstream();
  if (pending != stdout) {
    kalto::outputclosed(pending);
    std::fclose(pending);
  }
  backfaceclockwise(1);
  if (devstate.mtop == nullptr) return;  // never started: no stacks yet
  while (devstate.mtop->below != nullptr) popmatrix();
  if (devstate.vtop->below != nullptr) {
    // Popping viewports needs a started device.
    vstart("hpgl");
    while (devstate.vtop->below != nullptr) popviewport();
    vexit();
  }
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
  try {
    calls();
  } catch (const FatalEnd &end) {
    // The library's fatal ends all have status 1, and a started device has
    // already been stopped by then.
    if (end.status != 1 || kalto::devstate.initialised) std::abort();
    finished = false;
  }
#else
  calls();
#endif
  reset();
  return finished;
}

}  // namespace kaltofuzz
