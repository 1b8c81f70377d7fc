#pragma once
// The user's grid: the samples x_k = XFrom + k * StepWidth at which the value table shows f and
// at which every scan of the analyses looks. Each x_k is formed by multiplication, not by
// adding the step k times, and is the double nearest the decimal number the user reckons from
// the texts of "von" and "Schrittweite": from -1 at step 0,1 the samples are exactly the doubles
// nearest -0,9 and 0 (repeated addition gives -0,899999999999998 and 1,4E-16, where a double
// zero of the function is then missed).
#include <cstdint>

#include "settings/settings.h"

namespace fg {

class SampleGrid {
public:
    explicit SampleGrid(const AnalysisSettings& settings);

    // x_k; k may lie outside 0 .. count() - 1.
    double at(std::int64_t k) const;
    // The number of samples x_k <= XTo, at least 1: XFrom is a sample even when the interval is
    // empty or the step width is not positive.
    std::int64_t count() const { return count_; }
    double last() const { return at(count_ - 1); }
    // The first k with x_k >= x (count() when there is none), the last k with x_k <= x (-1 when
    // there is none).
    std::int64_t firstAtOrAbove(double x) const;
    std::int64_t lastAtOrBelow(double x) const;
    // The decimals the samples are rounded to; -1 where "von" or the step width is no short
    // decimal number and the products are taken as they come.
    int decimals() const { return decimals_; }

private:
    double from_;
    double step_;
    int decimals_ = -1;
    double scale_ = 1.0;  // 10^decimals
    double first_ = 0.0;  // XFrom * scale, a whole number
    double units_ = 0.0;  // StepWidth * scale, a whole number
    std::int64_t count_ = 1;
};

}  // namespace fg
