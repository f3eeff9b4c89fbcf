// The sink's decimal formatting, which every plotter coordinate goes through.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "drivers/sink/sink.h"

namespace {

TEST(FormatInt, WritesPlainDecimalWithAMinusSign) {
  for (int v : {0, 7, 10, 99, 100, 999, 1000, 9999, 10000, 32767, -1, -10, -32768, 99999, 100000, 123456789,
                INT_MAX, INT_MIN}) {
    char buf[kalto::INTCHARS + 1];
    char *end = kalto::formatint(buf, v);
    ASSERT_LE(end - buf, static_cast<long>(kalto::INTCHARS));
    EXPECT_EQ(std::string(buf, end), std::to_string(v));
  }
}

}  // namespace
