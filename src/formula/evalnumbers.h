#pragma once
// What the stack machine and its function library share: the substitute values of the failing
// guards, the two messages COT repeats from TAN and REZ, and the faults of the number unit.
#include <cmath>
#include <cstdint>

#include "platform/fpfault.h"

namespace fg {

// The values an evaluation ends with when a guard refuses its argument (where it does not end
// with the argument itself).
inline constexpr double kSubstInvalid = 1000000;   // ARCCOS, ARCOSH and a malformed code list
inline constexpr double kSubstPower = 10000000;    // x^y out of range or without a real value
inline constexpr double kSubstZeroToNegative = 0;  // 0^y for y < 0, as the division 1/0 gives
inline constexpr double kSubstLg = 100000;
inline constexpr double kSubstLd = 10000;
inline constexpr double kSubstTan = 10000;
inline constexpr double kSubstCot = kSubstPower;
inline constexpr double kSubstRez = 10000;
inline constexpr double kSubstArcsin = 0;
inline constexpr double kSubstArtanh = 10000;
inline constexpr double kSubstArcoth = 10000;
inline constexpr double kSubstFak = 1;

inline constexpr const char* kTanMessage = "tan(x): x = (Pi/2)";
inline constexpr const char* kRezMessage = "in Kehrwert(x): x = 0";

using Fault = FloatingPointFault::Kind;

[[noreturn, gnu::noinline, gnu::cold]] inline void RaiseFault(Fault kind) {
    throw FloatingPointFault(kind);
}

// Rounding to the nearest signed 32-bit integer, halves to the even neighbour; outside that
// range it is a fault.
inline std::int32_t Round32(double v) {
    double f = std::floor(v);
    const double frac = v - f;  // exact for every double
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) [[unlikely]]
        RaiseFault(Fault::InvalidOperation);
    return static_cast<std::int32_t>(f);
}

}  // namespace fg
