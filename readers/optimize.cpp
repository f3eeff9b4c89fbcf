#include "readers/optimize.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace kalto {
namespace {

// A 2-d tree over points, built once; points can be taken out, and a
// subtree whose points are all gone is never entered again.
class PointTree {
 public:
  explicit PointTree(const std::vector<PlotPoint> &pts, const std::vector<int> &ids)
      : pts_(pts), ids_(ids), alive_(ids.size()), gone_(ids.size(), 0), slot_(pts.size(), -1) {
    build(0, static_cast<int>(ids_.size()), 0);
    for (int i = 0; i < static_cast<int>(ids_.size()); i++) slot_[ids_[i]] = i;
  }

  // The nearest point still in the tree; -1 when none is.
  int nearest(PlotPoint q) const {
    int best = -1;
    double bestd = std::numeric_limits<double>::infinity();
    nearest(q, 0, static_cast<int>(ids_.size()), 0, best, bestd);
    return best;
  }

  // The k nearest points to point `id`, other than itself and `partner`,
  // nearest first.
  void neighbours(int id, int partner, int k, std::vector<int> &out) const {
    std::vector<std::pair<double, int>> heap;
    knearest(pts_[id], id, partner, k, 0, static_cast<int>(ids_.size()), 0, heap);
    std::sort(heap.begin(), heap.end());
    out.clear();
    for (const auto &h : heap) out.push_back(h.second);
  }

  void remove(int id) {
    int lo = 0, hi = static_cast<int>(ids_.size());
    const int s = slot_[id];
    if (s < 0 || gone_[s]) return;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      alive_[mid]--;
      if (s == mid) break;
      if (s < mid)
        hi = mid;
      else
        lo = mid + 1;
    }
    gone_[s] = 1;
  }

 private:
  static double axis(PlotPoint p, int depth) { return depth % 2 == 0 ? p.x : p.y; }

  void build(int lo, int hi, int depth) {
    if (lo >= hi) return;
    const int mid = (lo + hi) / 2;
    std::nth_element(ids_.begin() + lo, ids_.begin() + mid, ids_.begin() + hi,
                     [&](int a, int b) { return axis(pts_[a], depth) < axis(pts_[b], depth); });
    alive_[mid] = hi - lo;
    build(lo, mid, depth + 1);
    build(mid + 1, hi, depth + 1);
  }

  void nearest(PlotPoint q, int lo, int hi, int depth, int &best, double &bestd) const {
    if (lo >= hi) return;
    const int mid = (lo + hi) / 2;
    if (alive_[mid] == 0) return;
    const PlotPoint p = pts_[ids_[mid]];
    if (!gone_[mid]) {
      const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
      if (d < bestd) bestd = d, best = ids_[mid];
    }
    const double diff = axis(q, depth) - axis(p, depth);
    const bool left = diff < 0;
    nearest(q, left ? lo : mid + 1, left ? mid : hi, depth + 1, best, bestd);
    if (diff * diff < bestd) nearest(q, left ? mid + 1 : lo, left ? hi : mid, depth + 1, best, bestd);
  }

  void knearest(PlotPoint q, int self, int partner, int k, int lo, int hi, int depth,
                std::vector<std::pair<double, int>> &heap) const {
    if (lo >= hi) return;
    const int mid = (lo + hi) / 2;
    const int id = ids_[mid];
    const PlotPoint p = pts_[id];
    if (id != self && id != partner) {
      const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
      if (static_cast<int>(heap.size()) < k) {
        heap.push_back({d, id});
        std::push_heap(heap.begin(), heap.end());
      } else if (d < heap.front().first) {
        std::pop_heap(heap.begin(), heap.end());
        heap.back() = {d, id};
        std::push_heap(heap.begin(), heap.end());
      }
    }
    const double diff = axis(q, depth) - axis(p, depth);
    const bool left = diff < 0;
    knearest(q, self, partner, k, left ? lo : mid + 1, left ? mid : hi, depth + 1, heap);
    if (static_cast<int>(heap.size()) < k || diff * diff < heap.front().first)
      knearest(q, self, partner, k, left ? mid + 1 : lo, left ? hi : mid, depth + 1, heap);
  }

  const std::vector<PlotPoint> &pts_;
  std::vector<int> ids_;
  std::vector<int> alive_;  // points left in the subtree whose median sits here
  std::vector<char> gone_;
  std::vector<int> slot_;
};

// Candidates each end of a stroke is tried against in the 2-opt pass.
constexpr int NEIGHBOURS = 8;
// Work the 2-opt pass may do per stroke (candidate tests, and strokes and
// segments moved by reversals) before it stops, so its time is bounded:
// scattered strokes settle at about 600.
constexpr long WORKPERSTROKE = 1000;

// The cycle of the 2-opt pass as a list of segments, each an array of
// strokes with a flag that reads it backwards: a reversal splits at most two
// segments and turns over the whole ones between, so it costs about the
// square root of the cycle's length instead of the length of the run.
class SegmentCycle {
 public:
  explicit SegmentCycle(const std::vector<int> &units, std::vector<char> &flipped)
      : m_(static_cast<int>(units.size())), flipped_(flipped), seg_(m_), idx_(m_) {
    target_ = std::max(8, static_cast<int>(std::sqrt(static_cast<double>(m_))));
    build(units);
  }

  int next(int u) const {
    const Segment &s = segs_[seg_[u]];
    const int i = idx_[u], k = static_cast<int>(s.items.size());
    if (!s.rev ? i + 1 < k : i > 0) return s.items[s.rev ? i - 1 : i + 1];
    return first(order_[(s.rank + 1) % static_cast<int>(order_.size())]);
  }
  int prev(int u) const {
    const Segment &s = segs_[seg_[u]];
    const int i = idx_[u], k = static_cast<int>(s.items.size());
    if (!s.rev ? i > 0 : i + 1 < k) return s.items[s.rev ? i + 1 : i - 1];
    return last(order_[(s.rank - 1 + static_cast<int>(order_.size())) % static_cast<int>(order_.size())]);
  }
  // Whether u is drawn the other way, as the cycle runs forwards.
  bool flipped(int u) const { return (flipped_[u] != 0) != segs_[seg_[u]].rev; }

  // Reverses the path from b forwards to c; returns the work it took.
  long reverse(int b, int c) {
    long work = split(b, false) + split(c, true);
    const int n = static_cast<int>(order_.size());
    int r1 = segs_[seg_[b]].rank, r2 = segs_[seg_[c]].rank;
    int len = (r2 - r1 + n) % n + 1;
    if (2 * len > n) {
      // The rest of the cycle instead: the same cycle, read the other way.
      const int a = (r2 + 1) % n, z = (r1 - 1 + n) % n;
      r1 = a, r2 = z, len = n - len;
    }
    for (int i = 0; i < len / 2; i++) std::swap(order_[(r1 + i) % n], order_[(r2 - i + n) % n]);
    for (int i = 0; i < len; i++) {
      const int s = order_[(r1 + i) % n];
      segs_[s].rev = !segs_[s].rev;
      segs_[s].rank = (r1 + i) % n;
    }
    work += len;
    if (n > 3 * (m_ / target_ + 1)) {
      build(sequence());
      work += m_;
    }
    return work;
  }

  std::vector<int> sequence() const {
    std::vector<int> out;
    out.reserve(m_);
    for (int s : order_) {
      const Segment &g = segs_[s];
      for (int i = 0; i < static_cast<int>(g.items.size()); i++) out.push_back(g.items[g.rev ? g.items.size() - 1 - i : i]);
    }
    return out;
  }

 private:
  struct Segment {
    std::vector<int> items;
    bool rev = false;
    int rank = 0;
  };

  int first(int s) const { return segs_[s].rev ? segs_[s].items.back() : segs_[s].items.front(); }
  int last(int s) const { return segs_[s].rev ? segs_[s].items.front() : segs_[s].items.back(); }

  // Segments of `target_` strokes, none read backwards: the flags they had
  // go into the strokes' own.
  void build(const std::vector<int> &units) {
    std::vector<char> was(m_);
    for (int u : units) was[u] = segs_.empty() ? flipped_[u] : flipped(u);
    segs_.clear();
    order_.clear();
    for (int i = 0; i < m_; i += target_) {
      Segment g;
      g.items.assign(units.begin() + i, units.begin() + std::min(m_, i + target_));
      g.rank = static_cast<int>(order_.size());
      order_.push_back(static_cast<int>(segs_.size()));
      segs_.push_back(std::move(g));
    }
    for (int s = 0; s < static_cast<int>(segs_.size()); s++)
      for (int i = 0; i < static_cast<int>(segs_[s].items.size()); i++) {
        const int u = segs_[s].items[i];
        seg_[u] = s, idx_[u] = i, flipped_[u] = was[u];
      }
  }

  // Makes u the first stroke of its segment (or, `after`, the last): the
  // rest goes to a new segment next to it. Returns the strokes moved.
  long split(int u, bool after) {
    const int s = seg_[u];
    Segment &g = segs_[s];
    const int k = static_cast<int>(g.items.size());
    const int at = (g.rev ? k - 1 - idx_[u] : idx_[u]) + (after ? 1 : 0);  // forward position
    if (at == 0 || at == k) return 0;
    Segment t;
    t.rev = g.rev;
    if (!g.rev) {
      t.items.assign(g.items.begin() + at, g.items.end());
      g.items.resize(at);
    } else {
      t.items.assign(g.items.begin(), g.items.begin() + (k - at));
      g.items.erase(g.items.begin(), g.items.begin() + (k - at));
      for (int i = 0; i < static_cast<int>(g.items.size()); i++) idx_[g.items[i]] = i;
    }
    const int ts = static_cast<int>(segs_.size());
    for (int i = 0; i < static_cast<int>(t.items.size()); i++) seg_[t.items[i]] = ts, idx_[t.items[i]] = i;
    const int rank = g.rank + 1;
    segs_.push_back(std::move(t));
    order_.insert(order_.begin() + rank, ts);
    for (int r = rank; r < static_cast<int>(order_.size()); r++) segs_[order_[r]].rank = r;
    return k + static_cast<long>(order_.size());
  }

  int m_, target_;
  std::vector<char> &flipped_;
  std::vector<int> seg_, idx_;
  std::vector<Segment> segs_;
  std::vector<int> order_;  // segments in cycle order
};

// 2-opt over the order as a cycle of strokes: H (the home position) first,
// Z (at no distance from anything) last, then H again, the link Z-H never
// broken. Between consecutive strokes the pen travels from the first one's
// exit to the second one's entry; reversing a run of the cycle draws each of
// its strokes the other way, which leaves the travel inside the run as it
// was, so a move's gain is in its two new links alone. A stroke that cannot
// be reversed stands at its start in this pass (a filled area is entered and
// left there; a label is misjudged by its length, which the caller checks).
// Reversals move the shorter side of the cycle; candidates come from the
// nearest neighbours of each stroke end.
class TwoOpt {
 public:
  TwoOpt(const std::vector<StrokeEnds> &strokes, const std::vector<StrokeStep> &order, PlotPoint from)
      : n_(static_cast<int>(strokes.size())), home_(n_), zero_(n_ + 1), m_(n_ + 2) {
    pts_.resize(2 * static_cast<std::size_t>(m_));
    reversible_.assign(m_, 0);
    flipped_.assign(m_, 0);
    for (int i = 0; i < n_; i++) {
      reversible_[i] = strokes[i].reversible;
      pts_[2 * i] = strokes[i].start;
      pts_[2 * i + 1] = strokes[i].reversible ? strokes[i].end : strokes[i].start;
    }
    pts_[2 * home_] = pts_[2 * home_ + 1] = pts_[2 * zero_] = pts_[2 * zero_ + 1] = from;
    tour_.push_back(home_);
    for (const StrokeStep &s : order) {
      tour_.push_back(static_cast<int>(s.stroke));
      flipped_[s.stroke] = s.reversed && strokes[s.stroke].reversible;
    }
    tour_.push_back(zero_);
    cycle_ = std::make_unique<SegmentCycle>(tour_, flipped_);
  }

  void improve() {
    std::vector<int> ids;
    for (int e = 0; e < 2 * n_; e++)
      if (reversible_[e / 2] || e % 2 == 0) ids.push_back(e);
    ids.push_back(2 * home_);
    PointTree tree(pts_, ids);
    neigh_.assign(pts_.size() * NEIGHBOURS, -1);
    std::vector<int> list;
    for (int e : ids) {
      tree.neighbours(e, e ^ 1, NEIGHBOURS, list);
      std::copy(list.begin(), list.end(), neigh_.begin() + static_cast<long>(e) * NEIGHBOURS);
    }
    long budget = WORKPERSTROKE * m_;
    std::vector<char> queued(m_, 0);
    std::deque<int> queue;
    for (int i = 1; i + 1 < m_; i++) queue.push_back(tour_[i]), queued[tour_[i]] = 1;
    tour_.clear();
    while (!queue.empty() && budget > 0) {
      const int u = queue.front();
      queue.pop_front();
      queued[u] = 0;
      if (tryimprove(u, budget))
        for (int x : touched_)
          if (x < n_ && !queued[x]) queued[x] = 1, queue.push_back(x);
    }
  }

  // Read from H away from Z: a stroke read backwards is drawn the other way.
  std::vector<StrokeStep> order() const {
    std::vector<StrokeStep> out;
    const bool backwards = cycle_->next(home_) == zero_;
    for (int u = step(home_, backwards); u != zero_; u = step(u, backwards))
      out.push_back({static_cast<std::size_t>(u), reversible_[u] && (cycle_->flipped(u) != backwards)});
    return out;
  }

 private:
  int step(int u, bool backwards) const { return backwards ? cycle_->prev(u) : cycle_->next(u); }
  // A stroke's ends as the cycle runs forwards.
  PlotPoint head(int u) const { return pts_[2 * u + (cycle_->flipped(u) ? 1 : 0)]; }
  PlotPoint tail(int u) const { return pts_[2 * u + (cycle_->flipped(u) ? 0 : 1)]; }
  double link(PlotPoint a, PlotPoint b, int ua, int ub) const {
    return ua == zero_ || ub == zero_ ? 0 : plotdistance(a, b);
  }

  // Forwards: a b .. c d becomes a c' .. b' d (primes reversed): the new
  // links are tail(a)-tail(c) and head(b)-head(d). Backwards the same with
  // the cycle read the other way.
  bool tryimprove(int a, long &budget) {
    for (int dir = 1; dir >= -1; dir -= 2) {
      const int b = dir > 0 ? cycle_->next(a) : cycle_->prev(a);
      if ((a == home_ && b == zero_) || (a == zero_ && b == home_)) continue;
      const PlotPoint ea = dir > 0 ? tail(a) : head(a), eb = dir > 0 ? head(b) : tail(b);
      const double dab = link(ea, eb, a, b);
      for (int k = 0; k < NEIGHBOURS; k++) {
        budget--;
        const int fa = cycle_->flipped(a) ? 1 : 0;
        const int q = neigh_[static_cast<std::size_t>(dir > 0 ? 2 * a + 1 - fa : 2 * a + fa) * NEIGHBOURS + k];
        if (q < 0) break;
        const int c = q / 2;
        if (c == a || c == b) continue;
        // The end of c that the new link meets: its tail going forwards.
        const PlotPoint ec = dir > 0 ? tail(c) : head(c);
        if (pts_[q] != ec) continue;
        const double dac = plotdistance(ea, ec);
        if (dac >= dab) break;
        const int d = dir > 0 ? cycle_->next(c) : cycle_->prev(c);
        if (d == a || (c == home_ && d == zero_) || (c == zero_ && d == home_)) continue;
        const PlotPoint ed = dir > 0 ? head(d) : tail(d);
        const double gain = dab + link(ec, ed, c, d) - dac - link(eb, ed, b, d);
        if (gain > 1e-9 * (dab + 1)) {
          budget -= dir > 0 ? cycle_->reverse(b, c) : cycle_->reverse(c, b);
          touched_[0] = a, touched_[1] = b, touched_[2] = c, touched_[3] = d;
          return true;
        }
      }
    }
    return false;
  }

  int n_, home_, zero_, m_;
  std::vector<PlotPoint> pts_;  // start and end of every stroke, of H and of Z
  std::vector<char> reversible_, flipped_;
  std::vector<int> tour_;
  std::unique_ptr<SegmentCycle> cycle_;
  std::vector<int> neigh_;
  int touched_[4] = {};
};

PlotPoint leaves(const StrokeEnds &s, bool reversed) {
  if (!s.reversible) return s.end;
  return reversed ? s.start : s.end;
}

}  // namespace

std::vector<StrokeStep> greedyorder(const std::vector<StrokeEnds> &strokes, PlotPoint from) {
  std::vector<PlotPoint> ends(2 * strokes.size());
  std::vector<int> ids;
  for (std::size_t i = 0; i < strokes.size(); i++) {
    ends[2 * i] = strokes[i].start;
    ends[2 * i + 1] = strokes[i].end;
    ids.push_back(static_cast<int>(2 * i));
    if (strokes[i].reversible) ids.push_back(static_cast<int>(2 * i + 1));
  }
  PointTree tree(ends, ids);
  std::vector<StrokeStep> order;
  order.reserve(strokes.size());
  PlotPoint at = from;
  for (std::size_t k = 0; k < strokes.size(); k++) {
    const int id = tree.nearest(at);
    const std::size_t i = static_cast<std::size_t>(id) / 2;
    const bool reversed = (id & 1) != 0;
    tree.remove(static_cast<int>(2 * i));
    tree.remove(static_cast<int>(2 * i + 1));
    order.push_back({i, reversed});
    at = leaves(strokes[i], reversed);
  }
  return order;
}

double travel(const std::vector<StrokeEnds> &strokes, const std::vector<StrokeStep> &order, PlotPoint from) {
  double sum = 0;
  PlotPoint at = from;
  for (const StrokeStep &s : order) {
    const StrokeEnds &e = strokes[s.stroke];
    const bool reversed = s.reversed && e.reversible;
    sum += plotdistance(at, reversed ? e.end : e.start);
    at = leaves(e, reversed);
  }
  return sum;
}

std::vector<StrokeStep> orderstrokes(const std::vector<StrokeEnds> &strokes, PlotPoint from) {
  std::vector<StrokeStep> greedy = greedyorder(strokes, from);
  if (strokes.size() < 3) return greedy;
  TwoOpt opt(strokes, greedy, from);
  opt.improve();
  std::vector<StrokeStep> better = opt.order();
  // Labels are points to the 2-opt pass, which can misjudge their far ends.
  return travel(strokes, better, from) <= travel(strokes, greedy, from) ? better : greedy;
}

std::vector<StrokeCollector::Item> &StrokeCollector::group() {
  if (group_ < 0) {
    group_ = 0;
    while (group_ < static_cast<int>(groups_.size()) && groups_[group_].pen != pen_) group_++;
    if (group_ == static_cast<int>(groups_.size())) groups_.push_back({pen_, {}});
  }
  return groups_[group_].items;
}

void StrokeCollector::move(PlotPoint p) {
  at_ = p;
  open_ = false;
}

void StrokeCollector::draw(PlotPoint p) {
  std::vector<Item> &items = group();
  if (!open_) {
    items.push_back({Kind::line, points_.size(), 1});
    points_.push_back(at_);
    open_ = true;
  }
  points_.push_back(p);
  items.back().count++;
  at_ = p;
}

void StrokeCollector::polygon(const PlotPolygon &p) {
  open_ = false;
  group().push_back({Kind::area, areas_.size(), 0});
  areas_.push_back(p);
}

void StrokeCollector::label(const PlotLabel &l) {
  open_ = false;
  group().push_back({Kind::text, labels_.size(), 0});
  labels_.push_back(l);
  at_ = l.end;
}

StrokeEnds StrokeCollector::ends(const Item &item) const {
  switch (item.kind) {
    case Kind::line: return {points_[item.first], points_[item.first + item.count - 1], true};
    case Kind::area: return {areas_[item.first].points[0], areas_[item.first].points[0], false};
    default: return {labels_[item.first].at, labels_[item.first].end, false};
  }
}

void StrokeCollector::optimise() {
  PlotPoint at{0, 0};
  for (PenGroup &g : groups_) {
    std::vector<StrokeEnds> strokes;
    strokes.reserve(g.items.size());
    for (const Item &item : g.items) strokes.push_back(ends(item));
    const std::vector<StrokeStep> order = orderstrokes(strokes, at);
    std::vector<Item> items;
    items.reserve(g.items.size());
    for (const StrokeStep &s : order) {
      items.push_back(g.items[s.stroke]);
      items.back().reversed = s.reversed && strokes[s.stroke].reversible;
      at = leaves(strokes[s.stroke], items.back().reversed);
    }
    g.items = std::move(items);
  }
}

void StrokeCollector::replay(PlotSink &out) const {
  for (const PenColor &c : colors_) out.pencolor(c.pen, c.r, c.g, c.b);
  bool known = false;  // where the last line ended is where `at` says
  PlotPoint at{0, 0};
  for (const PenGroup &g : groups_) {
    out.pen(g.pen);
    known = false;
    for (const Item &item : g.items) {
      switch (item.kind) {
        case Kind::line: {
          const std::size_t last = item.first + item.count - 1;
          const PlotPoint start = points_[item.reversed ? last : item.first];
          // A line that starts where the last one ended goes on without a lift.
          if (!known || start != at) out.move(start);
          for (std::size_t k = 1; k < item.count; k++) out.draw(points_[item.reversed ? last - k : item.first + k]);
          at = points_[item.reversed ? item.first : last];
          known = true;
          break;
        }
        case Kind::area:
          out.move(areas_[item.first].points[0]);
          out.polygon(areas_[item.first]);
          known = false;
          break;
        case Kind::text:
          out.move(labels_[item.first].at);
          out.label(labels_[item.first]);
          known = false;
          break;
      }
    }
  }
}

}  // namespace kalto
