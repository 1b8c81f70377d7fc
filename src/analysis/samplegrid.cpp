#include "analysis/samplegrid.h"

#include <array>
#include <cmath>

namespace fg {

namespace {

constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Whole numbers up to here are exact doubles, and so are their sums below 2^53.
constexpr double kExact = 4e15;

// The fewest decimals v is written with: the d for which v * 10^d is a whole number whose
// quotient by 10^d gives v back. -1 when there are more than 15.
int Decimals(double v) {
    for (std::size_t d = 0; d < kPowers.size(); ++d) {
        const double scaled = v * kPowers[d];
        if (!(std::fabs(scaled) < kExact)) return -1;
        if (std::nearbyint(scaled) / kPowers[d] == v) return static_cast<int>(d);
    }
    return -1;
}

}  // namespace

SampleGrid::SampleGrid(const AnalysisSettings& settings) : from_(settings.XFrom), step_(settings.StepWidth) {
    const double to = settings.XTo;
    if (!(step_ > 0) || !(from_ <= to) || !std::isfinite(from_) || !std::isfinite(to)) return;
    const long double span = (static_cast<long double>(to) - from_) / step_;
    // Beyond this no scan could walk the samples anyway; the options refuse such settings.
    if (!(span < 4e15L)) return;

    const int dFrom = Decimals(from_);
    const int dStep = Decimals(step_);
    if (dFrom >= 0 && dStep >= 0) {
        const int d = dFrom > dStep ? dFrom : dStep;
        const double scale = kPowers[static_cast<std::size_t>(d)];
        const double first = std::nearbyint(from_ * scale);
        const double units = std::nearbyint(step_ * scale);
        if (units > 0 && std::fabs(first) + (span + 2.0L) * units < kExact) {
            decimals_ = d;
            scale_ = scale;
            first_ = first;
            units_ = units;
        }
    }

    auto k = static_cast<std::int64_t>(std::floor(span));
    while (k > 0 && at(k) > to) --k;
    while (at(k + 1) <= to && at(k + 1) > at(k)) ++k;
    count_ = k + 1;
}

double SampleGrid::at(std::int64_t k) const {
    if (decimals_ >= 0) return (first_ + static_cast<double>(k) * units_) / scale_;
    return static_cast<double>(from_ + static_cast<long double>(k) * step_);
}

std::int64_t SampleGrid::firstAtOrAbove(double x) const {
    if (!(x > from_)) return 0;
    if (count_ == 1 || !(x <= last())) return x <= last() ? 0 : count_;
    auto k = static_cast<std::int64_t>(std::ceil((static_cast<long double>(x) - from_) / step_));
    if (k < 0) k = 0;
    if (k > count_ - 1) k = count_ - 1;
    while (k > 0 && at(k - 1) >= x) --k;
    while (k < count_ && at(k) < x) ++k;
    return k;
}

std::int64_t SampleGrid::lastAtOrBelow(double x) const {
    const std::int64_t k = firstAtOrAbove(x);
    if (k < count_ && at(k) == x) return k;
    return k - 1;
}

}  // namespace fg
