// Resources: the application's icons, menus and dialogs, described as data
// and looked up by name without regard to case; the stock icons and cursor;
// procedure instances.
#include <cstring>
#include <strings.h>

#include "platform/internal.h"

namespace kalto {

const COLORREF VGAPALETTE[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Stock names use the "#number" form of numbered resources.
const char IDI_APPLICATION[] = "#32512";
// IDC_ARROW has the same text as IDI_APPLICATION. They never clash, because LoadIcon and
// LoadCursor each compare a name only against their own stock names.
const char IDI_EXCLAMATION[] = "#32515";
const char IDC_ARROW[] = "#32512";

namespace layer {
namespace {

// rastericon reads these rows one character per pixel and stops at a row's terminator, so a row
// shorter than the width leaves its remaining pixels as background.
const char *const exclamationrows[] = {
    "................................",
    "...............00...............",
    "...............00...............",
    "..............0000..............",
    "..............0BB0..............",
    ".............00BB00.............",
    ".............0BBBB0.............",
    "............00BBBB00............",
    "............0BBBBBB0............",
    "...........00B0000B00...........",
    "...........0BB0000BB0...........",
    "..........00BB0000BB00..........",
    "..........0BBB0000BBB0..........",
    ".........00BBB0000BBB00.........",
    ".........0BBBB0000BBBB0.........",
    "........00BBBB0000BBBB00........",
    "........0BBBBB0000BBBBB0........",
    ".......00BBBBB0000BBBBB00.......",
    ".......0BBBBBB0000BBBBBB0.......",
    "......00BBBBBB0000BBBBBB00......",
    "......0BBBBBBB0000BBBBBBB0......",
    ".....00BBBBBBB0000BBBBBBB00.....",
    ".....0BBBBBBBBBBBBBBBBBBBB0.....",
    "....00BBBBBBBBBBBBBBBBBBBB00....",
    "....0BBBBBBBBB0000BBBBBBBBB0....",
    "...00BBBBBBBBB0000BBBBBBBBB00...",
    "...0BBBBBBBBBB0000BBBBBBBBBB0...",
    "..00BBBBBBBBBBBBBBBBBBBBBBBB00..",
    "..0BBBBBBBBBBBBBBBBBBBBBBBBBB0..",
    ".000000000000000000000000000000.",
    "00000000000000000000000000000000",
    "................................",
};
const char *const applicationrows[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "..0000000000000000000000000000..",
    "..0444444444444444444444444440..",
    "..0444444444444444444444444440..",
    "..0444444444444444444444444440..",
    "..0444444444444444444444444440..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0FFFFFFFFFFFFFFFFFFFFFFFFFF0..",
    "..0000000000000000000000000000..",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Both stock icons are 32 by 32 and index VGAPALETTE. LoadIcon hands them out only for a null
// instance.
const ICONDATA exclamationicon{32, 32, VGAPALETTE, exclamationrows};
const ICONDATA applicationicon{32, 32, VGAPALETTE, applicationrows};

// RegisterResources stores the caller's pointer, not a copy, so the table must stay alive for as
// long as lookups happen. With count 0 every lookup fails.
struct Instance {
  const RESOURCE *table = nullptr;
  int count = 0;
} instance;
// The instance handle is the address of the record: there is one per process.
HINSTANCE__ *const thisinstance = reinterpret_cast<HINSTANCE__ *>(&instance);

// Icons handed out so far; a handle is its index in this list, tagged.
std::vector<const ICONDATA *> icons;
constexpr uintptr_t ARROWCURSOR = uintptr_t(Tag::icon) << 48 | 0xffff;

// A linear search of the registered table. The instance must be this process's, and the kind must
// match, so a menu and a dialog may share a name. Entries with a null name are skipped, and among
// duplicates the first entry wins.
const void *findresource(HINSTANCE inst, RESOURCEKIND kind, const char *name) {
  if (inst != thisinstance || !name) return nullptr;
  for (int i = 0; i < instance.count; i++) {
    const RESOURCE &r = instance.table[i];
    if (r.kind == kind && r.name && strcasecmp(r.name, name) == 0) return r.data;
  }
  return nullptr;
}

// Handles are shared per ICONDATA address, so loading the same icon twice gives the same handle.
// The handle stores index + 1: the first icon gets tag << 48 | 1. Once the list holds MAXHANDLES -
// 1 icons, a new icon gets null.
HICON iconhandle(const ICONDATA *icon) {
  if (!icon) return nullptr;
  size_t i = 0;
  while (i < icons.size() && icons[i] != icon) i++;
  if (i == icons.size()) {
    if (i >= size_t(MAXHANDLES) - 1) return nullptr;
    icons.push_back(icon);
  }
  return reinterpret_cast<HICON>(uintptr_t(Tag::icon) << 48 | (i + 1));
}

}  // namespace

const MENUDATA *findmenu(HINSTANCE inst, const char *name) {
  return static_cast<const MENUDATA *>(findresource(inst, RT_MENU, name));
}

const DIALOGDATA *finddialog(HINSTANCE inst, const char *name) {
  return static_cast<const DIALOGDATA *>(findresource(inst, RT_DIALOG, name));
}

// Reverses iconhandle. The top bits must carry the icon tag and the low 16 bits are the 1-based
// index, so tag << 48 | 1 gives icons[0]. An index of 0 or one past the list gives null. Bits 16
// to 47 are not checked.
const ICONDATA *iconof(HICON h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if ((v >> 48) != uintptr_t(Tag::icon)) return nullptr;
  size_t i = v & 0xffff;
  return i >= 1 && i <= icons.size() ? icons[i - 1] : nullptr;
}

// Draws each coloured character as a one-pixel fill. Digits and A-F in either case index the
// palette, so 'a' and 'A' both pick entry 10. A '.' or any other character leaves the target as it
// was.
void rastericon(const Target &t, int x, int y, const ICONDATA &icon) {
  for (int row = 0; row < icon.height; row++) {
    const char *p = icon.rows[row];
    for (int col = 0; col < icon.width && p[col]; col++) {
      char c = p[col];
      int index = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (index >= 0) raster::fill(t, RECT{x + col, y + row, x + col + 1, y + row + 1}, topixel(icon.palette[index]));
    }
  }
}

}  // namespace layer

using namespace layer;

HINSTANCE AppInstance() { return thisinstance; }

// Rejects a foreign instance, a negative count, and a null table with entries. A null table with
// count 0 is accepted and leaves no resources.
BOOL RegisterResources(HINSTANCE inst, const RESOURCE *table, int count) {
  if (inst != thisinstance || count < 0 || (count > 0 && !table)) return FALSE;
  instance.table = table;
  instance.count = count;
  return TRUE;
}

// A null instance selects the stock icons, matched exactly with strcmp, whereas the application's
// icons are found without regard to case. An unknown name reaches iconhandle as null and yields
// null.
HICON LoadIcon(HINSTANCE inst, const char *name) {
  if (!inst) {
    if (name && strcmp(name, IDI_APPLICATION) == 0) return iconhandle(&applicationicon);
    if (name && strcmp(name, IDI_EXCLAMATION) == 0) return iconhandle(&exclamationicon);
    return nullptr;
  }
  return iconhandle(static_cast<const ICONDATA *>(findresource(inst, RT_ICON, name)));
}

// Only the stock arrow exists: any non-null instance, or any other name, gives null.
HCURSOR LoadCursor(HINSTANCE inst, const char *name) {
  if (inst || !name || strcmp(name, IDC_ARROW) != 0) return nullptr;
  return reinterpret_cast<HCURSOR>(ARROWCURSOR);
}

DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(DLGPROC) {}

}  // namespace kalto
