/*
 * Gives the suites references into kalto::devstate, grouped into small structs of references, so
 * that reading or assigning a member reads or sets the library's own field.
 */
#include "tests/support/state.h"

namespace kaltotest {

using kalto::devstate;

bool started() { return devstate.initialised != 0; }

kalto::DriverEntry &driver() { return devstate.drv; }

// Dereferences atop, so a device must have been started at least once.
kalto::AttributeNode &attributes() { return *devstate.atop; }

kalto::MatrixNode *matrixtop() { return devstate.mtop; }

kalto::ViewportNode *viewporttop() { return devstate.vtop; }

// Built fresh on each call; it holds only references and no copies.
Position position() { return {devstate.cpw, devstate.cpwt, devstate.cpdevvalid, devstate.cpvx, devstate.cpvy}; }

Extent extent() { return {devstate.sizex, devstate.sizey, devstate.sizesx, devstate.sizesy}; }

ViewportEdges viewportedges() {
  return {devstate.vpminx, devstate.vpmaxx, devstate.vpminy, devstate.vpmaxy,
          devstate.vcx,    devstate.vcy,    devstate.vsx,    devstate.vsy};
}

Switches switches() {
  return {devstate.noclip,     devstate.inpolymode,   devstate.autosync,
          devstate.backfacecw, devstate.polymovehook, devstate.polydrawhook};
}

HardwareChar hardwarechar() { return {devstate.hwcharw, devstate.hwcharh}; }

}  // namespace kaltotest
