/*
 * Starts a program as a child process, reads its output under a deadline, and reaps it. spawn
 * connects the child's standard output and error to two pipes and returns the read ends in a
 * Child. readline cuts lines from Child::pending and refills it from the output pipe, and
 * expectline builds on readline. finish waits for the exit and keeps draining both pipes into
 * pending and errors while it waits, then closes them and sets pid back to -1. run is spawn
 * followed by finish, and onpath finds an executable along PATH.
 */
#include "tests/support/child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kaltotest {

namespace {

// A steady clock in milliseconds, so a change of the wall clock cannot move a deadline.
long long now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Read what is there from both pipes, waiting at most ms.
bool pump(Child &c, int ms) {
  // Returns false when poll times out or fails, and reads at most one buffer from each pipe per
  // call.
  pollfd fds[2] = {{c.out, POLLIN, 0}, {c.err, POLLIN, 0}};
  if (poll(fds, 2, ms) <= 0) return false;
  bool any = false;
  char buf[4096];
  for (int i = 0; i < 2; i++) {
    // POLLHUP is accepted too, so bytes still left after the writer closed are read; a read of 0
    // at end of file does not count as data.
    if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = read(fds[i].fd, buf, sizeof buf);
    if (n > 0) {
      (i == 0 ? c.pending : c.errors).append(buf, size_t(n));
      any = true;
    }
  }
  return any;
}

}  // namespace

Child spawn(const std::vector<std::string> &args, const Env &env) {
  Child c;
  int out[2], err[2];
  // On failure the Child keeps pid -1, and finish then returns -1.
  if (pipe(out) != 0 || pipe(err) != 0) return c;
  pid_t pid = fork();
  if (pid == 0) {
    // Only in the child: standard output and error go to the pipes' write ends, and the read ends
    // are closed there.
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    for (const auto &[k, v] : env) {
      // The environment changes happen in the child only, so the test process keeps its own.
      if (v.empty()) unsetenv(k.c_str());
      else setenv(k.c_str(), v.c_str(), 1);
    }
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // execv does no PATH search, so args[0] must be a path such as onpath gives; the const_cast is
    // sound because args lives until exec.
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers the child copied from the test process.
    _exit(127);
  }
  // Closing the parent's write ends lets a read see end of file once the child and its descendants
  // have closed theirs.
  close(out[1]);
  close(err[1]);
  c.pid = pid;
  c.out = out[0];
  c.err = err[0];
  return c;
}

bool readline(Child &c, std::string *line) {
  // One deadline covers the whole call, however many reads it takes.
  long long end = now() + DEADLINEMS;
  for (;;) {
    size_t nl = c.pending.find('\n');
    if (nl != std::string::npos) {
      *line = c.pending.substr(0, nl);
      c.pending.erase(0, nl + 1);
      return true;
    }
    long long left = end - now();
    if (left <= 0) return false;
    pollfd p{c.out, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) return false;
    char buf[4096];
    ssize_t n = read(c.out, buf, sizeof buf);
    // At end of output a final line without '\n' stays in pending and is not returned.
    if (n <= 0) return false;
    c.pending.append(buf, size_t(n));
  }
}

bool expectline(Child &c, const std::string &prefix, std::string *line) {
  std::string l;
  // Lines that do not match are dropped, and each readline call has its own deadline.
  while (readline(c, &l))
    if (l.compare(0, prefix.size(), prefix) == 0) {
      if (line) *line = l;
      return true;
    }
  return false;
}

int finish(Child &c) {
  if (c.pid < 0) return -1;
  long long end = now() + DEADLINEMS;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(c.pid, &status, WNOHANG);
    if (r == c.pid) break;
    if (now() > end) {
      // A blocking waitpid after SIGKILL reaps the killed child.
      kill(c.pid, SIGKILL);
      waitpid(c.pid, &status, 0);
      status = -1;
      break;
    }
    // Draining while waiting keeps a child that writes a lot from blocking on a full pipe; the 20
    // ms poll is also the pause between checks.
    pump(c, 20);
  }
  // Takes whatever output is left after the exit, until a pump reads nothing.
  while (pump(c, 0)) {
  }
  close(c.out);
  close(c.err);
  c.pid = -1;
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// nothing reads lines here, so all of standard output is in pending; standard error collects in
// c.errors and is discarded.
std::string run(const std::vector<std::string> &args, const Env &env, int *status) {
  Child c = spawn(args, env);
  int s = finish(c);
  if (status) *status = s;
  return c.pending;
}

std::string onpath(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With <= a trailing colon yields one more empty entry; empty entries are searched as ".", e.g.
  // "/a::/b" tries /a, ., /b.
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string full = (dir.empty() ? "." : dir) + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

}  // namespace kaltotest
