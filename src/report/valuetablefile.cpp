/*
 * Writes the value table as fixed-width text: an x column, then f to f''' at that x, with "n.d."
 * wherever a value is NaN. The TextFile overload writes from any value source. The path overload
 * supplies FValueOrNaN with progress, and checks the step before the file is opened.
 */
#include "report/valuetablefile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/sampling.h"
#include "report/resultsreport.h"
#include "settings/settingsfile.h"

namespace fg {

namespace {

// An empty or reversed interval passes, since the loop writes no rows for it. The negated
// comparisons also refuse a NaN step width.
void CheckStep(const AnalysisSettings& settings) {
    if (!(settings.XFrom < settings.XTo)) return;
    if (!(settings.StepWidth > 0.0) || StepTooSmallForRange(settings.XFrom, settings.XTo, settings.StepWidth))
        throw SettingsError("Die Schrittweite reicht nicht, um die Wertetabelle von \"von\" bis \"bis\" zu füllen");
}

}  // namespace

void WriteValueTableFile(TextFile& out, const std::string& formulaOfF, const AnalysisSettings& settings,
                         const DerivativeValue& value) {
    CheckStep(settings);
    WriteReportHeader(out);
    out.write("f(x)=" + formulaOfF);
    out.endLine();
    out.endLine();
    out.endLine();
    out.write(ValueTableHeaderLine);
    out.endLine();

    for (double x = settings.XFrom; x < settings.XTo; x += settings.StepWidth) {
        std::array<double, 4> v;
        // Values are requested for k = 3 down to 0, as DerivativeValue states, but the array still
        // holds f first.
        for (int k = 3; k >= 0; --k) v[static_cast<std::size_t>(k)] = value(k, x);
        out.writeFixed(x, 12, 4);
        for (double d : v) {
            if (std::isnan(d))
                out.write("        n.d.");
            else
                out.writeFixed(d, 12, 4);
        }
        out.endLine();
    }
}

void WriteValueTableFile(const std::filesystem::path& file, const std::string& formulaOfF, EngineContext& engine, const FunctionState& state,
                         const AnalysisSettings& settings) {
    CheckStep(settings);  // before an existing file is replaced
    TextFile out(file);
    const double span = settings.XTo - settings.XFrom;
    WriteValueTableFile(out, formulaOfF, settings, [&engine, &state, &settings, span](int k, double x) {
        // Progress is reported once per x, on the k = 0 call, which is the last one for that x.
        // The span > 0 test keeps the division defined.
        if (k == 0 && span > 0) engine.setProgress((x - settings.XFrom) / span);
        return FValueOrNaN(engine, state, k, x);
    });
    out.close();
}

}  // namespace fg
