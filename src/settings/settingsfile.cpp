#include "settings/settingsfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/numtext.h"
#include "platform/profile.h"

namespace fg {

namespace {

std::optional<double> DecimalValue(const std::string& text) { return ReadDecimal(text, ','); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number with a dot between each group of three digits, as German texts write it.
std::string Grouped(unsigned long long n) {
    std::string digits = std::to_string(n);
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ".");
    return digits;
}

std::string SampleCountText(long double count) {
    // Beyond 10^18 the exact figure tells the user nothing more.
    constexpr unsigned long long shown = 1'000'000'000'000'000'000ULL;
    if (!(count <= static_cast<long double>(shown))) return "mehr als " + Grouped(shown);
    return Grouped(static_cast<unsigned long long>(count));
}

}  // namespace

std::filesystem::path DefaultSettingsPath() { return ProfilePath(SettingsFileName); }

std::vector<FieldProblem> CheckAnalysisFields(const OptionsFields& fields) {
    std::vector<FieldProblem> problems;
    const auto von = DecimalValue(fields.text(OptionsField::Von));
    const auto bis = DecimalValue(fields.text(OptionsField::Bis));
    if (!von) problems.push_back({OptionsField::Von, "kein Dezimalwert"});
    if (!bis) problems.push_back({OptionsField::Bis, "kein Dezimalwert"});

    const auto step = DecimalValue(fields.text(OptionsField::Schrittweite));
    if (!step) {
        problems.push_back({OptionsField::Schrittweite, "kein Dezimalwert"});
    } else if (!(*step > 0.0)) {
        // The scans would never reach "bis".
        problems.push_back({OptionsField::Schrittweite, "die Schrittweite muss größer als 0 sein"});
    } else if (von && bis) {
        if (StepTooSmallForRange(*von, *bis, *step)) {
            problems.push_back({OptionsField::Schrittweite, "die Schrittweite ist zu klein für den Bereich von " +
                                                    fields.text(OptionsField::Von) + " bis " + fields.text(OptionsField::Bis)});
        } else if (*von <= *bis) {
            const long double samples = AnalysisSampleCount(*von, *bis, *step);
            if (samples > static_cast<long double>(MaxAnalysisSamples))
                problems.push_back({OptionsField::Schrittweite, "die Schrittweite ergibt " + SampleCountText(samples) +
                                                        " Stützstellen von " + fields.text(OptionsField::Von) + " bis " +
                                                        fields.text(OptionsField::Bis) + ", höchstens " +
                                                        Grouped(MaxAnalysisSamples) + " sind möglich"});
        }
    }
    return problems;
}

std::vector<FieldProblem> OptionsProblems(const OptionsFields& fields) {
    std::vector<FieldProblem> all;
    for (OptionsField field : AllOptionsFields)
        if (auto reason = TypedTextProblem(fields, field)) all.push_back({field, std::move(*reason)});
    for (auto& p : CheckAnalysisFields(fields)) all.push_back(std::move(p));
    for (auto& p : CheckPlotFields(fields)) all.push_back(std::move(p));
    return all;
}

std::string_view OptionsFieldLabel(OptionsField field) {
    static constexpr PerField<std::string_view> labels = {{
        "von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite",
    }};
    return labels[field];
}

std::string OptionsProblemText(const OptionsFields& fields, const FieldProblem& problem) {
    return "Ungültiger Wert \"" + fields.text(problem.field) + "\" für \"" + std::string(OptionsFieldLabel(problem.field)) +
           "\": " + problem.reason;
}

bool StepTooSmallForRange(double von, double bis, double step) {
    const double widest = std::max(std::fabs(von), std::fabs(bis));
    return widest + step == widest;
}

long double AnalysisSampleCount(double von, double bis, double step) {
    // The extended range holds any difference of doubles divided by any positive double.
    long double steps = (static_cast<long double>(bis) - von) / step;
    // Decimal texts such as 2000 / 0,0001 divide to a hair below the whole number in binary;
    // counting that as the whole number gives the count the user reckons from the texts.
    const long double whole = std::round(steps);
    if (std::fabs(steps - whole) <= steps * 1e-12L) steps = whole;
    return std::floor(steps) + 1;
}

std::vector<FieldProblem> CheckPlotFields(const OptionsFields& fields) {
    std::vector<FieldProblem> problems;
    const PlotSettings plot = PlotSettingsFrom(fields);
    if (plot.AutoZoom) return problems;
    auto pair = [&](OptionsField low, OptionsField high, int lowValue, int highValue) {
        if (lowValue != highValue) return;
        const std::string lowKey(FieldKeys[low]), highKey(FieldKeys[high]);
        const std::string value = std::to_string(lowValue);
        problems.push_back({low, lowKey + " und " + highKey + " sind beide " + value + "; " + lowKey +
                                     " muss kleiner als " + highKey + " sein"});
        problems.push_back({high, lowKey + " und " + highKey + " sind beide " + value + "; " + highKey +
                                      " muss größer als " + lowKey + " sein"});
    };
    pair(OptionsField::XMin, OptionsField::XMax, plot.XMin, plot.XMax);
    pair(OptionsField::YMin, OptionsField::YMax, plot.YMin, plot.YMax);
    return problems;
}

namespace {

// What the file says, every key read from one reading of it before the first field changes: a
// file refused as too large or as no regular file then counts as an empty one, and every
// default applies as for a missing file.
struct StoredSettings {
    PerField<std::optional<std::string>> fields;
    PerCheck<long long> checks{};
};

StoredSettings ReadStoredSettings(const std::filesystem::path& file, std::vector<std::string>& messages) {
    StoredSettings stored;
    const auto refused = [&](const FileError& e) { messages.push_back(std::string(e.what()) + "; es gelten die Standardwerte"); };
    ProfileContents contents;
    try {
        contents = ProfileContents::Read(file);
    } catch (const ProfileTooLarge& e) {
        refused(e);
        return stored;
    } catch (const ProfileNotRegular& e) {
        refused(e);
        return stored;
    }
    for (OptionsField field : AllOptionsFields) stored.fields[field] = contents.find(SettingsSection, FieldKeys[field]);
    for (OptionsCheck box : AllOptionsChecks) stored.checks[box] = contents.readInteger(SettingsSection, CheckKeys[box], 0);
    return stored;
}

// Puts the stored texts into the fields and takes the defaults where they cannot be used;
// it remembers why, and which text of the file the message quotes.
class SettingsLoad {
public:
    SettingsLoad(OptionsFields& fields, const StoredSettings& stored)
        : fields_(fields), stored_(stored), quoted_(stored.fields) {}

    void fill() {
        loadPair(OptionsField::Von, OptionsField::Bis);
        for (OptionsCheck box : AllOptionsChecks) fields_.setChecked(box, stored_.checks[box] != 0);
        loadField(OptionsField::Genauigkeit);
        loadPair(OptionsField::XMin, OptionsField::XMax);
        loadPair(OptionsField::YMin, OptionsField::YMax);
        loadField(OptionsField::Schrittweite);
    }

    void refuseUnusable() {
        // von and bis first: whether a step width is too small depends on them.
        for (int round = 0; round < 2; ++round) {
            for (const auto& problem : CheckAnalysisFields(fields_)) {
                if ((problem.field == OptionsField::Schrittweite) != (round == 1)) continue;
                fallBack(problem.field, problem.reason);
            }
        }
        // A range so far out that even the default step cannot move a sample there is the
        // range's fault: it takes its defaults too. von <= bis here, so taking the designed
        // texts in this order never lets the rule copy the old partner into the field just set.
        if (const auto left = CheckAnalysisFields(fields_); !left.empty()) {
            const bool bisFirst = *DecimalValue(fields_.text(OptionsField::Bis)) <
                                  *DecimalValue(std::string(DesignedFieldTexts[OptionsField::Von]));
            fallBack(bisFirst ? OptionsField::Bis : OptionsField::Von, left.front().reason);
            fallBack(bisFirst ? OptionsField::Von : OptionsField::Bis, left.front().reason);
        }
    }

    // Said once everything has settled: a default the von/bis rule then moved is not what applies.
    void report(const std::filesystem::path& file, std::vector<std::string>& messages) const {
        for (OptionsField field : AllOptionsFields) {
            if (reasons_[field].empty()) continue;
            const std::string& used = fields_.text(field);
            messages.push_back("Ungültiger Wert " + Quoted(*quoted_[field]) + " für " + Quoted(FieldKeys[field]) +
                               " in " + file.string() + " (" + reasons_[field] + "); es gilt " +
                               (used == DesignedFieldTexts[field] ? "der Standardwert " + used : used));
        }
    }

private:
    std::string storedOrDesigned(OptionsField field) const {
        return stored_.fields[field].value_or(std::string(DesignedFieldTexts[field]));
    }

    static bool HasForeignCharacters(OptionsField field, const std::string& text) {
        const bool decimal =
            field == OptionsField::Von || field == OptionsField::Bis || field == OptionsField::Schrittweite;
        return decimal && text.find_first_not_of(DecimalFieldCharacters) != std::string::npos;
    }

    void noteForeignCharacters(OptionsField field) {
        // The character rule has made "0" of it, which the file never said.
        const auto& stored = stored_.fields[field];
        if (stored && HasForeignCharacters(field, *stored)) reasons_[field] = "erlaubt sind nur Ziffern, \"-\" und \",\"";
    }

    void loadField(OptionsField field) {
        fields_.setText(field, storedOrDesigned(field));
        noteForeignCharacters(field);
    }

    // Both bounds of a pair are read before either rule runs, so a stored interval lying wholly
    // beyond the designed one is kept. Where the two cross, a default gives way to a stored
    // value, and of two stored values the upper bound gives way, as when it is typed second.
    void loadPair(OptionsField low, OptionsField high) {
        const std::string lowText = storedOrDesigned(low);
        const std::string highText = storedOrDesigned(high);
        const bool lowYields = !stored_.fields[low] && stored_.fields[high];
        if (lowYields)
            fields_.setPair(low, lowText, high, highText);
        else
            fields_.setPair(high, highText, low, lowText);
        noteForeignCharacters(low);
        noteForeignCharacters(high);
        const OptionsField yielding = lowYields ? low : high;
        // A default moved out of the way is nothing the file said.
        if (stored_.fields[yielding] && reasons_[yielding].empty() && Crossed(low, lowText, highText))
            reasons_[yielding] = std::string(FieldKeys[high]) + " ist kleiner als " + std::string(FieldKeys[low]) + " " +
                                 fields_.text(low);
    }

    // Whether the upper bound lies below the lower one as the fields' rules read the two texts.
    static bool Crossed(OptionsField low, const std::string& lowText, const std::string& highText) {
        if (low == OptionsField::Von) {
            auto read = [](const std::string& text) {
                return HasForeignCharacters(OptionsField::Von, text) ? std::optional<double>(0.0) : DecimalValue(text);
            };
            const auto lowValue = read(lowText), highValue = read(highText);
            return lowValue && highValue && *highValue < *lowValue;
        }
        return LenientWholeNumber(highText) < LenientWholeNumber(lowText);
    }

    void fallBack(OptionsField field, const std::string& reason) {
        const std::string_view fallback = DesignedFieldTexts[field];
        if (fields_.text(field) == fallback) return;
        // The first reason is the one about the file's own text.
        if (reasons_[field].empty()) reasons_[field] = reason;
        if (!quoted_[field]) quoted_[field] = fields_.text(field);
        fields_.setText(field, fallback);
    }

    OptionsFields& fields_;
    const StoredSettings& stored_;
    // Why a field does not hold what the file says, and the text the message quotes: the
    // file's, whatever the rules made of it before it was replaced.
    PerField<std::string> reasons_;
    PerField<std::optional<std::string>> quoted_;
};

}  // namespace

std::vector<std::string> LoadSettings(const std::filesystem::path& file, OptionsFields& fields) {
    std::vector<std::string> messages;
    const StoredSettings stored = ReadStoredSettings(file, messages);

    // Conversion errors while loading are the file's fault; they are reported below, once,
    // together with the value that replaces the text.
    auto conversionHandler = std::move(fields.onConversionError);
    fields.onConversionError = nullptr;
    struct Restore {
        OptionsFields& fields;
        std::function<void(const std::string&)>& handler;
        ~Restore() { fields.onConversionError = std::move(handler); }
    } restore{fields, conversionHandler};

    SettingsLoad load(fields, stored);
    load.fill();
    load.refuseUnusable();
    load.report(file, messages);
    return messages;
}

void SaveSettings(const std::filesystem::path& file, const OptionsFields& fields, double& epsilon) {
    if (const auto problems = CheckAnalysisFields(fields); !problems.empty()) {
        const auto& p = problems.front();
        throw SettingsError("Ungültiger Wert " + Quoted(fields.text(p.field)) + " für " + Quoted(FieldKeys[p.field]) +
                            " (" + p.reason + "); die Einstellungen wurden nicht gespeichert");
    }
    auto writeField = [&](OptionsField field) { WriteProfileString(file, SettingsSection, FieldKeys[field], fields.text(field)); };
    writeField(OptionsField::Von);
    writeField(OptionsField::Bis);
    for (OptionsCheck box : AllOptionsChecks)
        WriteProfileString(file, SettingsSection, CheckKeys[box], fields.checked(box) ? "1" : "0");
    writeField(OptionsField::Genauigkeit);
    epsilon = EpsilonFor(LenientWholeNumber(fields.text(OptionsField::Genauigkeit)));
    for (OptionsField field : {OptionsField::XMin, OptionsField::XMax, OptionsField::YMin, OptionsField::YMax,
                               OptionsField::Schrittweite})
        writeField(field);
}

AnalysisSettings AnalysisSettingsFrom(const OptionsFields& fields) {
    if (const auto problems = CheckAnalysisFields(fields); !problems.empty()) {
        const auto& p = problems.front();
        throw SettingsError("Ungültiger Wert " + Quoted(fields.text(p.field)) + " für " + Quoted(FieldKeys[p.field]) +
                            " (" + p.reason + ")");
    }
    AnalysisSettings settings;
    settings.XFrom = *DecimalValue(fields.text(OptionsField::Von));
    settings.XTo = *DecimalValue(fields.text(OptionsField::Bis));
    settings.StepWidth = *DecimalValue(fields.text(OptionsField::Schrittweite));
    settings.Epsilon = EpsilonFor(LenientWholeNumber(fields.text(OptionsField::Genauigkeit)));
    return settings;
}

PlotSettings PlotSettingsFrom(const OptionsFields& fields) {
    PlotSettings plot;
    plot.AutoZoom = fields.checked(OptionsCheck::AutoZoom);
    plot.CenterOrigin = fields.checked(OptionsCheck::CenterOrigin);
    plot.KeepRatio = fields.checked(OptionsCheck::KeepRatio);
    plot.XMin = LenientWholeNumber(fields.text(OptionsField::XMin));
    plot.XMax = LenientWholeNumber(fields.text(OptionsField::XMax));
    plot.YMin = LenientWholeNumber(fields.text(OptionsField::YMin));
    plot.YMax = LenientWholeNumber(fields.text(OptionsField::YMax));
    return plot;
}

}  // namespace fg
