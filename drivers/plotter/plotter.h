// The pen-plotter driver: HPGL in four paper sizes, and DXY.
#ifndef KALTO_DRIVERS_PLOTTER_PLOTTER_H
#define KALTO_DRIVERS_PLOTTER_PLOTTER_H

namespace kalto {

// Installers of the device table: each copies a driver entry into devstate.drv.
void hpglinstall();   // "hpgl" entry, A2 paper start
void hpgla1install();
void hpgla3install();
void hpgla4install();
void dxyinstall();

}  // namespace kalto

#endif
