#pragma once
// Small pieces of arithmetic the analyses share. Sums and products inside one step are formed
// in extended precision (long double) and stored back as doubles; a store that leaves the
// double range is a fault of the number unit, exactly as in the evaluator.
#include <cmath>

#include "platform/fpfault.h"

namespace fg::detail {

inline double StoreDouble(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    if (std::isnan(stored)) throw FloatingPointFault(FloatingPointFault::Kind::InvalidOperation);
    return stored;
}

// The product of two doubles can neither overflow nor underflow in extended precision, so
// its sign is exact.
inline bool OppositeSigns(double u, double v) {
    return static_cast<long double>(u) * static_cast<long double>(v) < 0.0L;
}

inline double Sum(double a, double b) {
    return StoreDouble(static_cast<long double>(a) + static_cast<long double>(b));
}

inline double Difference(double a, double b) {
    return StoreDouble(static_cast<long double>(a) - static_cast<long double>(b));
}

inline double Midpoint(double a, double b) {
    return StoreDouble((static_cast<long double>(a) + static_cast<long double>(b)) * 0.5L);
}

// Advances a scan by one step width in plain double. A step that does not move x forward
// (zero, negative, or lost in the rounding of x) yields false, so the caller stops instead of
// sampling the same point for ever.
inline bool StepForward(double& x, double step) {
    const double next = x + step;
    if (std::isinf(next)) throw FloatingPointFault(FloatingPointFault::Kind::Overflow);
    if (!(next > x)) return false;
    x = next;
    return true;
}

}  // namespace fg::detail
