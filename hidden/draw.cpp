// The end of a scene: every segment is cut by the occluders in front of it
// and its visible pieces are drawn with clipline, in the order the segments
// were given, with the colour and viewport each was given in.
#include "hidden/draw.h"

#include <cmath>

#include "hidden/geometry.h"
#include "lines/clip.h"

namespace kalto {
namespace {

bool drawing = false;
OccluderGrid grid;
CutScratch work;
SceneArray<Interval> hiddenstretches, visible;

// Shorter segments are tested as the single point they show as.
constexpr double POINTLENGTH = 1e-9;

ClipPoint along(const SceneSegment &s, double u) {
  const float *a = s.p0, *b = s.p1;
  return ClipPoint{a[0] + u * (static_cast<double>(b[0]) - a[0]), a[1] + u * (static_cast<double>(b[1]) - a[1]),
                   a[2] + u * (static_cast<double>(b[2]) - a[2]), a[3] + u * (static_cast<double>(b[3]) - a[3])};
}

// The state the scene's drawing changes and puts back.
struct Saved {
  int16_t cpvx, cpvy;
  uint8_t cpdevvalid;
  Mapping mapping;
  int16_t color;
};

void setmapping(const Mapping &m) {
  devstate.vcx = m.vcx;
  devstate.vcy = m.vcy;
  devstate.vsx = m.vsx;
  devstate.vsy = m.vsy;
}

// The end of a visible piece, t of the way along the picture of the segment's
// part u0..u1 in the view. A piece that reaches the part's end is given the
// segment's own end, so that clipline cuts it exactly where the ordinary
// path would.
void pieceend(Vector out, const SceneSegment &s, double t, double u0, double u1, double w0, double w1,
              bool start) {
  if (t == (start ? 0.0 : 1.0)) {
    copyvector(out, start ? s.p0 : s.p1);
    return;
  }
  // Along the picture the fraction t of the way is not the fraction of the
  // way in clip coordinates: the perspective division weighs it by w.
  const double f = t * w0 / ((1.0 - t) * w1 + t * w0);
  tovector(out, along(s, u0 + f * (u1 - u0)));
}

void drawsegment(const SceneSegment &s, const Mapping &map) {
  double u0, u1;
  if (!viewrange(s.p0, s.p1, &u0, &u1)) return;
  const ClipPoint a = along(s, u0), b = along(s, u1);
  if (!(a.w > 0.0) || !(b.w > 0.0)) return;  // the volume's apex: no place in the picture
  const ScreenPoint sa = toscreen(a.x, a.y, a.z, a.w, map), sb = toscreen(b.x, b.y, b.z, b.w, map);
  const double len = std::hypot(sb.x - sa.x, sb.y - sa.y);
  const SceneArray<Occluder> &occ = scene.occluders;
  const FlatPoint *outlines = scene.outlines.data();
  hiddenstretches.clear();
  visible.clear();
  if (len > POINTLENGTH) {
    grid.alongsegment(sa.x, sa.y, sb.x, sb.y, [&](uint32_t i) {
      hiddenparts(occ[i], outlines + occ[i].first, sa, sb, len, work, hiddenstretches);
    });
    visiblepieces(hiddenstretches, len, visible);
  } else {
    bool hidden = false;
    grid.alongsegment(sa.x, sa.y, sa.x, sa.y,
                      [&](uint32_t i) { hidden = hidden || hidespoint(occ[i], outlines + occ[i].first, sa); });
    if (!hidden) visible.push_back(Interval{0.0, 1.0});
  }
  for (const Interval &piece : visible) {
    Vector p0, p1;
    pieceend(p0, s, piece.t0, u0, u1, a.w, b.w, true);
    pieceend(p1, s, piece.t1, u0, u1, a.w, b.w, false);
    clipline(p0, p1);
  }
}

void emptyscene() {
  release(scene.segments);
  release(scene.events);
  release(scene.mappings);
  release(scene.occluders);
  release(scene.outlines);
  release(scene.fills);
  release(scene.fillpoints);
  scene.polygons = 0;
  scene.started = false;
  grid.release();
}

// Empties the scene however its drawing ends: a fatal end in a fuzzing build
// unwinds through here.
struct DrawingGuard {
  DrawingGuard() { drawing = true; }
  ~DrawingGuard() {
    emptyscene();
    drawing = false;
  }
};

}  // namespace

void drawscene() {
  if (drawing) return;
  if (scene.segments.empty() && scene.fills.empty()) {
    emptyscene();  // only back faces, or nothing: nothing to draw
    return;
  }
  DrawingGuard guard;
  const Saved saved{devstate.cpvx, devstate.cpvy, devstate.cpdevvalid,
                    Mapping{devstate.vcx, devstate.vcy, devstate.vsx, devstate.vsy}, devstate.atop->color};
  const bool sync = holdsync();
  grid.build(scene);

  int16_t color = saved.color;
  Mapping map = saved.mapping;
  std::size_t e = 0;
  const auto eventsupto = [&](std::size_t at) {
    for (; e < scene.events.size() && scene.events[e].at <= at; e++) {
      const SceneEvent &ev = scene.events[e];
      if (ev.kind == SceneEvent::COLOR) {
        const auto c = static_cast<int16_t>(ev.index);
        if (c != color) devstate.drv.Dcolor(c);
        color = c;
      } else if (ev.kind == SceneEvent::MAPPING) {
        map = scene.mappings[ev.index];
        setmapping(map);
      } else {
        drawfill(scene.fills[ev.index], scene, grid);
      }
    }
  };
  for (std::size_t i = 0; i < scene.segments.size(); i++) {
    eventsupto(i);
    drawsegment(scene.segments[i], map);
  }
  eventsupto(scene.segments.size());

  if (color != saved.color) devstate.drv.Dcolor(saved.color);
  setmapping(saved.mapping);
  devstate.cpvx = saved.cpvx;
  devstate.cpvy = saved.cpvy;
  devstate.cpdevvalid = saved.cpdevvalid;
  releasesync(sync);
}

}  // namespace kalto
