// A build without the window device (KALTO_WINDOW off): its name still
// selects it, and starting it ends the program and says why.
#include "drivers/window/window.h"

namespace kalto {
namespace {

int absentstart() { vfail("kalto: the window device is not part of this build"); }

}  // namespace

constexpr DriverEntry mswinentry = absententry("mswin", absentstart);

}  // namespace kalto
