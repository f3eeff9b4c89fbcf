// The viewport stack and the mapping coefficients.
#include <cstdio>

#include "core/devstate.h"
#include "transform/mapping.h"

using namespace kalto;

namespace {

// Device edges from the top node's fractions; the fraction is not rounded
// (no half is added) and an edge beyond the 16-bit range is clamped.
void setedges() {
  const ViewportNode *v = devstate.vtop;
  devstate.vpmaxx = devcoord(static_cast<double>(devstate.sizex) * v->right);
  devstate.vpmaxy = devcoord(static_cast<double>(devstate.sizey) * v->top);
  devstate.vpminx = devcoord(static_cast<double>(devstate.sizex) * v->left);
  devstate.vpminy = devcoord(static_cast<double>(devstate.sizey) * v->bottom);
  calcmapping();
}
}  // namespace

namespace kalto {

// Sums of two edges can exceed 16 bits; they are formed in int.
void calcmapping() {
  devstate.vcx = static_cast<float>((devstate.vpminx + devstate.vpmaxx) * 0.5);
  devstate.vcy = static_cast<float>((devstate.vpminy + devstate.vpmaxy) * 0.5);
  devstate.vsx = static_cast<float>((devstate.vpmaxx - devstate.vpminx) * 0.5);
  devstate.vsy = static_cast<float>((devstate.vpmaxy - devstate.vpminy) * 0.5);
}

void devtoworld(double xd, double yd, float *wx, float *wy) {
  const Matrix &n = devstate.mtop->loadedmat;
  // A viewport of zero width or height has no inverse along that axis: the
  // position then reads as its centre.
  const float a = devstate.vsx != 0.0f ? (static_cast<float>(xd) - devstate.vcx) / devstate.vsx : 0.0f;
  const float b = devstate.vsy != 0.0f ? (static_cast<float>(yd) - devstate.vcy) / devstate.vsy : 0.0f;
  const float a1 = n[0][0] - a * n[0][3], b1 = n[1][0] - a * n[1][3], c1 = a * n[3][3] - n[3][0];
  const float a2 = n[0][1] - b * n[0][3], b2 = n[1][1] - b * n[1][3], c2 = b * n[3][3] - n[3][1];
  const float det = a2 * b1 - b2 * a1;
  if (det == 0.0f) {
    *wx = a;
    *wy = b;
  } else {
    *wx = (b1 * c2 - c1 * b2) / det;
    *wy = (c1 * a2 - a1 * c2) / det;
  }
}

}  // namespace kalto

void viewport(double xleft, double xright, double ybottom, double ytop) {
  checkinit("viewport: kalto not initialised");
  const float l = static_cast<float>(xleft), r = static_cast<float>(xright);
  const float b = static_cast<float>(ybottom), t = static_cast<float>(ytop);
  char message[128];  // holds both values at their widest ("%5.2f" of FLT_MAX)
  if (l >= r) {
    std::snprintf(message, sizeof message, "viewport: xleft(%5.2f) >= xright(%5.2f)", l, r);
    vfail(message);
  }
  if (b >= t) {
    std::snprintf(message, sizeof message, "viewport: ybottom(%5.2f) >= ytop(%5.2f)", b, t);
    vfail(message);
  }
  ViewportNode *v = devstate.vtop;
  v->left = l / 2.0f + 0.5f;
  v->right = r / 2.0f + 0.5f;
  v->bottom = b / 2.0f + 0.5f;
  v->top = t / 2.0f + 0.5f;
  setedges();
}

void pushviewport(void) {
  checkinit("pushviewport: kalto not initialised");
  ViewportNode *n = devstate.vfree;
  if (n != nullptr)
    devstate.vfree = n->below;
  else
    n = static_cast<ViewportNode *>(vallocate(sizeof(ViewportNode)));
  const ViewportNode *top = devstate.vtop;
  n->left = top->left;
  n->right = top->right;
  n->bottom = top->bottom;
  n->top = top->top;
  n->below = devstate.vtop;
  devstate.vtop = n;
}

void popviewport(void) {
  checkinit("popviewport: kalto not initialised");
  ViewportNode *top = devstate.vtop;
  if (top->below == nullptr) vfail("popviewport: viewport stack underflow");
  devstate.vtop = top->below;
  top->below = devstate.vfree;
  devstate.vfree = top;
  setedges();
}

void getviewport(float *xleft, float *xright, float *ybottom, float *ytop) {
  if (devstate.vtop == nullptr) vfail("getviewport: kalto not initialised");
  const ViewportNode *v = devstate.vtop;
  *xleft = (v->left - 0.5f) * 2.0f;
  *xright = (v->right - 0.5f) * 2.0f;
  *ybottom = (v->bottom - 0.5f) * 2.0f;
  *ytop = (v->top - 0.5f) * 2.0f;
}
