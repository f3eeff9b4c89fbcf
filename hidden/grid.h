// The spatial index over the occluders' boxes in the picture: a stack of
// grids, each twice as fine as the one above it. An occluder lives on the
// finest level whose cells are at least half as large as its box, so it
// touches at most nine cells there, and the index holds at most nine entries
// for each occluder however large the scene: memory stays linear. A query walks each
// level's cells along a segment (or across a box) and reports every occluder
// whose box it may meet, once.
#ifndef KALTO_HIDDEN_GRID_H
#define KALTO_HIDDEN_GRID_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hidden/scene.h"

namespace kalto {

// Finest level: 4^12 cells at most, for scenes of more than 4 million occluders.
constexpr int MAXGRIDLEVEL = 12;

class OccluderGrid {
 public:
  // Indexes s.occluders; the scene must not change until release.
  void build(const Scene &s);
  void release();

  // Calls visit(i) for each occluder i whose box the segment's cells touch.
  template <typename Visit>
  void alongsegment(double x0, double y0, double x1, double y1, Visit visit) {
    if (entries_.empty()) return;
    nextstamp();
    const double minx = std::min(x0, x1), maxx = std::max(x0, x1);
    const double miny = std::min(y0, y1), maxy = std::max(y0, y1);
    const double dx = x1 - x0, dy = y1 - y0;
    for (int l = 0; l <= levels_; l++) {
      if (levelcount_[l] == 0) continue;
      const double cell = cellsize(l);
      const int r0 = cellof(miny - pad_, oy_, cell, l), r1 = cellof(maxy + pad_, oy_, cell, l);
      for (int r = r0; r <= r1; r++) {
        // The segment's x extent within this row of cells.
        double xa = minx, xb = maxx;
        if (dy != 0.0) {
          const double ylo = std::max(miny, oy_ + r * cell - pad_), yhi = std::min(maxy, oy_ + (r + 1) * cell + pad_);
          const double xlo = x0 + (ylo - y0) * dx / dy, xhi = x0 + (yhi - y0) * dx / dy;
          xa = std::max(minx, std::min(xlo, xhi));
          xb = std::min(maxx, std::max(xlo, xhi));
        }
        const int c0 = cellof(xa - pad_, ox_, cell, l), c1 = cellof(xb + pad_, ox_, cell, l);
        for (int c = c0; c <= c1; c++) visitcell(l, r, c, visit);
      }
    }
  }

  // Calls visit(i) for each occluder i whose box the box's cells touch.
  template <typename Visit>
  void inbox(double minx, double miny, double maxx, double maxy, Visit visit) {
    if (entries_.empty()) return;
    nextstamp();
    for (int l = 0; l <= levels_; l++) {
      if (levelcount_[l] == 0) continue;
      const double cell = cellsize(l);
      const int r0 = cellof(miny - pad_, oy_, cell, l), r1 = cellof(maxy + pad_, oy_, cell, l);
      const int c0 = cellof(minx - pad_, ox_, cell, l), c1 = cellof(maxx + pad_, ox_, cell, l);
      for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) visitcell(l, r, c, visit);
    }
  }

 private:
  double cellsize(int l) const { return side_ / static_cast<double>(1u << l); }
  static int cellof(double v, double origin, double cell, int l) {
    const double k = std::floor((v - origin) / cell);
    const int last = (1 << l) - 1;
    return !(k > 0.0) ? 0 : k >= last ? last : static_cast<int>(k);
  }
  static uint32_t levelbase(int l) { return ((1u << (2 * l)) - 1) / 3; }  // cells of the levels above
  uint32_t cellindex(int l, int r, int c) const { return levelbase(l) + (static_cast<uint32_t>(r) << l) + c; }

  template <typename Visit>
  void visitcell(int l, int r, int c, Visit &visit) {
    const uint32_t k = cellindex(l, r, c);
    for (uint32_t e = start_[k]; e < start_[k + 1]; e++) {
      const uint32_t i = entries_[e];
      if (stamps_[i] == stamp_) continue;
      stamps_[i] = stamp_;
      visit(i);
    }
  }

  void nextstamp() {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0u);
      stamp_ = 1;
    }
  }

  int levels_ = 0;
  double ox_ = 0, oy_ = 0, side_ = 1, pad_ = 0;
  uint32_t levelcount_[MAXGRIDLEVEL + 1] = {};
  SceneArray<uint32_t> start_;    // per cell, into entries_; one more at the end
  SceneArray<uint32_t> entries_;  // occluder numbers, cell by cell
  SceneArray<uint32_t> stamps_;   // per occluder: the query that last reported it
  uint32_t stamp_ = 0;
};

}  // namespace kalto

#endif
