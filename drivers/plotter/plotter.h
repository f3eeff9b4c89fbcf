// The pen-plotter driver: HPGL in four paper sizes, and DXY.
#ifndef KALTO_DRIVERS_PLOTTER_PLOTTER_H
#define KALTO_DRIVERS_PLOTTER_PLOTTER_H

#include "core/devstate.h"

namespace kalto {

// The entries of the device table: one per HPGL paper size, and DXY.
extern const DriverEntry hpgla1entry;
extern const DriverEntry hpgla2entry;
extern const DriverEntry hpgla3entry;
extern const DriverEntry hpgla4entry;
extern const DriverEntry dxyentry;

}  // namespace kalto

#endif
