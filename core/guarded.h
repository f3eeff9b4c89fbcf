// Guarded calls: a public call run so that a fatal error returns to the
// caller instead of ending the process (kalto.h's try twins).
#ifndef KALTO_CORE_GUARDED_H
#define KALTO_CORE_GUARDED_H

#include <new>

#include "core/fatal.h"

namespace kalto {

// After a guarded call was cut short: keeps message (when the cut was not
// one of the library's fatal ends, which kept their own), leaves the library
// stopped (stoplibrary) and the guard, and returns -1.
int failguarded(const char *message);

// Runs call guarded: 0 when it ran to its end, -1 after a fatal error (or
// any exception, which must never reach a C caller). Inside another guarded
// call it is an ordinary call: the outermost one catches.
template <typename Call>
int guarded(Call &&call) {
  if (guardactive()) {
    call();
    return 0;
  }
  enterguard();
  try {
    call();
  } catch (const GuardedEnd &) {
    return failguarded(nullptr);
  } catch (const std::bad_alloc &) {
    return failguarded("kalto: out of memory");
  } catch (...) {
    return failguarded("kalto: unexpected error");
  }
  leaveguard();
  return 0;
}

}  // namespace kalto

#endif
