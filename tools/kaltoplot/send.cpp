// The serial side of kaltoplot: termios settings, the three handshakes,
// the progress bar, timeouts and a clean stop on an interrupt.
#include "tools/kaltoplot/send.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace kaltoplot {
namespace {

constexpr char XON = 0x11, XOFF = 0x13;
// HP-GL's output-buffer-space request; the plotter answers with the number
// of free bytes and a carriage return.
constexpr char BUFFERSPACE[] = "\x1b.B";
// With XON/XOFF the line may hold no more than this many bytes the plotter
// has not seen yet: all of them still arrive after its XOFF.
constexpr std::size_t XONXOFFCHUNK = 16;
// Writes when the line paces itself (RTS/CTS, none).
constexpr std::size_t LINECHUNK = 64;
// How often the loop looks at the line, the clock and interrupts.
constexpr int TICKMS = 20;
// A plotter that answers "no room" is asked again after this long.
constexpr double REQUERYSECONDS = 0.05;
// How far an interrupted stream is sent on to finish its command.
constexpr std::size_t MAXCOMMANDTAIL = 4096;
constexpr double PROGRESSSECONDS = 0.1;
constexpr int BARWIDTH = 30;
constexpr int BITSPERBYTE = 10;  // start bit, 8 data bits, stop bit

volatile std::sig_atomic_t interrupts = 0;
void oninterrupt(int) { interrupts = interrupts + 1; }

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct BaudRate {
  long bits;
  speed_t code;
};
constexpr BaudRate bauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// 8 data bits, no parity, one stop bit, raw bytes both ways; XON and XOFF
// are read by the sender itself, RTS/CTS is left to the line.
bool setline(int fd, const SendOptions &o, std::string *error) {
  termios t;
  if (tcgetattr(fd, &t) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  if (o.handshake == Handshake::rtscts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  for (const BaudRate &b : bauds)
    if (b.bits == o.baud) cfsetispeed(&t, b.code), cfsetospeed(&t, b.code);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  tcflush(fd, TCIFLUSH);
  return true;
}

// Bytes of the escape sequence at data[i] (ESC . letter, its parameters and
// ':'; or ESC and one byte): a buffer-space request must not fall inside one.
std::size_t escapelength(const std::string &data, std::size_t i) {
  std::size_t j = i + 1;
  if (j < data.size() && data[j] == '.') {
    j += 2;
    while (j < data.size() && ((data[j] >= '0' && data[j] <= '9') || data[j] == ';')) j++;
    if (j < data.size() && data[j] == ':') j++;
    return std::min(j, data.size()) - i;
  }
  return std::min(j + 1, data.size()) - i;
}

std::string kilobytes(std::size_t n) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f kB", static_cast<double>(n) / 1000);
  return s;
}

class Sender {
 public:
  Sender(int fd, const SendOptions &o) : fd_(fd), o_(o), tty_(isatty(fd) != 0), bar_(isatty(2) != 0) {}

  // Sends bytes [from, to) of `data`. False, with the reason in why(), when
  // the plotter stops taking them or a second interrupt asks to give up.
  bool pump(const std::string &data, std::size_t to, bool stopatinterrupt);
  std::size_t sent() const { return sent_; }
  const std::string &why() const { return why_; }
  void progress(std::size_t total, bool last);
  bool drain();

 private:
  std::size_t room();
  std::size_t wholeescapes(const std::string &data, std::size_t may) const;
  void readline();
  bool timedout();

  int fd_;
  const SendOptions &o_;
  bool tty_, bar_;
  std::size_t sent_ = 0;
  bool held_ = false;       // XOFF seen, no XON since
  bool asking_ = false;     // a buffer-space request waits for its answer
  bool full_ = false;       // the last answer said no room
  std::size_t granted_ = 0;  // bytes the plotter last said it has room for, less those sent since
  double nextask_ = 0;
  std::string answer_;
  double lastprogress_ = now();
  double nextwrite_ = 0;  // a serial line takes no more bytes before this
  double start_ = now(), lastbar_ = 0;
  std::string why_;
};

std::size_t Sender::room() {
  switch (o_.handshake) {
    case Handshake::xonxoff: {
      if (held_) return 0;
      int queued = 0;
      if (tty_ && ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > static_cast<int>(XONXOFFCHUNK)) return 0;
      return XONXOFFCHUNK;
    }
    case Handshake::query:
      if (granted_ == 0 && !asking_ && now() >= nextask_) {
        if (write(fd_, BUFFERSPACE, sizeof BUFFERSPACE - 1) == static_cast<ssize_t>(sizeof BUFFERSPACE - 1)) {
          asking_ = true;
          answer_.clear();
        }
      }
      return asking_ ? 0 : granted_;
    default: return LINECHUNK;
  }
}

// Shortens a write so that it ends before an escape sequence it would cut.
std::size_t Sender::wholeescapes(const std::string &data, std::size_t may) const {
  for (std::size_t i = sent_; i < sent_ + may; i++)
    if (data[i] == '\x1b' && i + escapelength(data, i) > sent_ + may) return i - sent_;
  return may;
}

void Sender::readline() {
  char in[256];
  const ssize_t n = read(fd_, in, sizeof in);
  for (ssize_t i = 0; i < n; i++) {
    const char c = in[i];
    if (o_.handshake == Handshake::xonxoff) {
      if (c == XOFF) held_ = true;
      if (c == XON && held_) held_ = false, lastprogress_ = now();
    } else if (o_.handshake == Handshake::query && asking_) {
      if (c >= '0' && c <= '9' && answer_.size() < 12) {
        answer_ += c;
      } else if ((c == '\r' || c == '\n') && !answer_.empty()) {
        granted_ = std::stoul(answer_);
        asking_ = false;
        full_ = granted_ == 0;
        if (full_) nextask_ = now() + REQUERYSECONDS;
      }
    }
  }
}

bool Sender::timedout() {
  if (now() - lastprogress_ <= o_.timeout) return false;
  char s[160];
  const char *what = held_                                   ? "sent XOFF and no XON"
                     : asking_                               ? "did not answer the buffer-space request"
                     : o_.handshake == Handshake::query && full_ ? "kept its buffer full"
                                                             : "took no bytes";
  std::snprintf(s, sizeof s, "the plotter %s for %g s", what, o_.timeout);
  why_ = s;
  return true;
}

bool Sender::pump(const std::string &data, std::size_t to, bool stopatinterrupt) {
  const int seen = interrupts;
  while (sent_ < to) {
    if (stopatinterrupt && interrupts != seen) return true;
    if (!stopatinterrupt && interrupts > seen) {
      why_ = "interrupted again";
      return false;
    }
    if (timedout()) return false;
    // A serial line is fed no faster than its rate (ten bits a byte with
    // 8N1), so what it holds unsent never runs ahead of the handshake.
    const double wait = tty_ ? nextwrite_ - now() : 0;
    std::size_t may = wait > 0 ? 0 : std::min(room(), to - sent_);
    if (o_.handshake == Handshake::query && may > 0 && (may = wholeescapes(data, may)) == 0) {
      // Too little room for the escape sequence that comes next: ask again
      // once the plotter has had time to draw.
      granted_ = 0;
      nextask_ = now() + REQUERYSECONDS;
    }
    const int tick = wait > 0 ? std::max(1, std::min(TICKMS, static_cast<int>(wait * 1000))) : TICKMS;
    pollfd p{fd_, static_cast<short>(POLLIN | (may > 0 ? POLLOUT : 0)), 0};
    if (poll(&p, 1, tick) < 0) continue;  // an interrupt: looked at above
    if (p.revents & POLLIN) readline();
    if ((p.revents & POLLOUT) && may > 0) {
      const ssize_t n = write(fd_, data.data() + sent_, may);
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
        nextwrite_ = std::max(nextwrite_, now()) + static_cast<double>(n) * BITSPERBYTE / static_cast<double>(o_.baud);
        if (o_.handshake == Handshake::query) granted_ -= std::min(granted_, static_cast<std::size_t>(n));
        lastprogress_ = now();
      }
    }
    if ((p.revents & (POLLERR | POLLHUP)) && !(p.revents & POLLIN)) {
      why_ = "the line was closed";
      return false;
    }
    progress(data.size(), false);
  }
  return true;
}

// Waits until the line has sent what it holds.
bool Sender::drain() {
  if (!tty_) return true;
  const double until = now() + o_.timeout;
  for (int queued = 1; ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0;) {
    if (now() > until) {
      why_ = "the line did not empty";
      return false;
    }
    usleep(TICKMS * 1000);
  }
  return true;
}

void Sender::progress(std::size_t total, bool last) {
  const double t = now();
  if (!bar_ || (!last && t - lastbar_ < PROGRESSSECONDS)) return;
  lastbar_ = t;
  const double elapsed = std::max(t - start_, 1e-3);
  const double rate = static_cast<double>(sent_) / elapsed;
  const int filled = total > 0 ? static_cast<int>(BARWIDTH * static_cast<double>(sent_) / static_cast<double>(total)) : BARWIDTH;
  const long left = rate > 0 ? static_cast<long>(static_cast<double>(total - sent_) / rate) : 0;
  std::fprintf(stderr, "\r[%.*s%*s] %s of %s, %.0f B/s, %ld:%02ld left ", filled,
               "##############################", BARWIDTH - filled, "", kilobytes(sent_).c_str(),
               kilobytes(total).c_str(), rate, left / 60, left % 60);
  if (last) std::fputc('\n', stderr);
}

}  // namespace

bool knownbaud(long baud) {
  return std::any_of(std::begin(bauds), std::end(bauds), [baud](const BaudRate &b) { return b.bits == baud; });
}

int sendplot(const std::string &path, const SendOptions &o) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int fd = open(o.port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    std::fprintf(stderr, "kaltoplot: %s: %s\n", o.port.c_str(), std::strerror(errno));
    return 1;
  }
  std::string error;
  if (isatty(fd) && !setline(fd, o, &error)) {
    std::fprintf(stderr, "kaltoplot: %s: %s\n", o.port.c_str(), error.c_str());
    close(fd);
    return 1;
  }
  struct sigaction sa {};
  sa.sa_handler = oninterrupt;
  sigemptyset(&sa.sa_mask);
  struct sigaction oldint, oldterm;
  sigaction(SIGINT, &sa, &oldint);
  sigaction(SIGTERM, &sa, &oldterm);

  Sender s(fd, o);
  int status = 0;
  if (!s.pump(data, data.size(), true)) {
    s.progress(data.size(), true);
    std::fprintf(stderr, "kaltoplot: %s: %s after %zu of %zu bytes\n", o.port.c_str(), s.why().c_str(), s.sent(),
                 data.size());
    status = 1;
  } else if (s.sent() < data.size()) {
    // Interrupted: the command under way is finished, then the pen lifted
    // and put away; the stream's own commands end with a line end.
    const std::size_t stop = s.sent();
    const std::size_t scan = std::min(data.size(), stop + MAXCOMMANDTAIL);
    std::size_t end = stop;
    if (stop > 0 && data[stop - 1] != '\n') {
      const std::size_t nl = data.find('\n', stop);
      end = nl != std::string::npos && nl < scan ? nl + 1 : stop;
    }
    std::string tail = data.substr(0, end) + (o.hpgl ? "PU;SP0;\r\n" : "J 0\r\n");
    const bool putaway = s.pump(tail, tail.size(), false) && s.drain();
    s.progress(data.size(), true);
    std::fprintf(stderr, "kaltoplot: %s: interrupted after %zu of %zu bytes; %s\n", o.port.c_str(), end,
                 data.size(), putaway ? "the pen was put away" : ("the pen was not put away: " + s.why()).c_str());
    status = 130;
  } else if (!s.drain()) {
    s.progress(data.size(), true);
    std::fprintf(stderr, "kaltoplot: %s: %s\n", o.port.c_str(), s.why().c_str());
    status = 1;
  } else {
    s.progress(data.size(), true);
  }
  sigaction(SIGINT, &oldint, nullptr);
  sigaction(SIGTERM, &oldterm, nullptr);
  close(fd);
  return status;
}

}  // namespace kaltoplot
