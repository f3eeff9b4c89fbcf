// Sending a plotter stream to a serial line or a USB printer device without
// overrunning the plotter's buffer.
#ifndef KALTO_TOOLS_KALTOPLOT_SEND_H
#define KALTO_TOOLS_KALTOPLOT_SEND_H

#include <string>

namespace kaltoplot {

enum class Handshake { xonxoff, rtscts, query, none };

struct SendOptions {
  std::string port;
  long baud = 9600;
  Handshake handshake = Handshake::xonxoff;
  double timeout = 30;  // seconds without progress before giving up
  bool hpgl = true;     // else DXY: what puts the pen away differs
};

// Whether the line can be set to `baud` bits per second.
bool knownbaud(long baud);

// Sends the file at `path` to the port. Returns the program's status: 0 when
// every byte went out, 1 when the port cannot be used or the plotter stops
// answering, 130 after an interrupt (the pen put away where the line still
// takes bytes). Messages go to standard error, with a progress bar when it
// is a terminal.
int sendplot(const std::string &path, const SendOptions &options);

}  // namespace kaltoplot

#endif
