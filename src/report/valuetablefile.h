#pragma once
// The value table file ("Wertetabelle speichern"): x, f, f', f'', f''' over the analysis
// interval, computed afresh, in fixed columns with the point as decimal separator so that
// other programs can read it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "platform/textfile.h"
#include "settings/settings.h"

namespace fg {

inline constexpr std::string_view ValueTableHeaderLine =
    "      X          f(x)       f'(x)         f''(x)       f'''(x)";

// f^(k)(x); the file asks for k = 3, 2, 1, 0 at each x, in that order. NaN where f^(k) cannot
// be evaluated at x: the file shows "n.d." there, not the evaluator's substitute value.
using DerivativeValue = std::function<double(int k, double x)>;

// The header block and one line per sample point x = XFrom, XFrom + StepWidth, ... while
// x < XTo. A step width that could not carry x to XTo (not above 0, or too small to change
// x) throws SettingsError before anything is written, instead of writing forever.
void WriteValueTableFile(TextFile& out, const std::string& formulaOfF, const AnalysisSettings& settings,
                         const DerivativeValue& value);

// The same into a file, with the values of FValue, replacing one of that name only once the
// whole table is stored. A file error throws FileError naming the file, a floating-point fault
// ends the table; either way the previous file stays as it was (or no file is made).
void WriteValueTableFile(const std::filesystem::path& file, const std::string& formulaOfF, EngineContext& engine, const FunctionState& state,
                         const AnalysisSettings& settings);

}  // namespace fg
