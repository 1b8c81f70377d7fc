#pragma once
// The exponential and the natural logarithm in extended precision (long double), as the
// evaluator forms powers, EXP and the logarithms in it. The WebAssembly build's C library
// has a long double far wider than the desktop's 80 bits, but computes these two only in
// double precision there; it gets versions of its own that are accurate to the width of its
// long double, so that its results round to the desktop's doubles.
#include <cmath>

namespace fg {

#if defined(__EMSCRIPTEN__)
long double ExtExp(long double x);
long double ExtLog(long double x);
#else
inline long double ExtExp(long double x) { return std::exp(x); }
inline long double ExtLog(long double x) { return std::log(x); }
#endif

}  // namespace fg
