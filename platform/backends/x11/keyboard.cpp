// Key symbols to virtual keys: letters and digits by their upper-case code,
// the rest by table. The character a key types comes from XLookupString.
#include <X11/keysym.h>

#include "platform/backends/x11/x11.h"

namespace kalto::layer::x11 {

namespace {

// One row of the table: a key symbol and the virtual key it gives.
struct KeyName {
  KeySym sym;
  UINT vk;
};

// Searched in order after the ranges in virtualkey. Several symbols share a key: both Shift keys
// give VK_SHIFT, and keypad Enter gives VK_RETURN.
const KeyName keys[] = {
    {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},         {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},  {XK_Shift_L, VK_SHIFT},   {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},       {XK_Meta_L, VK_MENU},     {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
    {XK_Escape, VK_ESCAPE},    {XK_space, VK_SPACE},     {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},        {XK_End, VK_END},         {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},        {XK_Up, VK_UP},           {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},        {XK_Insert, VK_INSERT},   {XK_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},  {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    // Punctuation keys of a US layout.
    {XK_semicolon, 0xBA},      {XK_equal, 0xBB},         {XK_comma, 0xBC},
    {XK_minus, 0xBD},          {XK_period, 0xBE},        {XK_slash, 0xBF},
    {XK_grave, 0xC0},          {XK_bracketleft, 0xDB},   {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},   {XK_apostrophe, 0xDE},
};

}  // namespace

// Lower-case letters map to their upper-case codes (XK_c gives 'A' + 2 = 'C'). Upper-case letters
// and digits are returned as their symbol values. Keypad digits and F1..F24 are offset from their
// first key. A symbol in none of these and not in the table gives 0.
UINT virtualkey(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return UINT('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return UINT(sym);
  if (sym >= XK_0 && sym <= XK_9) return UINT(sym);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return UINT(VK_NUMPAD0 + (sym - XK_KP_0));
  if (sym >= XK_F1 && sym <= XK_F24) return UINT(VK_F1 + (sym - XK_F1));
  for (const KeyName &k : keys)
    if (k.sym == sym) return k.vk;
  return 0;
}

}  // namespace kalto::layer::x11
