#include "readers/optimize.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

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
// Work the 2-opt pass may do per stroke end (candidate tests and elements
// moved by reversals) before it stops, so its time is bounded.
constexpr long WORKPERNODE = 400;

// The order as a cycle of stroke ends: stroke i has ends 2i and 2i + 1,
// always next to each other; the home node H and a node Z that is at no
// distance from anything close the path into a cycle. 2-opt never breaks a
// stroke or the link H-Z, so reading the cycle from H away from Z gives the
// order back, with every stroke whose ends come reversed drawn backwards.
class TwoOpt {
 public:
  TwoOpt(const std::vector<StrokeEnds> &strokes, const std::vector<StrokeStep> &order, PlotPoint from)
      : n_(static_cast<int>(strokes.size())), home_(2 * n_), zero_(2 * n_ + 1) {
    pts_.resize(2 * n_ + 2);
    reversible_.resize(n_);
    for (int i = 0; i < n_; i++) {
      reversible_[i] = strokes[i].reversible;
      // An end that cannot be entered stands where the stroke starts.
      pts_[2 * i] = strokes[i].start;
      pts_[2 * i + 1] = strokes[i].reversible ? strokes[i].end : strokes[i].start;
    }
    pts_[home_] = pts_[zero_] = from;
    tour_.push_back(home_);
    for (const StrokeStep &s : order) {
      const int a = 2 * static_cast<int>(s.stroke);
      tour_.push_back(s.reversed ? a + 1 : a);
      tour_.push_back(s.reversed ? a : a + 1);
    }
    tour_.push_back(zero_);
    m_ = static_cast<int>(tour_.size());
    pos_.resize(m_);
    for (int i = 0; i < m_; i++) pos_[tour_[i]] = i;
  }

  void improve() {
    std::vector<int> ids;
    for (int i = 0; i <= home_; i++) ids.push_back(i);
    PointTree tree(pts_, ids);
    neigh_.assign(static_cast<std::size_t>(home_ + 1) * NEIGHBOURS, -1);
    std::vector<int> list;
    for (int x = 0; x <= home_; x++) {
      tree.neighbours(x, x == home_ ? -1 : (x ^ 1), NEIGHBOURS, list);
      std::copy(list.begin(), list.end(), neigh_.begin() + static_cast<long>(x) * NEIGHBOURS);
    }
    long budget = WORKPERNODE * m_;
    std::vector<char> queued(m_, 1);
    std::deque<int> queue;
    for (int i = 0; i < m_; i++)
      if (tour_[i] != zero_) queue.push_back(tour_[i]);
    while (!queue.empty() && budget > 0) {
      const int a = queue.front();
      queue.pop_front();
      queued[a] = 0;
      if (tryimprove(a, budget)) {
        // The ends of the changed links are looked at again.
        for (int x : touched_)
          if (x != zero_ && !queued[x]) queued[x] = 1, queue.push_back(x);
      }
    }
  }

  std::vector<StrokeStep> order() const {
    std::vector<StrokeStep> out;
    const int step = next(home_) == zero_ ? -1 : 1;
    for (int p = (pos_[home_] + step + m_) % m_; tour_[p] != zero_; p = (p + 2 * step + m_) % m_) {
      const int node = tour_[p];
      out.push_back({static_cast<std::size_t>(node / 2), (node & 1) != 0 && reversible_[node / 2]});
    }
    return out;
  }

 private:
  double dist(int a, int b) const {
    if (a == zero_ || b == zero_) return 0;
    return std::hypot(pts_[a].x - pts_[b].x, pts_[a].y - pts_[b].y);
  }
  bool fixed(int a, int b) const {
    if (a < home_ && b < home_) return (a ^ 1) == b;
    return (a == home_ && b == zero_) || (a == zero_ && b == home_);
  }
  int next(int x) const { return tour_[(pos_[x] + 1) % m_]; }
  int prev(int x) const { return tour_[(pos_[x] - 1 + m_) % m_]; }

  bool tryimprove(int a, long &budget) {
    for (int dir = 0; dir < 2; dir++) {
      const int b = dir == 0 ? next(a) : prev(a);
      if (fixed(a, b)) continue;
      const double dab = dist(a, b);
      for (int k = 0; k < NEIGHBOURS; k++) {
        budget--;
        const int c = neigh_[static_cast<std::size_t>(a) * NEIGHBOURS + k];
        if (c < 0) break;
        const double dac = dist(a, c);
        if (dac >= dab) break;
        const int d = dir == 0 ? next(c) : prev(c);
        if (c == b || d == a || fixed(c, d)) continue;
        const double gain = dab + dist(c, d) - dac - dist(b, d);
        if (gain > 1e-9 * (dab + 1)) {
          // Forwards a b .. c d becomes a c .. b d; backwards d c .. b a
          // becomes d b .. c a.
          if (dir == 0)
            budget -= reverse(pos_[b], pos_[c]);
          else
            budget -= reverse(pos_[c], pos_[b]);
          touched_[0] = a, touched_[1] = b, touched_[2] = c, touched_[3] = d;
          return true;
        }
      }
    }
    return false;
  }

  // Reverses the run from position i forwards to position j, or the rest of
  // the cycle when that is shorter: the same cycle either way. Returns the
  // number of elements moved.
  int reverse(int i, int j) {
    int len = (j - i + m_) % m_ + 1;
    if (2 * len > m_) {
      const int ni = (j + 1) % m_, nj = (i - 1 + m_) % m_;
      i = ni, j = nj;
      len = m_ - len;
    }
    for (int s = 0; s < len / 2; s++) {
      const int a = tour_[i], b = tour_[j];
      tour_[i] = b, pos_[b] = i;
      tour_[j] = a, pos_[a] = j;
      i = (i + 1) % m_;
      j = (j - 1 + m_) % m_;
    }
    return len;
  }

  int n_, home_, zero_, m_ = 0;
  std::vector<PlotPoint> pts_;
  std::vector<char> reversible_;
  std::vector<int> tour_, pos_;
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
  for (PenGroup &g : groups_)
    if (g.pen == pen_) return g.items;
  groups_.push_back({pen_, {}});
  return groups_.back().items;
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
