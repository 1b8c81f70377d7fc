#pragma once
// The curve discussion as a textbook writes it, in one piece: the domain, the symmetry, the
// behaviour at the ends and at the poles, the asymptotes, the intercepts with the axes (the
// zeros with their multiplicity), the extrema and the inflection points with their tangents.
// It is made from the results of the five analyses and the domain scan and adds only what they
// do not say; its own evaluations are quiet (no error question, no fault ends the command), and
// there are a few hundred of them whatever the step width.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyses.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

struct DiscussionSection {
    std::string heading;
    std::vector<std::string> lines;
    // Said after the lines where the table they come from was cut (CutNote); empty as a rule.
    std::string note;
};

// The sections in the order of the textbook; every section is there, with a line such as
// "keine Extrempunkte" where it has nothing to list. Texts are UTF-8 and use the decimal
// separator handed to Discuss.
struct Discussion {
    std::vector<DiscussionSection> sections;

    // The section with that heading, or nullptr.
    const DiscussionSection* section(std::string_view heading) const;
};

// The headings, in their order.
inline constexpr const char* DiscussionHeadings[] = {
    "Definitionsbereich",
    "Symmetrie",
    "Verhalten an den Rändern",
    "Asymptoten",
    "Schnittpunkte mit den Achsen",
    "Extrempunkte",
    "Wendepunkte",
};

// The discussion of f with the results the analyses gave for these settings.
Discussion Discuss(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                   const AnalysisResults& results, char separator);

// How f behaves for x -> +inf (direction +1) or x -> -inf (direction -1), estimated from f at
// |x| = 10, 100, ..., 10^18 (beyond that the sine and cosine of the evaluator are 0). A value
// beyond the doubles' range is an infinity with the sign of the values before it.
struct EndLimit {
    enum class Kind {
        Value,          // settles: the last three scales agree within the precision
        PlusInfinity,   // |f| grows at the last three scales, f > 0
        MinusInfinity,  // the same with f < 0
        None,           // changes sign or does not settle
        Undefined,      // f cannot be evaluated at one of the last three scales
    };
    Kind kind = Kind::None;
    double value = 0.0;  // for Value: f at the largest scale
};
EndLimit EstimateEndLimit(EngineContext& engine, const FunctionState& state, int direction, double epsilon);

// y = m*x + b with m != 0 for x -> +inf or -inf: f(x)/x settles to m as a limit does, and
// f(x) - m*x settles at 10^3 .. 10^7, where the difference still has digits to lose. `decimals`
// says how many decimals of b the three largest of those scales agree in (at most the
// precision's).
struct ObliqueAsymptote {
    double m = 0.0;
    double b = 0.0;
    int decimals = 0;
};
std::optional<ObliqueAsymptote> EstimateObliqueAsymptote(EngineContext& engine, const FunctionState& state, int direction,
                                                         double epsilon);

// The decimals of the precision: Epsilon = 10^-d gives d (at least 0).
int PrecisionDecimals(double epsilon);

// `value` rounded to `decimals` decimals, then in the general format with 15 significant digits;
// -0 is written 0.
std::string RoundedNumber(double value, int decimals, char separator);

// The discussion as plain text: each heading on a line of its own, its lines indented by two
// blanks, an empty line between sections; lines end in "\n".
std::string DiscussionText(const Discussion& discussion);

// The text with the signs that Windows-1252 lacks written in its letters ("→" as "->", "∞" as
// "unendlich", "x₁" as "x1", "2⁻" as "2-"), for files and pipes in that code page.
std::string DiscussionTextForCodePage(std::string_view utf8);

}  // namespace fg
