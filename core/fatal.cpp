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
  FatalEnd end = nullptr;            // null: exit
  bool reporting = false;            // a report is being shown
} hooks;

}  // namespace

void seterrorreporter(ErrorReporter reporter) { hooks.reporter = reporter; }

void setfatalend(FatalEnd end) { hooks.end = end; }

void reporttostderr(const char *message) {
  const std::size_t len = std::strlen(message);
  std::fputs(message, stderr);
  if (len == 0 || message[len - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

void reporterror(const char *message) {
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
  if (hooks.end != nullptr) hooks.end(status);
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
