// The application's resources: the icon, the menu bar with its About item,
// and the About box.
#include "shell/shell.h"

namespace kalto {
namespace {

// A square drawn stretched (red) and put right (yellow) on a dark blue
// ground: what the demonstration is about.
const char *const iconrows[] = {
    "44444444444444444444444444444444",
    "40000000000000000000000000000004",
    "40000000000000000000000000000004",
    "40099999999999999999999999990004",
    "40090000000000000000000000090004",
    "40090000000000000000000000090004",
    "40090000000000000000000000090004",
    "40090000BBBBBBBBBBBBBBB000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000B0000000000000B000090004",
    "40090000BBBBBBBBBBBBBBB000090004",
    "40090000000000000000000000090004",
    "40090000000000000000000000090004",
    "40090000000000000000000000090004",
    "40099999999999999999999999990004",
    "40000000000000000000000000000004",
    "40000000000000000000000000000004",
    "40000000000000000000000000000004",
    "40000000000000000000000000000004",
    "40000000000000000000000000000004",
    "44444444444444444444444444444444",
};
constexpr int ICONSIDE = 32;
// Only the number of rows is checked here, not the length of each row string.
static_assert(sizeof iconrows / sizeof iconrows[0] == ICONSIDE, "one row per pixel row");
// A 32 by 32 icon over the VGA palette, one character of a row string for each pixel.
const ICONDATA icon{ICONSIDE, ICONSIDE, VGAPALETTE, iconrows};

// IDM_ABOUT is the command that the main window procedure answers by opening the About box. The
// ampersand marks the following letter as the item's keyboard mnemonic, as menus on this platform
// use it.
const MENUITEMDATA helpitems[] = {{"&About KALTO...", IDM_ABOUT}};
// The 1 is the number of entries in helpitems and must be changed along with it.
const POPUPDATA popups[] = {{"&Help", helpitems, 1}};
// The menu bar holds one popup, Help.
const MENUDATA menu{popups, 1};

// Positions and sizes in dialog units.
const DIALOGITEMDATA aboutitems[] = {
    {DI_CTEXT, "2D and 3D line drawing on any device", -1, 0, 5, 144, 8},
    {DI_CTEXT, "KALTO", -1, 0, 14, 144, 8},
    {DI_CTEXT, "Version 1.2", -1, 0, 34, 144, 8},
    {DI_DEFPUSHBUTTON, "OK", IDOK, 53, 59, 32, 14},
};
// The three text lines span the box's full 144-unit width, so the text is centred across the whole
// box. The style asks for a modal frame with a caption and a system menu.
const DIALOGDATA about{"About KALTO", DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 22, 17, 144, 75,
                       aboutitems, int(sizeof aboutitems / sizeof aboutitems[0])};

}  // namespace

// Each entry pairs a resource type and name with its data. The window class and the About box look
// these entries up by name after RegisterResources has taken the table.
const RESOURCE shellresources[] = {
    {RT_ICON, "KALTOICON", &icon},
    {RT_MENU, "KALTOMENU", &menu},
    {RT_DIALOG, "ABOUTBOX", &about},
};
// Counted from the array itself, so adding an entry needs no other change.
const int shellresourcecount = int(sizeof shellresources / sizeof shellresources[0]);

}  // namespace kalto
