#pragma once
// fgraph.ini: its keys and defaults, loading it into the options fields and saving the fields
// into it, and the settings the analyses and the drawing take from the fields.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "settings/optionsfields.h"
#include "settings/settings.h"

namespace fg {

inline constexpr std::string_view SettingsFileName = "fgraph.ini";
// All keys stand in the one section with the empty name, "[]".
inline constexpr std::string_view SettingsSection = "";

// Keys of the fields Edit1 .. Edit8 and of CheckBox1 .. CheckBox3.
inline constexpr PerField<std::string_view> FieldKeys = {{
    "von", "bis", "genauigkeit 10^-", "xmin", "xmax", "ymin", "ymax", "schrittweite",
}};
inline constexpr PerCheck<std::string_view> CheckKeys = {{"autozoom", "Mitte", "ratio"}};

// The user's settings file, as both programs find it.
std::filesystem::path DefaultSettingsPath();

// The most samples the analyses may take from von to bis. The value table keeps 40 bytes for
// each (its numbers; texts are made only for what is shown), so ten million cost about 400 MB
// and a few seconds of evaluation.
inline constexpr long long MaxAnalysisSamples = 10'000'000;

// A field whose text cannot become an analysis setting: von or bis that is no decimal
// number, a step width that is none, is not above 0, is too small to move a sample anywhere
// between von and bis, or gives more than MaxAnalysisSamples samples from von to bis.
struct FieldProblem {
    OptionsField field;
    std::string reason;  // German, e.g. "kein Dezimalwert"
};
std::vector<FieldProblem> CheckAnalysisFields(const OptionsFields& fields);

// Whether a step width is too small to move a sample anywhere between von and bis: x moves least
// where it is largest in magnitude, at one end of the range.
bool StepTooSmallForRange(double von, double bis, double step);

// The samples from von to bis with the step width, floor((bis - von) / step) + 1, formed in
// extended precision so that no range of doubles overflows; a quotient within 10^-12 of a
// whole number counts as that number. von <= bis and step > 0.
long double AnalysisSampleCount(double von, double bis, double step);

// The manual window (xmin, xmax, ymin, ymax read as the drawing reads them) when the drawing
// uses it, that is with automatic zoom off: a pair of equal bounds leaves nothing to draw.
// Both fields of such a pair are reported. With automatic zoom on the window is hidden and
// unused, so nothing is reported.
std::vector<FieldProblem> CheckPlotFields(const OptionsFields& fields);

// Every problem of the fields as the options dialog judges them, in its order: each text as
// typed (TypedTextProblem), then the analysis settings, then the manual window.
std::vector<FieldProblem> OptionsProblems(const OptionsFields& fields);
// A field's name in the dialog's messages: "von", "bis", "Genauigkeit", ..., "Schrittweite".
std::string_view OptionsFieldLabel(OptionsField field);
// The dialog's message of a problem: Ungültiger Wert "abc" für "von": kein Dezimalwert
std::string OptionsProblemText(const OptionsFields& fields, const FieldProblem& problem);

// Loads the file into `fields` (a missing file is an empty one) key by key in the file's
// order, each change running its field's rule against the partner as it stands. Afterwards
// a von, bis or schrittweite that CheckAnalysisFields refuses takes its default again. The
// returned messages ("Ungültiger Wert "<text in the file>" für "<key>" in <file> (<reason>);
// es gilt <value>") name each such field, and each von, bis or schrittweite that the
// character rule turned into "0", with the text the file holds and the value that applies in
// the end. A file larger than MaxProfileSize or no regular file (a pipe, a device) counts as
// an empty one, and the first message says so. The file is read once. Throws FileError when
// the file exists but cannot be read.
std::vector<std::string> LoadSettings(const std::filesystem::path& file, OptionsFields& fields);

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes every field into the file in the file's order; `epsilon` takes the new precision as
// soon as "genauigkeit 10^-" is written. Refuses (SettingsError, nothing written) when
// CheckAnalysisFields finds a problem; a write that fails throws FileError, and the keys
// written before it stay written.
void SaveSettings(const std::filesystem::path& file, const OptionsFields& fields, double& epsilon);

// XFrom, XTo, StepWidth and Epsilon from the fields. Throws SettingsError naming the field
// when CheckAnalysisFields finds a problem.
AnalysisSettings AnalysisSettingsFrom(const OptionsFields& fields);

// What the drawing reads from the dialog.
PlotSettings PlotSettingsFrom(const OptionsFields& fields);

}  // namespace fg
