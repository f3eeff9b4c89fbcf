// Collecting the scene, and the two public calls.
#include <cstdlib>
#include <cstring>

#include "hidden/geometry.h"
#include "lines/clip.h"
#include "transform/mapping.h"

namespace kalto {

Scene scene;

namespace {

Mapping currentmapping() { return Mapping{devstate.vcx, devstate.vcy, devstate.vsx, devstate.vsy}; }

bool samemapping(const Mapping &a, const Mapping &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Notes a change of colour or viewport since the last thing collected.
void notestate() {
  const int16_t color = devstate.atop->color;
  const Mapping m = currentmapping();
  const auto at = static_cast<uint32_t>(scene.segments.size());
  if (!scene.started || color != scene.color) {
    scene.events.push_back(SceneEvent{SceneEvent::COLOR, at, static_cast<uint16_t>(color)});
    scene.color = color;
  }
  if (!scene.started || !samemapping(m, scene.mappings[scene.mapping])) {
    scene.mapping = static_cast<uint32_t>(scene.mappings.size());
    scene.mappings.push_back(m);
    scene.events.push_back(SceneEvent{SceneEvent::MAPPING, at, scene.mapping});
  }
  scene.started = true;
}

void addsegment(const Vector p0, const Vector p1) {
  SceneSegment s;
  copyvector(s.p0, p0);
  copyvector(s.p1, p1);
  scene.segments.push_back(s);
}

ClipPoint clipped[MAXDEVVERTS];
ScreenPoint pictured[MAXDEVVERTS];

}  // namespace

void *sceneallocate(std::size_t bytes) {
  void *p = bytes <= MAXSCENEBLOCK ? std::malloc(bytes) : nullptr;
  if (p == nullptr) vfail("hiddenlines: no memory for the scene");
  return p;
}

void collectsegment(const Vector p0, const Vector p1) {
  notestate();
  addsegment(p0, p1);
  // The pen bookkeeping the line path would have done: its end is the device
  // pen position when it lies in the view, as after a drawn line.
  devstate.cpdevvalid = 0;
  if (devstate.noclip) {
    if (mappable(p1)) {
      devstate.cpvx = worldtodevx(p1);
      devstate.cpvy = worldtodevy(p1);
    }
  } else if (endinview(p1)) {
    devstate.cpdevvalid = 1;
    devstate.cpvx = worldtodevx(p1);
    devstate.cpvy = worldtodevy(p1);
  }
}

// The polygon clipper has just made the device image devx, devy of verts.
void collectpolygon(int n, const Vector *verts, bool backface) {
  notestate();
  const int m = viewclip(n, verts, clipped);
  const Mapping &map = scene.mappings[scene.mapping];
  for (int i = 0; i < m; i++) pictured[i] = toscreen(clipped[i].x, clipped[i].y, clipped[i].z, clipped[i].w, map);
  const uint32_t polygon = scene.polygons++;
  const auto firstpiece = static_cast<uint32_t>(scene.occluders.size());
  addoccluders(pictured, m, polygon, scene);
  if (backface) return;

  if (devstate.atop->fill) {
    const auto npieces = static_cast<uint32_t>(scene.occluders.size()) - firstpiece;
    scene.fills.push_back(SceneFill{static_cast<uint32_t>(scene.fillpoints.size()), static_cast<uint32_t>(ndev),
                                    firstpiece, npieces, polygon});
    for (int i = 0; i < ndev; i++) scene.fillpoints.push_back(FillPoint{devx[i], devy[i]});
    scene.events.push_back(SceneEvent{SceneEvent::FILL, static_cast<uint32_t>(scene.segments.size()),
                                      static_cast<uint32_t>(scene.fills.size() - 1)});
    return;
  }
  // The outline is the clipped polygon's, edges along the view included.
  if (ndev > 2 && m > 2) {
    for (int i = 0; i < m; i++) {
      Vector a, b;
      tovector(a, clipped[i]);
      tovector(b, clipped[i + 1 < m ? i + 1 : 0]);
      addsegment(a, b);
    }
  }
  if (ndev > 0) {
    devstate.cpvx = devx[0];
    devstate.cpvy = devy[0];
  }
  devstate.cpdevvalid = 0;
}

std::size_t scenebytes() {
  return scene.segments.capacity() * sizeof(SceneSegment) + scene.events.capacity() * sizeof(SceneEvent) +
         scene.mappings.capacity() * sizeof(Mapping) + scene.occluders.capacity() * sizeof(Occluder) +
         scene.outlines.capacity() * sizeof(FlatPoint) + scene.fills.capacity() * sizeof(SceneFill) +
         scene.fillpoints.capacity() * sizeof(FillPoint);
}

}  // namespace kalto

using namespace kalto;

namespace {
const SceneCollector collector = {collectsegment, collectpolygon, drawscene};
}  // namespace

// Turning the mode on while it is on goes on collecting the same scene.
void hiddenlines(int onoff) {
  checkinit("hiddenlines: kalto not initialised");
  if (static_cast<uint8_t>(onoff) != 0) {
    devstate.scene = &collector;
    return;
  }
  endscene();
  devstate.scene = nullptr;
}

void hiddenflush(void) {
  checkinit("hiddenflush: kalto not initialised");
  endscene();
}
