#pragma once
// Where f is defined: the first thing a curve discussion settles. The scan looks at f on the
// samples the value table evaluates anyway and splits the interval into stretches where f is
// defined and stretches where it is not; between two stretches lies a place: a pole, a
// removable gap or an edge of the domain. The monotony and curvature tables end their
// intervals there, the zeros leave the undefined stretches out, and the drawing does not join
// the two branches of a pole.
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/grid.h"
#include "analysis/valuetable.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

enum class PlaceKind {
    Pole,  // |f| grows without bound toward it
    Gap,   // undefined at one point, bounded around it ("Lücke")
    Edge,  // the end of a stretch where f is defined ("Rand")
};

struct DomainPlace {
    double x = 0.0;         // the position as it is shown: on the grid of Epsilon
    double low = 0.0;       // the true place lies in [low, high]
    double high = 0.0;
    PlaceKind kind = PlaceKind::Pole;
    bool zero = false;      // an edge toward which f tends to 0: a zero of f (SQRT(4-X^2) at 2)
};

struct DomainStretch {
    double from = 0.0;
    double to = 0.0;
    bool defined = true;
};

// stretches[i] and stretches[i + 1] meet at places[i]. A function defined everywhere has one
// defined stretch from XFrom to XTo and no places. A stretch may be empty (from == to) where a
// place lies on an end of the interval.
struct Domain {
    std::vector<DomainStretch> stretches;
    std::vector<DomainPlace> places;
    // Evaluations the scan made beyond the samples it was given (of f or of a divisor).
    long long evaluations = 0;
    // The scan stopped at its MaxTablePoints-th place: the last stretch, from places.back() on,
    // was not looked at (1/SIN(100000*X) has six million poles on -100..100).
    bool cut = false;

    bool whole() const { return places.empty() && (stretches.empty() || stretches.front().defined); }
};

// f on ascending x: the abscissas, the values, and whether each evaluation succeeded (where
// it did not, y is the substitute value). The three have the same size.
struct FSamples {
    const std::vector<double>& x;
    const std::vector<double>& y;
    const std::vector<bool>& defined;
    // One more sample after the vectors' last: XTo, where the grid does not land on it.
    bool hasTail = false;
    double tailX = 0.0;
    double tailY = 0.0;
    bool tailDefined = false;

    std::size_t size() const { return x.size() + (hasTail ? 1 : 0); }
    double xAt(std::size_t i) const { return i < x.size() ? x[i] : tailX; }
    double yAt(std::size_t i) const { return i < y.size() ? y[i] : tailY; }
    bool definedAt(std::size_t i) const { return i < defined.size() ? bool(defined[i]) : tailDefined; }
};

struct OwnedFSamples {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<bool> defined;
    FSamples view() const { return {x, y, defined}; }
};

// The domain of f between the first and the last sample. `step` is the samples' spacing: an
// undefined stretch shorter than it counts as one place. The scan's own evaluations between
// the samples show no errors; it evaluates nothing where f is defined at every sample, has
// no change of sign, no peak of |f| and no divisor.
Domain ScanDomain(EngineContext& engine, const FunctionState& state, FSamples samples, double epsilon, double step);

// The same over the analysis interval, from the value table's samples of f; without a table
// the table is taken first, without showing its errors.
Domain ScanDomain(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, const ValueTable& table);
Domain ScanDomain(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings);

// x rounded to a multiple of Epsilon when that moves it by no more than Epsilon: a place is
// only known to within Epsilon, so the pole of 1/X located at 3E-10 is shown at 0.
double OnEpsilonGrid(double x, double epsilon);

// "Pol", "Lücke", "Rand"
const char* PlaceWord(PlaceKind kind);

// The worksheet's line: "Pol bei 0", "Rand bei -2, Rand bei 2; nicht definiert auf ]-5;-2[ und
// ]2;5["; empty where f is defined on the whole interval (the sheet then has no such line).
// Positions with four significant digits.
std::string DomainText(const Domain& domain, char separator);

}  // namespace fg
