// What the library needs of the application shell.
#ifndef KALTO_SHELL_SHELL_H
#define KALTO_SHELL_SHELL_H

namespace kalto {

// Show a fatal message to the user and return. Where no window exists the
// message goes to standard error, with a line end added if it has none.
void posterror(const char *message);

}  // namespace kalto

#endif
