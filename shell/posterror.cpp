// Error display where no window exists: standard error.
#include <cstdio>
#include <cstring>

#include "shell/shell.h"

namespace kalto {

void posterror(const char *message) {
  std::size_t len = std::strlen(message);
  std::fputs(message, stderr);
  if (len == 0 || message[len - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace kalto
