// The hidden-line scene: what the 3D path handed over while the mode was on,
// kept in the order it was given until the scene ends and is drawn.
#ifndef KALTO_HIDDEN_SCENE_H
#define KALTO_HIDDEN_SCENE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/devstate.h"

namespace kalto {

// Largest block the scene asks for at once; a larger request (or one the
// system refuses) is fatal, as any other allocation of the library is.
constexpr std::size_t MAXSCENEBLOCK = std::size_t{1} << 40;
void *sceneallocate(std::size_t bytes);

// Scene arrays grow through sceneallocate, so running out of memory takes
// the library's fatal path instead of throwing.
template <typename T>
struct SceneAllocator {
  using value_type = T;
  SceneAllocator() = default;
  template <typename U>
  SceneAllocator(const SceneAllocator<U> &) {}
  T *allocate(std::size_t n) {
    if (n > MAXSCENEBLOCK / sizeof(T)) sceneallocate(MAXSCENEBLOCK + 1);
    return static_cast<T *>(sceneallocate(n * sizeof(T)));
  }
  void deallocate(T *p, std::size_t) { std::free(p); }
  template <typename U>
  bool operator==(const SceneAllocator<U> &) const { return true; }
  template <typename U>
  bool operator!=(const SceneAllocator<U> &) const { return false; }
};
template <typename T>
using SceneArray = std::vector<T, SceneAllocator<T>>;

// Empties an array and gives its memory back.
template <typename T>
void release(SceneArray<T> &a) {
  SceneArray<T>().swap(a);
}

// A point of the picture: device units before rounding (the device position
// is the value plus one half, truncated) and the depth z / w of the view
// volume, -1 at the near plane and 1 at the far one.
struct ScreenPoint {
  double x, y, z;
};

struct FlatPoint {
  double x, y;
};

// The viewport mapping in force when something was collected.
struct Mapping {
  float vcx, vcy, vsx, vsy;
};

// A piece of a polygon's picture that hides what lies behind it: planar, its
// depth z = a x + b y + c over its outline verts[first .. first + n).
struct Occluder {
  uint32_t first, n;
  uint32_t polygon;  // the polygon it is a piece of
  bool convex;
  bool counterclockwise;  // as it turns in the picture, y up
  double a, b, c;
  double minx, miny, maxx, maxy;
};

// A filled polygon: its device image as the fill would have been drawn, and
// its pieces occluders[firstpiece .. firstpiece + npieces).
struct SceneFill {
  uint32_t firstdev, ndev;
  uint32_t firstpiece, npieces;
  uint32_t polygon;
};

// What happens before segments[at] is drawn: the colour or the mapping
// changes, or a filled polygon is drawn.
struct SceneEvent {
  enum Kind : uint8_t { COLOR, MAPPING, FILL } kind;
  uint32_t at;
  uint32_t index;  // the colour, the mapping or the fill
};

struct SceneSegment {
  Vector p0, p1;  // clip coordinates
};

// A vertex of a fill's device image.
struct FillPoint {
  int16_t x, y;
};

struct Scene {
  SceneArray<SceneSegment> segments;
  SceneArray<SceneEvent> events;
  SceneArray<Mapping> mappings;
  SceneArray<Occluder> occluders;
  SceneArray<FlatPoint> outlines;  // the occluders' vertices
  SceneArray<SceneFill> fills;
  SceneArray<FillPoint> fillpoints;
  uint32_t polygons;  // polygons collected, back faces included
  int16_t color;      // the colour and mapping the last event set
  uint32_t mapping;
  bool started;       // an event has set both
};

extern Scene scene;

// The collector's two entries (core/devstate.h's SceneCollector).
void collectsegment(const Vector p0, const Vector p1);
void collectpolygon(int n, const Vector *verts, bool backface);

// Draws the scene's visible pieces and empties it. A call made while the
// scene is being drawn (a fatal end inside a driver) does nothing.
void drawscene();

// Bytes the scene holds now: tests check that it grows linearly.
std::size_t scenebytes();

}  // namespace kalto

#endif
