// A build without the png device (KALTO_PNG off): its name still selects it,
// and starting it ends the program and says why.
#include "drivers/png/pngdevice.h"

namespace kalto {
namespace {

int absentstart() { vfail("kalto: the png device is not part of this build"); }

}  // namespace

constexpr DriverEntry pngentry = absententry("png", absentstart);

}  // namespace kalto
