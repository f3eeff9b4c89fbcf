// kaltoplot run as a user runs it: devices, standard input, statistics,
// usage and reading faults; and --send to a fake plotter at the other end
// of a pseudo-terminal, with a 256-byte buffer, in every handshake.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture.h"
#include "tests/support/render.h"
#include "tests/support/testsupport.h"

using namespace kaltotest;

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// kaltoplot with `args` (shell words) and `input` on standard input.
Outcome kaltoplot(const std::string &args, const std::string &input = "", const std::string &env = "") {
  const std::string in = temppath("in"), out = temppath("out"), err = temppath("err");
  writefile(in, input);
  const std::string cmd = "env -u VDEVICE " + env + " '" KALTOPLOT "' " + args + " < '" + in + "' > '" + out + "' 2> '" + err + "'";
  const int raw = std::system(cmd.c_str());
  Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readfile(out), readfile(err)};
  for (const std::string &p : {in, out, err}) std::remove(p.c_str());
  return r;
}

const std::string BOX = "IN;SP1;PA1000,1000;PD3000,1000,3000,2000,1000,2000,1000,1000;PU;";

// What kaltoplot says when asked for a device the build left out.
void expectabsent(const Outcome &r, const char *part) {
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string("kalto: the ") + part + " device is not part of this build\n");
}

TEST(Kaltoplot, ReadsStandardInputAndWritesSvgByDefault) {
  for (const char *args : {"", "-"}) {
    const Outcome r = kaltoplot(args, BOX);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("<svg"), std::string::npos);
    EXPECT_NE(r.out.find("<polyline"), std::string::npos);
  }
}

TEST(Kaltoplot, TakesTheDeviceFromTheOptionOrVdevice) {
  EXPECT_EQ(kaltoplot("-T dxy", BOX).out.substr(0, 4), "J 1\r");
  EXPECT_EQ(kaltoplot("", BOX, "VDEVICE=dxy").out.substr(0, 4), "J 1\r");
  const Outcome bad = kaltoplot("-T nosuch", BOX);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "kalto: nosuch is an invalid device type\n");
}

TEST(Kaltoplot, WritesTheOutputFileAndReadsSeveralFiles) {
  const std::string a = temppath("a") + ".hpgl", b = temppath("b") + ".dxy", out = temppath("o") + ".png";
  writefile(a, BOX);
  writefile(b, "M 0,0\nD 500,500\n");
  const Outcome r = kaltoplot("-T png -o '" + out + "' '" + a + "' '" + b + "'");
  if (PNGABSENT) {
    expectabsent(r, "png");
    for (const std::string &p : {a, b, out}) std::remove(p.c_str());
    return;
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const Picture pic = readpngink(out, BLACKSCREEN);
  ASSERT_TRUE(pic.rendered());
  // The DXY diagonal (0.1 mm units) from the origin reaches past the box
  // (0.025 mm units): both files are one drawing, the box in its upper half.
  EXPECT_TRUE(pic.inknear(0, 0));
  EXPECT_TRUE(pic.inknear(1, 1));
  for (const std::string &p : {a, b, out}) std::remove(p.c_str());
}

TEST(Kaltoplot, PrintsStatisticsAndTimeForTheInputAndTheOutput) {
  const Outcome r = kaltoplot("-T svg --true-size --stats --speed 100,400", BOX);
  EXPECT_EQ(r.status, 0);
  // 50 + 25 + 50 + 25 mm drawn at 100 mm/s; 35.4 mm travelled at 400 mm/s.
  EXPECT_EQ(r.err,
            "input: strokes=1 pen-down-mm=150.0 pen-up-mm=35.4 lifts=1 pen-changes=1 time-s=1.6\n"
            "output: strokes=1 pen-down-mm=150.0 pen-up-mm=35.4 lifts=1 pen-changes=1 time-s=1.6\n");
}

TEST(Kaltoplot, OptimizesThePenUpTravel) {
  std::string file = "IN;SP1;";
  for (int i = 0; i < 40; i++) {
    const int x = (i * 7919) % 10000, y = (i * 104729) % 7000;
    file += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" + std::to_string(x + 100) + "," + std::to_string(y) + ";";
  }
  const Outcome r = kaltoplot("-T hpgla4 --optimize --stats", file);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m, std::regex("input: .* pen-up-mm=([0-9.]+) .*\noutput: .* pen-up-mm=([0-9.]+) ")))
      << r.err;
  EXPECT_LT(std::stod(m[2]), std::stod(m[1]) * 0.5);
}

TEST(Kaltoplot, ReportsTheFaultAndCompletesTheOutput) {
  const std::string in = temppath("fault") + ".hpgl", out = temppath("fault") + ".svg";
  writefile(in, BOX + "\x80;");
  const Outcome r = kaltoplot("-o '" + out + "' '" + in + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kaltoplot: " + in + ": byte " + std::to_string(BOX.size() + 1) + ": 0x80 where a command was expected\n");
  // What came before is in a whole document.
  std::string points;
  EXPECT_TRUE(xmlstring(out, "string(//*[local-name()=\"polyline\"]/@points)", &points));
  EXPECT_NE(points, "");
  const Outcome stdinfault = kaltoplot("", "PA1,2,3;");
  EXPECT_EQ(stdinfault.err, "kaltoplot: standard input: byte 7: an x coordinate without its y\n");
  const Outcome missing = kaltoplot("/nonexistent.hpgl");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kaltoplot: /nonexistent.hpgl: No such file or directory\n");
  std::remove(in.c_str());
  std::remove(out.c_str());
}

TEST(Kaltoplot, RefusesBadUsageWithStatus2) {
  const struct {
    const char *args, *message;
  } cases[] = {
      {"--bogus", "kaltoplot: bad option"},
      {"--baud 9600", "kaltoplot: --baud, --handshake and --timeout go with --send"},
      {"--send /dev/null -T svg", "kaltoplot: --send needs an hpgl or dxy device"},
      {"--send /dev/null --baud 12345", "kaltoplot: unsupported baud rate"},
      {"--send /dev/null --handshake dtr", "kaltoplot: --handshake is xonxoff, rtscts, query or none"},
      {"--speed 10", "kaltoplot: --speed takes DOWN,UP in mm/s"},
      {"--send /dev/null --timeout -1", "kaltoplot: the timeout must be a positive number"},
  };
  for (const auto &c : cases) {
    const Outcome r = kaltoplot(c.args, BOX);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << c.args;
  }
}

TEST(Kaltoplot, ShowsTheWindowAndWaitsForAKey) {
  // On the in-memory display the key wait saves the window and answers.
  const std::string dir = temppath("snapshots");
  const Outcome r = kaltoplot("-T mswin", BOX, "KALTO_BACKEND=memory KALTO_SNAPSHOT_DIR='" + dir + "'");
  if (WINDOWABSENT) {
    expectabsent(r, "window");
    return;
  }
  EXPECT_EQ(r.status, 0) << r.err;
  if (PNGABSENT) GTEST_SKIP() << "this build has no PNG writer (KALTO_PNG off), so no snapshots";
  const Picture pic = readpngink(dir + "/kalto-0001.png", BLACKSCREEN);
  EXPECT_TRUE(pic.rendered());
  std::system(("rm -rf '" + dir + "'").c_str());
}

// ------------------------------------------------------------------------
// --send. The fake plotter holds the master side of a pseudo-terminal and
// kaltoplot opens the slave as its port. Bytes arrive as soon as kaltoplot
// writes them (a pty has no line rate), go into a 256-byte buffer that the
// plotter empties at `rate` bytes a second, and every byte that finds the
// buffer full is an overflow. With XON/XOFF it sends XOFF when 64 bytes are
// left and XON when 192 are; it answers ESC . B with the room it has.
// RTS/CTS cannot be signalled over a pty: that mode is checked for its line
// settings and with a plotter fast enough to need no flow control.
// kaltoplot feeds a line no faster than its baud rate, as a serial port
// would carry the bytes: at 19200 baud the 128 bytes left after an XOFF
// give the test's two processes 67 ms to see it, however busy the machine.
// ------------------------------------------------------------------------

struct FakePlotter {
  static constexpr int CAPACITY = 256, XOFFAT = 128, XONAT = 192;
  double rate = 800;  // bytes per second, less than the line's 1,920
  bool xonxoff = false, answers = true, silent = false;
  bool stingy = false;  // answers with at most 1 to 16 bytes of room, in turn
  std::string received;
  int overflows = 0, queries = 0;
  bool heldonce = false;
};

struct Pty {
  int master = -1, slave = -1;
  std::string path;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    path = ptsname(master);
    // Held open so the master never reads as hung up between openers; raw,
    // as kaltoplot sets it, so nothing is echoed before it has.
    slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  ~Pty() {
    close(slave);
    close(master);
  }
};

// Runs the plotter until `done` and no byte has come for 200 ms.
void plotterloop(int fd, FakePlotter &p, const std::atomic<bool> &done) {
  double level = 0;
  bool held = false;
  std::string escape;
  auto last = std::chrono::steady_clock::now(), lastbyte = last;
  for (;;) {
    pollfd pf{fd, POLLIN, 0};
    poll(&pf, 1, 1);
    const auto now = std::chrono::steady_clock::now();
    if (!p.silent) level = std::max(0.0, level - p.rate * std::chrono::duration<double>(now - last).count());
    last = now;
    char buf[4096];
    const ssize_t n = (pf.revents & POLLIN) ? read(fd, buf, sizeof buf) : 0;
    for (ssize_t i = 0; i < n; i++) {
      lastbyte = now;
      escape += buf[i];
      if (std::string("\x1b.B").compare(0, escape.size(), escape) == 0) {
        if (escape.size() == 3) {
          p.queries++;
          escape.clear();
          if (p.answers) {
            int room = static_cast<int>(FakePlotter::CAPACITY - std::ceil(level));
            if (p.stingy) room = std::min(room, 1 + p.queries % 16);
            const std::string answer = std::to_string(room) + "\r";
            (void)!write(fd, answer.data(), answer.size());
          }
        }
        continue;
      }
      for (char c : escape) {
        if (level + 1 > FakePlotter::CAPACITY)
          p.overflows++;
        else
          level += 1;
        p.received += c;
      }
      escape.clear();
    }
    if (p.xonxoff) {
      const double room = FakePlotter::CAPACITY - level;
      if (!held && (room < FakePlotter::XOFFAT || (p.silent && !p.received.empty()))) {
        (void)!write(fd, "\x13", 1);
        held = p.heldonce = true;
      } else if (held && !p.silent && room > FakePlotter::XONAT) {
        (void)!write(fd, "\x11", 1);
        held = false;
      }
    }
    if (done && now - lastbyte > std::chrono::milliseconds(200)) return;
  }
}

struct SendRun {
  int status;
  std::string err;
  std::string sent;  // what kaltoplot meant to send (its -o copy)
};

// kaltoplot --send to the fake plotter; `interruptafter` > 0 sends SIGINT
// after that many milliseconds.
SendRun sendto(FakePlotter &p, const std::string &options, const std::string &file, int interruptafter = 0) {
  Pty pty;
  const std::string in = temppath("send") + ".hpgl", copy = temppath("copy") + ".hpgl", err = temppath("err");
  writefile(in, file);
  std::atomic<bool> done{false};
  std::thread plotter(plotterloop, pty.master, std::ref(p), std::cref(done));
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen(err.c_str(), "w", stderr)) _exit(99);
    const std::string cmd = "exec '" KALTOPLOT "' -T hpgla4 -o '" + copy + "' --send " + pty.path + " --timeout 5 " + options +
                            " '" + in + "'";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
    _exit(98);
  }
  if (interruptafter > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(interruptafter));
    kill(child, SIGINT);
  }
  int status = 0;
  waitpid(child, &status, 0);
  done = true;
  plotter.join();
  SendRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readfile(err), readfile(copy)};
  for (const std::string &f : {in, copy, err}) std::remove(f.c_str());
  return r;
}

// A drawing of some 2.5 KB: ten times the plotter's buffer, three seconds
// for the plotter to draw.
std::string bigdrawing() {
  std::string file = "IN;SP1;";
  for (int i = 0; i < 150; i++) file += "PA" + std::to_string(i * 3 % 7000) + "," + std::to_string(i * 7 % 5000) + ";PD;";
  return file + "PU;";
}

TEST(KaltoplotSend, XonXoffKeepsTheBufferFromOverflowing) {
  FakePlotter p;
  p.xonxoff = true;
  const SendRun r = sendto(p, "--handshake xonxoff --baud 19200", bigdrawing());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(r.sent.size(), 2000u);
  EXPECT_EQ(p.received, r.sent);
  EXPECT_EQ(p.overflows, 0);
  EXPECT_TRUE(p.heldonce);  // the plotter did have to hold it back
}

TEST(KaltoplotSend, QuerySendsNoMoreThanThePlotterHasRoomFor) {
  // A plotter that reports less room than it has, down to a byte, also gets
  // every escape sequence whole: kaltoplot waits for room enough.
  for (const bool stingy : {false, true}) {
    FakePlotter p;
    p.stingy = stingy;
    const SendRun r = sendto(p, "--handshake query --baud 19200", bigdrawing());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(p.received, r.sent);
    EXPECT_EQ(p.overflows, 0);
    EXPECT_GT(p.queries, 10);
  }
}

TEST(KaltoplotSend, WithoutFlowControlASlowPlotterOverflows) {
  // The counter-check: the same plotter and drawing, no handshake.
  FakePlotter p;
  const SendRun r = sendto(p, "--handshake none --baud 19200", bigdrawing());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(p.overflows, 0);
}

TEST(KaltoplotSend, RtsCtsSetsTheLineAndDeliversEveryByteInOrder) {
  FakePlotter p;
  p.rate = 1e9;  // keeps up: a pty cannot lower CTS
  const SendRun r = sendto(p, "--handshake rtscts --baud 19200", bigdrawing());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(p.received, r.sent);
  EXPECT_EQ(p.overflows, 0);
}

TEST(KaltoplotSend, SetsEightBitsNoParityOneStopAndTheHandshakeOnTheLine) {
  for (const char *mode : {"rtscts", "xonxoff"}) {
    Pty pty;
    const std::string cmd = std::string("'" KALTOPLOT "' -T hpgla4 --send ") + pty.path + " --baud 115200 --handshake " +
                            mode + " < /dev/null > /dev/null 2>&1";
    FakePlotter p;
    p.rate = 1e9;
    std::atomic<bool> done{false};
    std::thread plotter(plotterloop, pty.master, std::ref(p), std::cref(done));
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    done = true;
    plotter.join();
    termios t;
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, std::string(mode) == "rtscts");
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);  // XON and XOFF are read by kaltoplot itself
  }
}

TEST(KaltoplotSend, ASilentPlotterTimesOut) {
  const struct {
    const char *options;
    bool xonxoff, answers;
    const char *message;
  } cases[] = {
      {"--handshake query --baud 19200 --timeout 0.5 ", false, false,
       "kaltoplot: [^:]+: the plotter did not answer the buffer-space request for 0.5 s after 0 of [0-9]+ bytes\n"},
      {"--handshake xonxoff --baud 19200 --timeout 0.5", true, true,
       "kaltoplot: [^:]+: the plotter sent XOFF and no XON for 0.5 s after [0-9]+ of [0-9]+ bytes\n"},
  };
  for (const auto &c : cases) {
    FakePlotter p;
    p.silent = true;
    p.xonxoff = c.xonxoff;
    p.answers = c.answers;
    const auto start = std::chrono::steady_clock::now();
    const SendRun r = sendto(p, c.options, bigdrawing());
    EXPECT_EQ(r.status, 1) << c.options;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(c.message))) << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(KaltoplotSend, AnInterruptFinishesTheCommandAndPutsThePenAway) {
  FakePlotter p;
  p.xonxoff = true;
  const SendRun r = sendto(p, "--handshake xonxoff --baud 19200", bigdrawing(), 500);
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_TRUE(std::regex_match(r.err, std::regex("kaltoplot: [^:]+: interrupted after [0-9]+ of [0-9]+ bytes; the pen was put away\n")))
      << r.err;
  const std::string tail = "PU;SP0;\r\n";
  ASSERT_GT(p.received.size(), tail.size());
  EXPECT_EQ(p.received.substr(p.received.size() - tail.size()), tail);
  const std::string drawn = p.received.substr(0, p.received.size() - tail.size());
  EXPECT_EQ(drawn.back(), '\n');  // a whole command
  EXPECT_EQ(r.sent.compare(0, drawn.size(), drawn), 0);
  EXPECT_LT(drawn.size(), r.sent.size());
  EXPECT_EQ(p.overflows, 0);
}

}  // namespace
