// Reading a plot file held in a string, with every event the reader hands
// on written down as a line of text.
#ifndef KALTO_TESTS_READERS_RECORDING_H
#define KALTO_TESTS_READERS_RECORDING_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/plotevents.h"
#include "readers/plotlexer.h"

namespace kaltotest {

// "pen 2", "color 1 255 0 0", "move 10 20", "draw 10 20", "area 3 0,0 10,0
// 10,10" (rings after '|', then "hatch ANGLE SPACING" when hatched), "label
// 'text' 10 20 large", "page"; numbers rounded to three decimals.
class RecordingSink : public kalto::PlotSink {
 public:
  void pen(int n) override;
  void pencolor(int n, int r, int g, int b) override;
  void move(kalto::PlotPoint p) override;
  void draw(kalto::PlotPoint p) override;
  void polygon(const kalto::PlotPolygon &p) override;
  void label(const kalto::PlotLabel &l) override;
  void page() override { events.push_back("page"); }

  std::vector<std::string> events;
};

struct Reading {
  std::vector<std::string> events;
  kalto::PlotCounts counts;
  std::string format;
  unsigned long long errorbyte = 0;  // 0: read to the end
  std::string error;
};

// The bytes as a file, read by the format they are told apart as.
Reading readplot(const std::string &bytes);

std::string number(double v);

// A file and the events it must give, read as `format` without a fault.
// ReaderEvents (recording.cpp) checks each case of a table instantiated
// with it.
struct EventCase {
  const char *name;
  std::string file;
  std::vector<std::string> events;
};
std::ostream &operator<<(std::ostream &os, const EventCase &c);
std::string eventcasename(const ::testing::TestParamInfo<EventCase> &info);
class ReaderEvents : public ::testing::TestWithParam<EventCase> {};

}  // namespace kaltotest

#endif
