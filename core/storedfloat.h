// Arguments as the library keeps them: rounded to 32-bit floats on entry.
#ifndef KALTO_CORE_STOREDFLOAT_H
#define KALTO_CORE_STOREDFLOAT_H

namespace kalto {

// v rounded to a 32-bit float, for use in double arithmetic. A plain
// static_cast is not enough: g++ 12's vectoriser folds a float conversion
// between two doubles away (it takes double -> float -> double for the
// identity), so a projection would be formed from its unrounded edges. The
// empty asm makes the rounded value a fact the optimiser cannot see through.
inline float storedfloat(double v) {
  float f = static_cast<float>(v);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE__)
  __asm__("" : "+x"(f));
#elif defined(__GNUC__)
  __asm__("" : "+m"(f));
#endif
  return f;
}

}  // namespace kalto

#endif
