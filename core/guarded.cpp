// The guarded twins of the public calls, one for each entry of kalto.h's
// KALTO_CALLS.
#include "core/guarded.h"

#include <type_traits>

#include "core/devstate.h"

namespace kalto {

int failguarded(const char *message) {
  if (message != nullptr) keepfatalmessage(message);
  // Still inside the guard, so that a stop that fails again comes back here.
  stoplibrary();
  leaveguard();
  return -1;
}

}  // namespace kalto

// The table's parameters must be the declared ones: a twin must not convert
// its arguments on the way.
#define KALTO_SAME_CALL0(name) static_assert(std::is_same_v<decltype(name), void(void)>, #name);
#define KALTO_SAME_CALL(name, params, args) static_assert(std::is_same_v<decltype(name), void params>, #name);
#define KALTO_SAME_QUERY0(type, name) static_assert(std::is_same_v<decltype(name), type(void)>, #name);
#define KALTO_SAME_QUERY(type, name, params, args) static_assert(std::is_same_v<decltype(name), type params>, #name);
KALTO_CALLS(KALTO_SAME_CALL0, KALTO_SAME_CALL, KALTO_SAME_QUERY0, KALTO_SAME_QUERY)

#define KALTO_DEFINE_CALL0(name) \
  int try##name(void) { return kalto::guarded([] { name(); }); }
#define KALTO_DEFINE_CALL(name, params, args) \
  int try##name params { return kalto::guarded([&] { name args; }); }
#define KALTO_DEFINE_QUERY0(type, name)       \
  int try##name(type *result) {               \
    return kalto::guarded([&] {               \
      type value = name();                    \
      if (result != nullptr) *result = value; \
    });                                       \
  }
#define KALTO_DEFINE_QUERY(type, name, params, args)  \
  int try##name(KALTO_UNPAREN params, type *result) { \
    return kalto::guarded([&] {                       \
      type value = name args;                         \
      if (result != nullptr) *result = value;         \
    });                                               \
  }
extern "C" {
KALTO_CALLS(KALTO_DEFINE_CALL0, KALTO_DEFINE_CALL, KALTO_DEFINE_QUERY0, KALTO_DEFINE_QUERY)
}

#define KALTO_TEXT_CALL0(name) "void " #name "(void)",
#define KALTO_TEXT_CALL(name, params, args) "void " #name #params,
#define KALTO_TEXT_QUERY0(type, name) #type " " #name "(void)",
#define KALTO_TEXT_QUERY(type, name, params, args) #type " " #name #params,

namespace {

constexpr const char *declarations[] = {
    KALTO_CALLS(KALTO_TEXT_CALL0, KALTO_TEXT_CALL, KALTO_TEXT_QUERY0, KALTO_TEXT_QUERY)};
constexpr int DECLARATIONS = int(sizeof declarations / sizeof declarations[0]);

}  // namespace

const char *getcalldeclaration(int i) { return i >= 0 && i < DECLARATIONS ? declarations[i] : nullptr; }
