// A long random sequence of what a program draws, through the public calls
// only: lines (some reaching far outside the view), outlined and filled
// polygons, hardware and Hershey text, clears, and colour changes, including
// changes to the colour map. The same seed draws the same sequence on any
// device and in any process, so two displays can be compared.
#ifndef KALTO_TESTS_SUPPORT_SCENE_H
#define KALTO_TESTS_SUPPORT_SCENE_H

#include <cstdint>

namespace kaltotest {

class Scene {
 public:
  explicit Scene(uint32_t seed);
  // Draws the next primitive on the started device; says what it drew.
  const char *next();

 private:
  double coordinate(double reach);  // -reach .. reach
  int below(int n);                 // 0 .. n - 1
  uint32_t state_;
  bool hardwarefont_ = false;
};

}  // namespace kaltotest

#endif
