#include "platform/extmath.h"

#if defined(__EMSCRIPTEN__)
#include <cfloat>
#include <limits>

namespace fg {

static_assert(LDBL_MANT_DIG == 113, "the series below are cut for a 113-bit long double");

namespace {

// ln 2 as a sum: the leading part with 98 bits, so that k * kLn2High is exact for every
// binary exponent k, and the rest.
constexpr long double kLn2High = 0x1.62e42fefa39ef35793c767300p-1L;
constexpr long double kLn2Low = 0x1.f97b57a079a193394c5b16c5068cp-103L;
constexpr long double kEpsilon = 0x1p-116L;

}  // namespace

long double ExtExp(long double x) {
    if (std::isnan(x)) return x;
    if (x > 11357.3L) return std::numeric_limits<long double>::infinity();
    if (x < -11433.0L) return 0.0L;
    // x = k ln 2 + r with |r| <= ln 2 / 2; e^r from the series of e^(r/256) - 1, squared up
    // eight times as (1 + e)^2 - 1 = e (2 + e), which keeps the small e exact to its width.
    const long double k = std::nearbyint(x / (kLn2High + kLn2Low));
    const long double r = (x - k * kLn2High) - k * kLn2Low;
    const long double s = r * 0x1p-8L;
    long double term = s;
    long double e = s;
    for (int n = 2; n < 40; ++n) {
        term *= s / n;
        e += term;
        if (std::fabs(term) <= kEpsilon * std::fabs(e)) break;
    }
    for (int i = 0; i < 8; ++i) e *= 2.0L + e;
    return std::ldexp(1.0L + e, static_cast<int>(k));
}

long double ExtLog(long double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return std::numeric_limits<long double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<long double>::infinity();
    if (std::isinf(x)) return x;
    // x = m 2^k with m in [sqrt(1/2), sqrt(2)); ln m = 2 artanh(s), s = (m - 1) / (m + 1),
    // |s| < 0.172: the series' terms fall by a factor of 34 or more.
    int k = 0;
    long double m = std::frexp(x, &k);
    if (m < 0.70710678118654752440084436210484903L) {
        m *= 2;
        --k;
    }
    const long double s = (m - 1) / (m + 1);
    const long double s2 = s * s;
    long double power = s;
    long double sum = s;
    for (int n = 3; n < 200; n += 2) {
        power *= s2;
        const long double term = power / n;
        sum += term;
        if (std::fabs(term) <= kEpsilon * std::fabs(sum)) break;
    }
    return k * kLn2High + (k * kLn2Low + 2 * sum);
}

}  // namespace fg

#endif
