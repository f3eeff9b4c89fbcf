// A real X11 window under an Xvfb that the test starts itself: its size, its
// pixels against the memory display's picture of the same drawing, and keys,
// clicks, the menu and the About box sent with xdotool.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/child.h"
#include "tests/support/picture.h"

namespace kaltotest {
namespace {

const std::string demo = LAYERDEMO;
const std::string scene = WINDOWSCENE;
constexpr int MENUROWS = 21;  // the layer's MENUHEIGHT
constexpr int WIDTH = 300, HEIGHT = 200;

long long millis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class RealWindow : public ::testing::Test {
 protected:
  // What the server offers beyond the usual.
  virtual std::vector<std::string> serveroptions() const { return {}; }
  void SetUp() override {
    xvfb = onpath("Xvfb");
    xdotool = onpath("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // Xvfb takes a display number nobody holds (stale locks of dead servers
    // included) and prints it once it accepts connections.
    std::vector<std::string> args{xvfb, "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    for (const std::string &option : serveroptions()) args.push_back(option);
    server = spawn(args, {});
    std::string line;
    ASSERT_TRUE(readline(server, &line)) << "no Xvfb could be started";
    display = ":" + std::to_string(std::atoi(line.c_str()));
    dpy = XOpenDisplay(display.c_str());
    ASSERT_TRUE(dpy) << "Xvfb on " << display << " does not answer";
  }
  void TearDown() override {
    if (program.pid > 0) {
      kill(program.pid, SIGKILL);
      finish(program);
    }
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
    stopserver();
  }
  void stopserver() {
    if (server.pid > 0) {
      kill(server.pid, SIGTERM);
      finish(server);
    }
    server = Child();
  }
  Env xenv() { return {{"DISPLAY", display}, {"KALTO_BACKEND", "x11"}}; }
  // Run xdotool; its output.
  std::string xdo(const std::vector<std::string> &args) {
    std::vector<std::string> all{xdotool};
    all.insert(all.end(), args.begin(), args.end());
    int status;
    std::string out = run(all, {{"DISPLAY", display}}, &status);
    EXPECT_EQ(status, 0) << "xdotool " << args[0];
    return out;
  }
  ::Window findwindow(const std::string &name) {
    std::string out = xdo({"search", "--sync", "--onlyvisible", "--name", "^" + name + "$"});
    return ::Window(std::strtoul(out.c_str(), nullptr, 10));
  }
  // Every pixel of the window, as 0x00rrggbb.
  std::vector<uint32_t> grab(::Window w, int width, int height) {
    std::vector<uint32_t> px;
    XImage *img = XGetImage(dpy, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return px;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) px.push_back(uint32_t(XGetPixel(img, x, y)) & 0xffffff);
    XDestroyImage(img);
    return px;
  }
  // The window's pixels once they are what was expected, or as they are at
  // the deadline: a program presents just before it waits.
  std::vector<uint32_t> grabwhenshown(::Window w, int width, int height, const std::vector<uint32_t> &expected) {
    std::vector<uint32_t> seen;
    for (long long end = millis() + DEADLINEMS; millis() < end;) {
      seen = grab(w, width, height);
      if (seen == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
  }
  // The window device's random scene shows on the server as on the memory
  // display; the program reports whether it used shared memory.
  void expectscene(bool shared);
  std::string xvfb, xdotool, display;
  Child server, program;
  Display *dpy = nullptr;
};

// A PNG's pixels as 0xRRGGBB, as grab reads the screen.
std::vector<uint32_t> readpngrgb(const std::string &path, int *w, int *h) {
  Picture png;
  std::vector<uint32_t> px;
  if (!readpng(path, &png)) return px;
  *w = png.width;
  *h = png.height;
  for (int y = 0; y < png.height; y++)
    for (int x = 0; x < png.width; x++) {
      const uint32_t c = png.at(x, y);  // 0x00bbggrr
      px.push_back((c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
    }
  return px;
}

std::vector<long> numbers(const std::string &line) {
  std::istringstream in(line);
  std::string word;
  std::vector<long> v;
  while (in >> word)
    if (word.find_first_not_of("-0123456789") == std::string::npos) v.push_back(std::stol(word));
  return v;
}

// The memory display's picture of a program, taken at its first wait.
std::vector<uint32_t> memorypicture(const std::vector<std::string> &program, int *w, int *h) {
  char dir[] = "/tmp/kalto-x11-XXXXXX";
  if (!mkdtemp(dir)) return {};
  Child memory = spawn(program, {{"KALTO_BACKEND", "memory"}, {"KALTO_SNAPSHOT_DIR", dir}});
  const int status = finish(memory);
  std::string shot = std::string(dir) + "/kalto-0001.png";
  std::vector<uint32_t> picture = readpngrgb(shot, w, h);
  std::remove(shot.c_str());
  rmdir(dir);
  return status == 0 ? picture : std::vector<uint32_t>();
}

TEST_F(RealWindow, DrawsAsTheMemoryDisplayDoesAndAnswersKeysClicksAndTheMenu) {
  if (!SNAPSHOTS) GTEST_SKIP() << "this build has no PNG writer (KALTO_PNG off), so no snapshots";
  int mw = 0, mh = 0;
  std::vector<uint32_t> expected = memorypicture({demo, std::to_string(WIDTH), std::to_string(HEIGHT)}, &mw, &mh);
  ASSERT_EQ(mw, WIDTH);
  ASSERT_EQ(mh, HEIGHT + MENUROWS);

  program = spawn({demo, std::to_string(WIDTH), std::to_string(HEIGHT)}, xenv());
  std::string line;
  ASSERT_TRUE(expectline(program, "title", &line));
  std::vector<long> title = numbers(line);
  ASSERT_EQ(title.size(), 4u);
  ASSERT_TRUE(expectline(program, "font", &line));
  long fontheight = numbers(line)[0];
  ASSERT_TRUE(expectline(program, "ready"));
  ::Window w = findwindow("Kalto Test");
  ASSERT_NE(w, 0u);

  // A real window of the requested size: the menu bar over the client area.
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy, w, &a));
  EXPECT_EQ(a.width, WIDTH);
  EXPECT_EQ(a.height, HEIGHT + MENUROWS);

  // Keys and clicks arrive as messages.
  xdo({"windowfocus", "--sync", std::to_string(w)});
  xdo({"key", "a"});
  EXPECT_TRUE(expectline(program, "char 97"));
  xdo({"mousemove", "--window", std::to_string(w), "50", std::to_string(MENUROWS + 60), "click", "1"});
  EXPECT_TRUE(expectline(program, "lbuttondown 50 60"));
  EXPECT_TRUE(expectline(program, "lbuttonup 50 60"));

  // The Help menu with the mouse: the title, then its one item.
  long tx = (title[0] + title[2]) / 2, ty = (title[1] + title[3]) / 2;
  xdo({"mousemove", "--window", std::to_string(w), std::to_string(tx), std::to_string(ty), "click", "1"});
  long itemy = MENUROWS + 1 + (fontheight + 6) / 2;
  xdo({"mousemove", "--window", std::to_string(w), std::to_string(title[0] + 20), std::to_string(itemy),
       "click", "1"});
  ASSERT_TRUE(expectline(program, "dialog ok", &line));
  std::vector<long> ok = numbers(line);
  ASSERT_EQ(ok.size(), 4u);
  ::Window d = findwindow("About KALTO");
  ASSERT_NE(d, 0u);
  xdo({"mousemove", "--window", std::to_string(d), std::to_string((ok[0] + ok[2]) / 2),
       std::to_string((ok[1] + ok[3]) / 2), "click", "1"});
  EXPECT_TRUE(expectline(program, "about 1"));

  // And with the keyboard: Alt+H, A, then Enter for the box's OK.
  xdo({"windowfocus", "--sync", std::to_string(w)});
  xdo({"key", "alt+h"});
  xdo({"key", "a"});
  ASSERT_TRUE(expectline(program, "dialog ok"));
  findwindow("About KALTO");
  xdo({"key", "Return"});
  EXPECT_TRUE(expectline(program, "about 1"));

  // Minimised and restored (unmapped and mapped, as a window manager does).
  xdo({"windowunmap", "--sync", std::to_string(w)});
  EXPECT_TRUE(expectline(program, "activate 0 1"));
  xdo({"windowmap", "--sync", std::to_string(w)});
  EXPECT_TRUE(expectline(program, "activate 1 0"));

  // The screen shows what the memory display showed. The program presents
  // just before it waits, so look until it has or the deadline passes.
  std::vector<uint32_t> seen = grabwhenshown(w, WIDTH, HEIGHT + MENUROWS, expected);
  ASSERT_EQ(seen.size(), expected.size());
  size_t differ = 0;
  for (size_t i = 0; i < seen.size(); i++) differ += seen[i] != expected[i];
  EXPECT_EQ(differ, 0u) << "pixels that differ from the memory display's";
  // The drawing is really there: the star's blue and the menu bar's white.
  EXPECT_EQ(seen[size_t((MENUROWS + 45) * WIDTH + 200)], 0x0000ffu);
  EXPECT_EQ(seen[size_t(2 * WIDTH + 250)], 0xffffffu);

  // Closing the window from the window manager ends the program with 0.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &ev);
  XFlush(dpy);
  EXPECT_TRUE(expectline(program, "destroy"));
  EXPECT_EQ(finish(program), 0);
}

void RealWindow::expectscene(bool shared) {
  if (!SNAPSHOTS) GTEST_SKIP() << "this build has no PNG writer (KALTO_PNG off), so no snapshots";
  constexpr int SCENEWIDTH = 320, SCENEHEIGHT = 240;
  const std::vector<std::string> args{scene, std::to_string(SCENEWIDTH), std::to_string(SCENEHEIGHT), "7", "400"};
  int mw = 0, mh = 0;
  const std::vector<uint32_t> expected = memorypicture(args, &mw, &mh);
  ASSERT_EQ(mw, SCENEWIDTH);
  ASSERT_EQ(mh, SCENEHEIGHT + MENUROWS);

  program = spawn(args, xenv());
  ASSERT_TRUE(expectline(program, "drawn"));
  ::Window w = findwindow("Kalto Application");
  ASSERT_NE(w, 0u);
  const std::vector<uint32_t> seen = grabwhenshown(w, SCENEWIDTH, SCENEHEIGHT + MENUROWS, expected);
  ASSERT_EQ(seen.size(), expected.size());
  size_t differ = 0;
  for (size_t i = 0; i < seen.size(); i++) differ += seen[i] != expected[i];
  EXPECT_EQ(differ, 0u) << "pixels that differ from the memory display's";

  xdo({"windowfocus", "--sync", std::to_string(w)});
  xdo({"key", "space"});
  std::string line;
  ASSERT_TRUE(expectline(program, "shared", &line));
  EXPECT_EQ(line, shared ? "shared 1" : "shared 0");
  EXPECT_EQ(finish(program), 0);
}

// A server on this machine that offers MIT-SHM takes the window's pixels
// from shared memory; one without it takes plain images. Either way the
// window device's picture is the memory display's, pixel for pixel.
TEST_F(RealWindow, TheWindowDeviceShowsItsPictureThroughSharedMemory) { expectscene(true); }

class RealWindowWithoutSharedMemory : public RealWindow {
 protected:
  std::vector<std::string> serveroptions() const override { return {"-extension", "MIT-SHM"}; }
};

TEST_F(RealWindowWithoutSharedMemory, TheWindowDeviceShowsItsPictureThroughPlainImages) { expectscene(false); }

// Losing the X server ends the program with status 1 and says so, both while
// it waits for input and while it draws (where each primitive takes its
// messages); never a hang, a crash or a quiet 0.
constexpr const char *LOSTMESSAGE = "kalto: lost the connection to the X server\n";

TEST_F(RealWindow, AProgramWhoseDisplayGoesAwayEndsAtItsNextWait) {
  program = spawn({demo}, xenv());
  ASSERT_TRUE(expectline(program, "ready"));
  XCloseDisplay(dpy);
  dpy = nullptr;
  stopserver();
  EXPECT_EQ(finish(program), 1);
  EXPECT_EQ(program.errors, LOSTMESSAGE);
}

// The server may go while the program is writing to it: SIGPIPE, left at its
// default by the program, must not end it before the layer can say so. The
// same holds for any other write while the window is open.
TEST_F(RealWindow, AWriteToABrokenPipeFailsWithoutEndingTheProgram) {
  program = spawn({demo, "300", "200", "--pipe"}, xenv());
  ASSERT_TRUE(expectline(program, "ready"));
  std::string line;
  ASSERT_TRUE(expectline(program, "pipe", &line));
  EXPECT_EQ(line, "pipe " + std::to_string(EPIPE));
}

TEST_F(RealWindow, AProgramWhoseDisplayGoesAwayWhileDrawingEndsWithAMessage) {
  program = spawn({demo, "300", "200", "--draw"}, xenv());
  ASSERT_TRUE(expectline(program, "drawing"));
  XCloseDisplay(dpy);
  dpy = nullptr;
  // Killed outright, in the middle of whatever request the program is making.
  kill(server.pid, SIGKILL);
  finish(server);
  // Its lock and socket stay behind; the next Xvfb takes them over.
  server = Child();
  EXPECT_EQ(finish(program), 1);
  EXPECT_EQ(program.errors, LOSTMESSAGE);
}

}  // namespace
}  // namespace kaltotest
