// Replays fuzz inputs in the ordinary builds, plain and sanitized, through
// the same entry function that libFuzzer calls in the fuzzing build:
//
//   <target>_replay FOLDER...
//
// Every file of the folders runs in a child process of its own, since a fatal
// end of the library ends the process there. A child must either run to its
// end (status 0) or end through one of the library's fatal exits (status 1
// with the library's message on standard error). A signal, any other status,
// a sanitizer's report, no message at a fatal end, or a child still running
// after CHILDSECONDS is a failure. So are folders with no file at all.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

#ifdef __SANITIZE_ADDRESS__
// A sanitizer's own exit status, apart from the library's 1; its report is
// recognised on standard error as well.
extern "C" const char *__asan_default_options() { return "exitcode=86:detect_leaks=1"; }
#endif

namespace {

constexpr unsigned CHILDSECONDS = 120;

std::string readall(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool sanitizerreport(const std::string &err) {
  return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

[[noreturn]] void runchild(const std::string &input, const std::string &errpath) {
  if (std::freopen(errpath.c_str(), "w", stderr) == nullptr) _exit(2);
  alarm(CHILDSECONDS);
  const std::string data = readall(input);
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.data()), data.size());
  std::exit(0);
}

// Runs one input in a child; prints what became of it; true when that is one
// of the two expected ends.
bool replay(const std::string &input, const std::string &errpath) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return false;
  }
  if (child == 0) runchild(input, errpath);
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    std::perror("waitpid");
    return false;
  }
  const std::string err = readall(errpath);
  std::string outcome;
  bool good = false;
  if (WIFSIGNALED(status)) {
    outcome = "killed by signal " + std::to_string(WTERMSIG(status));
  } else if (sanitizerreport(err)) {
    outcome = "sanitizer report, status " + std::to_string(WEXITSTATUS(status));
  } else if (WEXITSTATUS(status) == 0) {
    outcome = "ran to its end";
    good = true;
  } else if (WEXITSTATUS(status) == 1 && !err.empty()) {
    outcome = "fatal end: " + err.substr(0, err.find('\n'));
    good = true;
  } else {
    outcome = "status " + std::to_string(WEXITSTATUS(status)) + (err.empty() ? " with no message" : "");
  }
  std::cout << (good ? "ok    " : "FAIL  ") << input << ": " << outcome << "\n";
  if (!good && !err.empty()) std::cout << err << "\n";
  return good;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; i++) {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(argv[i], ec))
      if (entry.is_regular_file()) inputs.push_back(entry.path().string());
    if (ec) {
      std::cerr << argv[i] << ": " << ec.message() << "\n";
      return 1;
    }
  }
  if (inputs.empty()) {
    std::cerr << "no inputs to replay\n";
    return 1;
  }
  std::sort(inputs.begin(), inputs.end());

  char errdir[] = "/tmp/kalto-replay-XXXXXX";
  if (mkdtemp(errdir) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string errpath = std::string(errdir) + "/stderr";
  int failed = 0;
  for (const std::string &input : inputs)
    if (!replay(input, errpath)) failed++;
  std::remove(errpath.c_str());
  rmdir(errdir);
  std::cout << inputs.size() << " inputs, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}
