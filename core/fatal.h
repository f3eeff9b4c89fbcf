// The library's fatal path: how a fatal message reaches the user and how
// the process then ends. Both are hooks the core holds, so that the part of
// a program that can show a message better than standard error (the window
// shell's message box) installs its own, and a caller that must keep its
// process (a fuzz target, a language binding) can take control back.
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

// Takes over the end of the process after a fatal error: called with the
// status (always 1 today) once the message has been shown and a started
// device stopped. It may take control back (by longjmp or an exception); if
// it returns, the process ends all the same.
using FatalEnd = void (*)(int status);
void setfatalend(FatalEnd end);  // null: end the process

// Every fatal end of the library, once its message has been shown, passes
// here: the fatal end hook if one is set, then exit(status).
[[noreturn]] void fatalexit(int status);

// The fatal path of every misuse: shows the message, stops a started device
// (a plotter writes its closing commands, a picture file is completed) and
// ends through fatalexit with status 1.
[[noreturn]] void vfail(const char *message);

}  // namespace kalto

#endif
