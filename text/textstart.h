// The text defaults every device start applies.
#ifndef KALTO_TEXT_TEXTSTART_H
#define KALTO_TEXT_TEXTSTART_H

namespace kalto {

// Selects the start-up font and the start-up text size.
void textstartdefaults();

}  // namespace kalto

#endif
