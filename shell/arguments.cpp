// The argument vector the shell hands to the application: "kalto", then the
// words of the command line.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

namespace kalto {
namespace {

// The count is a 16-bit quantity: words beyond what it can hold are dropped.
constexpr int MAXARGUMENTS = INT16_MAX;

// Only the blank separates words; a tab is part of a word.
constexpr char SEPARATOR = ' ';

int countwords(const char *p) {
  int words = 0;
  while (*p) {
    while (*p == SEPARATOR) p++;
    if (!*p) break;
    words++;
    while (*p && *p != SEPARATOR) p++;
  }
  return words;
}

char *copyof(const char *from, std::size_t len) {
  char *s = static_cast<char *>(std::malloc(len + 1));
  if (s) {
    std::memcpy(s, from, len);
    s[len] = '\0';
  }
  return s;
}

}  // namespace

void buildarguments(const char *cmdline) {
  shell.argc = 0;
  shell.argv = nullptr;
  if (!cmdline) cmdline = "";
  int words = countwords(cmdline);
  if (words > MAXARGUMENTS - 1) words = MAXARGUMENTS - 1;
  // One more entry than the strings, left null, as a C argument vector ends.
  auto **argv = static_cast<char **>(std::calloc(std::size_t(words) + 2, sizeof(char *)));
  if (!argv) return;
  argv[0] = copyof(PROGRAMNAME, std::strlen(PROGRAMNAME));
  if (!argv[0]) {
    std::free(argv);
    return;
  }
  int argc = 1;
  // Each word is copied whole, whatever its length.
  const char *p = cmdline;
  while (argc <= words) {
    while (*p == SEPARATOR) p++;
    const char *start = p;
    while (*p && *p != SEPARATOR) p++;
    char *word = copyof(start, std::size_t(p - start));
    if (!word) break;  // no memory: the application gets the words so far
    argv[argc++] = word;
  }
  shell.argc = int16_t(argc);
  shell.argv = argv;
}

}  // namespace kalto
