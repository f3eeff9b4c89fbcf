// Building the occluder index.
#include "hidden/grid.h"

namespace kalto {
namespace {

// The level of a box `extent` wide: the finest whose cells are at least half
// as large, so that it spans at most three cells each way.
int levelfor(double extent, double side, int finest) {
  if (!(extent > 0.0)) return finest;
  const int l = static_cast<int>(std::floor(std::log2(side / extent))) + 1;
  return std::clamp(l, 0, finest);
}

}  // namespace

void OccluderGrid::build(const Scene &s) {
  release();
  const SceneArray<Occluder> &occ = s.occluders;
  if (occ.empty()) return;
  double minx = occ[0].minx, miny = occ[0].miny, maxx = occ[0].maxx, maxy = occ[0].maxy;
  for (const Occluder &o : occ) {
    minx = std::min(minx, o.minx);
    miny = std::min(miny, o.miny);
    maxx = std::max(maxx, o.maxx);
    maxy = std::max(maxy, o.maxy);
  }
  side_ = std::max({maxx - minx, maxy - miny, 1.0});
  ox_ = minx;
  oy_ = miny;
  pad_ = side_ * 1e-9;
  // About as many cells on the finest level as there are occluders.
  levels_ = 0;
  while (levels_ < MAXGRIDLEVEL && (std::size_t{1} << (2 * levels_)) < occ.size()) levels_++;

  start_.assign(levelbase(levels_ + 1) + 1, 0u);
  const auto cells = [&](const Occluder &o, auto each) {
    const int l = levelfor(std::max(o.maxx - o.minx, o.maxy - o.miny), side_, levels_);
    const double cell = cellsize(l);
    const int r0 = cellof(o.miny, oy_, cell, l), r1 = cellof(o.maxy, oy_, cell, l);
    const int c0 = cellof(o.minx, ox_, cell, l), c1 = cellof(o.maxx, ox_, cell, l);
    for (int r = r0; r <= r1; r++)
      for (int c = c0; c <= c1; c++) each(l, cellindex(l, r, c));
  };
  for (const Occluder &o : occ)
    cells(o, [&](int l, uint32_t k) {
      start_[k + 1]++;
      levelcount_[l]++;
    });
  for (std::size_t k = 1; k < start_.size(); k++) start_[k] += start_[k - 1];
  entries_.resize(start_.back());
  SceneArray<uint32_t> fill(start_.begin(), start_.end() - 1);
  for (uint32_t i = 0; i < occ.size(); i++) cells(occ[i], [&](int, uint32_t k) { entries_[fill[k]++] = i; });
  stamps_.assign(occ.size(), 0u);
  stamp_ = 0;
}

void OccluderGrid::release() {
  kalto::release(start_);
  kalto::release(entries_);
  kalto::release(stamps_);
  std::fill(std::begin(levelcount_), std::end(levelcount_), 0u);
  levels_ = 0;
}

}  // namespace kalto
