// The menu and About box the layer's tests and their small program register:
// a Help menu whose one item sends command 100, and a box with an OK button.
#ifndef KALTO_TESTS_SUPPORT_TESTMENU_H
#define KALTO_TESTS_SUPPORT_TESTMENU_H

#include "platform/platform.h"

namespace kaltotest::testmenu {

using namespace kalto;

constexpr UINT IDM_ABOUT = 100;

inline const MENUITEMDATA helpitems[] = {{"&About KALTO...", IDM_ABOUT}};
inline const POPUPDATA popups[] = {{"&Help", helpitems, 1}};
inline const MENUDATA menu{popups, 1};

inline const DIALOGITEMDATA aboutitems[] = {
    {DI_CTEXT, "A test of the platform layer", -1, 0, 5, 144, 8},
    {DI_CTEXT, "KALTO", -1, 0, 14, 144, 8},
    {DI_CTEXT, "Version 1.2", -1, 0, 34, 144, 8},
    {DI_DEFPUSHBUTTON, "OK", IDOK, 53, 59, 32, 14},
};
inline const DIALOGDATA about{"About KALTO", DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 22, 17, 144, 75,
                              aboutitems, 4};

}  // namespace kaltotest::testmenu

#endif
