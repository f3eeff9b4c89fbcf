// The process entry and the choice of display backend, seen from outside: a
// program linked with the entry, run as a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "tests/support/child.h"

namespace kaltotest {
namespace {

// The demo program's path, given by the LAYERDEMO macro.
const std::string demo = LAYERDEMO;

TEST(Entry, TheArgumentsBecomeOneCommandLineJoinedByBlanks) {
  int status;
  // run returns the child's standard output and stores its exit status.
  EXPECT_EQ(run({demo, "--exit", "7"}, {}, &status), "cmdline [--exit 7]\n");
  EXPECT_EQ(status, 7);  // WinMain's result ends the process
  // The empty argument still keeps its joining blank, so "a", "" and "bb" become "a  bb" with two
  // blanks. The trailing "--exit" has no number after it, so the demo goes on to open a window,
  // and the memory backend keeps it headless.
  std::string out = run({demo, "a", "", "bb", "--exit"}, {{"KALTO_BACKEND", "memory"}}, &status);
  EXPECT_EQ(out.substr(0, out.find('\n')), "cmdline [a  bb --exit]");
}

TEST(Backends, X11DeclinesQuietlyWhenNoDisplayAnswersAndMemoryTakesOver) {
  int status;
  // A display number no server answers, plus an empty KALTO_BACKEND, leaves the choice to the
  // layer. It is expected to fall back to memory and write nothing to standard error.
  Child c = spawn({demo, "--backend"}, {{"DISPLAY", ":65000"}, {"KALTO_BACKEND", ""}});
  std::string line;
  ASSERT_TRUE(expectline(c, "backend", &line));
  EXPECT_EQ(line, "backend memory");
  EXPECT_EQ(finish(c), 0);
  EXPECT_EQ(c.errors, "");
  // Forced by name.
  EXPECT_NE(run({demo, "--backend"}, {{"KALTO_BACKEND", "memory"}}, &status).find("backend memory"),
            std::string::npos);
}

TEST(Backends, AForcedBackendThatCannotOpenFailsTheWindowWithAMessage) {
  Child c = spawn({demo}, {{"DISPLAY", ":65000"}, {"KALTO_BACKEND", "x11"}});
  EXPECT_TRUE(expectline(c, "createwindow failed"));
  EXPECT_EQ(finish(c), 1);
  EXPECT_EQ(c.errors, "kalto: display backend \"x11\" cannot be opened\n");
  Child d = spawn({demo}, {{"KALTO_BACKEND", "vga"}});
  EXPECT_TRUE(expectline(d, "createwindow failed"));
  EXPECT_EQ(finish(d), 1);
  EXPECT_EQ(d.errors, "kalto: unknown display backend \"vga\"\n");
}

TEST(Backends, AHeadlessRunAnswersItsWaitsAndEnds) {
  // SNAPSHOTS comes from the build; without a PNG writer no snapshot file can be checked.
  if (!SNAPSHOTS) GTEST_SKIP() << "this build has no PNG writer (KALTO_PNG off), so no snapshots";
  char dir[] = "/tmp/kalto-run-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  // The first wait saves kalto-0001.png and answers with a space. The space destroys the window,
  // hence "char 32" and then "destroy".
  Child c = spawn({demo, "120", "80"}, {{"KALTO_BACKEND", "memory"}, {"KALTO_SNAPSHOT_DIR", dir}});
  EXPECT_TRUE(expectline(c, "ready"));
  EXPECT_TRUE(expectline(c, "char 32"));
  EXPECT_TRUE(expectline(c, "destroy"));
  EXPECT_EQ(finish(c), 0);
  std::string shot = std::string(dir) + "/kalto-0001.png";
  // The snapshot's path is the only line the child writes to standard error.
  EXPECT_EQ(c.errors, "kalto: snapshot " + shot + "\n");
  EXPECT_EQ(std::remove(shot.c_str()), 0);
  rmdir(dir);
}

}  // namespace
}  // namespace kaltotest
