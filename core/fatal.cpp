// The reporter and the end of the fatal path.
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/devstate.h"

namespace kalto {
namespace {

struct FatalHooks {
  ErrorReporter reporter = nullptr;  // null: standard error
  bool reporting = false;            // a report is being shown
} hooks;

struct Guard {
  int depth = 0;  // guarded calls running, one inside the other
  char message[FATALMESSAGEMAX] = "";
} guard;

}  // namespace

void enterguard() {
  if (guard.depth++ == 0) guard.message[0] = '\0';
}

void leaveguard() { guard.depth--; }

bool guardactive() { return guard.depth > 0; }

void keepfatalmessage(const char *message) {
  if (guard.message[0] != '\0') return;
  std::snprintf(guard.message, sizeof guard.message, "%s", message);
}

void seterrorreporter(ErrorReporter reporter) { hooks.reporter = reporter; }

void reporttostderr(const char *message) {
  const std::size_t len = std::strlen(message);
  std::fputs(message, stderr);
  if (len == 0 || message[len - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

void reporterror(const char *message) {
  if (guardactive()) {
    keepfatalmessage(message);
    return;
  }
  if (hooks.reporter == nullptr || hooks.reporting) {
    reporttostderr(message);
    return;
  }
  hooks.reporting = true;
  hooks.reporter(message);
  hooks.reporting = false;
}

void fatalexit(int status) {
  // A report cut short by a fatal end of its own is over.
  hooks.reporting = false;
  if (guardactive()) throw GuardedEnd{status};
  std::exit(status);
}

void vfail(const char *message) {
  reporterror(message);
  // Stopping the device writes a plotter's closing commands and flushes its
  // file, so everything drawn before the error is kept.
  if (devstate.initialised) vexit();
  fatalexit(1);
}

}  // namespace kalto

const char *getfatalerror(void) { return kalto::guard.message; }
