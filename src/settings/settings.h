#pragma once
// The settings as values. The options dialog (or, in the command-line tool, the settings
// file) fills them; the analyses and the drawing read them.

#include <algorithm>
#include <array>
#include <cstddef>

namespace fg {

// Copied at start-up and when the options dialog closes with "OK".
struct AnalysisSettings {
    double XFrom = -100.0;
    double XTo = 100.0;
    double StepWidth = 1.0;
    double Epsilon = 1e-8;  // 10 to the power of the precision exponent (-20..-1)
};

// 10 to the power n, the nearest double (a literal each, not a computed power); n is taken
// into -20 .. -1.
inline double EpsilonFor(int exponent) {
    static constexpr std::array<double, 20> powers = {
        1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
        1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20,
    };
    return powers[static_cast<std::size_t>(-std::clamp(exponent, -20, -1) - 1)];
}

// Read from the options dialog's controls at every drawing.
struct PlotSettings {
    bool AutoZoom = false;
    bool CenterOrigin = false;
    bool KeepRatio = false;
    int XMin = -10;
    int XMax = 10;
    int YMin = -10;
    int YMax = 10;
};

}  // namespace fg
