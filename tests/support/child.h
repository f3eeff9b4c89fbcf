// Running a program as a child process and reading its output line by line,
// with a deadline so that a broken program fails the test instead of
// hanging it.
#ifndef KALTO_TESTS_SUPPORT_CHILD_H
#define KALTO_TESTS_SUPPORT_CHILD_H

#include <string>
#include <utility>
#include <vector>

namespace kaltotest {

constexpr int DEADLINEMS = 20000;  // what any single step may take at most

struct Child {
  int pid = -1;
  int out = -1, err = -1;
  std::string pending, errors;
};

using Env = std::vector<std::pair<std::string, std::string>>;  // value "" unsets

// Start the program; its standard output and error come back through pipes.
Child spawn(const std::vector<std::string> &args, const Env &env);
// The next line of standard output, or false at the end or the deadline.
bool readline(Child &c, std::string *line);
// Read lines until one starts with prefix; it is returned in *line.
bool expectline(Child &c, const std::string &prefix, std::string *line = nullptr);
// Wait for the end; the exit status, or -1 (the child is killed) at the
// deadline or on a signal.
int finish(Child &c);
// Run to the end and return the standard output; *status gets the status.
std::string run(const std::vector<std::string> &args, const Env &env, int *status);
// The program's path found on PATH, or "".
std::string onpath(const std::string &name);

}  // namespace kaltotest

#endif
