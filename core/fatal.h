// The library's fatal path: how a fatal message reaches the user and how
// the process then ends. The message goes through a hook the core holds,
// so that the part of a program that can show a message better than
// standard error (the window shell's message box) installs its own; a
// caller that must keep its process (a fuzz target, a language binding)
// runs its calls guarded and takes control back.
#ifndef KALTO_CORE_FATAL_H
#define KALTO_CORE_FATAL_H

namespace kalto {

// Shows a fatal message to the user and returns.
using ErrorReporter = void (*)(const char *message);

// The reporter every fatal message goes through; null puts back the
// default, reporttostderr.
void seterrorreporter(ErrorReporter reporter);

// Writes the message to standard error, adding a line end if it has none.
void reporttostderr(const char *message);

// Shows the message through the installed reporter. A fatal error met while
// a report is being shown (the display that was to show it has gone, say)
// is written to standard error instead, so reports never nest.
void reporterror(const char *message);

// Every fatal end of the library, once its message has been shown, passes
// here: exit(status), or back to the outermost guarded call (below).
[[noreturn]] void fatalexit(int status);

// The fatal path of every misuse: shows the message, stops a started device
// (a plotter writes its closing commands, a picture file is completed) and
// ends through fatalexit with status 1.
[[noreturn]] void vfail(const char *message);

// Guarded calls (kalto.h's try twins, core/guarded.h). While one runs, a
// fatal message is kept rather than shown, and fatalexit throws GuardedEnd,
// which the outermost guarded call catches.
struct GuardedEnd {
  int status;
};

// Longest fatal message a guarded call keeps, terminator included.
constexpr int FATALMESSAGEMAX = 1024;

// Enter and leave a guarded call; entering the outermost one forgets the
// message kept before.
void enterguard();
void leaveguard();
bool guardactive();

// Keeps message as the guarded call's fatal message, unless it already has
// one: the first error is the cause of the rest.
void keepfatalmessage(const char *message);

}  // namespace kalto

#endif
