// The entry the platform's start-up code calls: register the window class,
// keep the instance, build the argument vector and run the application.
#include "kalto.h"
#include "shell/shell.h"

namespace kalto {

int WinMain(HINSTANCE instance, HINSTANCE previous, char *cmdline, int cmdshow) {
  if (!previous && !registerwindowclass(instance)) return 0;
  if (!saveinstance(instance, cmdshow)) return 0;
  buildarguments(cmdline);
  kaltomain(shell.argc, shell.argv);
  // The application has returned: ask to quit and let the window finish
  // what is waiting. A closed window ends the process inside the drain.
  PostQuitMessage(0);
  int code = drainmessages();
  shellcleanup();
  return code;
}

}  // namespace kalto
