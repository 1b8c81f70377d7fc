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
    const auto von = DecimalValue(fields.text(ofVon));
    const auto bis = DecimalValue(fields.text(ofBis));
    if (!von) problems.push_back({ofVon, "kein Dezimalwert"});
    if (!bis) problems.push_back({ofBis, "kein Dezimalwert"});

    const auto step = DecimalValue(fields.text(ofSchrittweite));
    if (!step) {
        problems.push_back({ofSchrittweite, "kein Dezimalwert"});
    } else if (!(*step > 0.0)) {
        // The scans would never reach "bis".
        problems.push_back({ofSchrittweite, "die Schrittweite muss größer als 0 sein"});
    } else if (von && bis) {
        if (StepTooSmallForRange(*von, *bis, *step)) {
            problems.push_back({ofSchrittweite, "die Schrittweite ist zu klein für den Bereich von " +
                                                    fields.text(ofVon) + " bis " + fields.text(ofBis)});
        } else if (*von <= *bis) {
            const long double samples = AnalysisSampleCount(*von, *bis, *step);
            if (samples > static_cast<long double>(MaxAnalysisSamples))
                problems.push_back({ofSchrittweite, "die Schrittweite ergibt " + SampleCountText(samples) +
                                                        " Stützstellen von " + fields.text(ofVon) + " bis " +
                                                        fields.text(ofBis) + ", höchstens " +
                                                        Grouped(MaxAnalysisSamples) + " sind möglich"});
        }
    }
    return problems;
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
    auto pair = [&](int low, int high, int lowValue, int highValue) {
        if (lowValue != highValue) return;
        const std::string lowKey(FieldKeys[low]), highKey(FieldKeys[high]);
        const std::string value = std::to_string(lowValue);
        problems.push_back({low, lowKey + " und " + highKey + " sind beide " + value + "; " + lowKey +
                                     " muss kleiner als " + highKey + " sein"});
        problems.push_back({high, lowKey + " und " + highKey + " sind beide " + value + "; " + highKey +
                                      " muss größer als " + lowKey + " sein"});
    };
    pair(ofXMin, ofXMax, plot.XMin, plot.XMax);
    pair(ofYMin, ofYMax, plot.YMin, plot.YMax);
    return problems;
}

std::vector<std::string> LoadSettings(const std::filesystem::path& file, OptionsFields& fields) {
    std::vector<std::string> messages;
    // Every key is read before the first field changes, so that a file refused as too large
    // counts as an empty one: then every default applies, as for a missing file.
    std::array<std::optional<std::string>, OptionsFieldCount> stored;
    std::array<long long, OptionsCheckCount> checks{};
    try {
        for (int field = 0; field < OptionsFieldCount; ++field)
            stored[field] = FindProfileString(file, SettingsSection, FieldKeys[field]);
        for (int box = 0; box < OptionsCheckCount; ++box)
            checks[box] = ReadProfileInteger(file, SettingsSection, CheckKeys[box], 0);
    } catch (const ProfileTooLarge& e) {
        stored = {};
        checks = {};
        messages.push_back(std::string(e.what()) + "; es gelten die Standardwerte");
    }

    // Conversion errors while loading are the file's fault; they are reported below, once,
    // together with the value that replaces the text.
    auto conversionHandler = std::move(fields.onConversionError);
    fields.onConversionError = nullptr;
    struct Restore {
        OptionsFields& fields;
        std::function<void(const std::string&)>& handler;
        ~Restore() { fields.onConversionError = std::move(handler); }
    } restore{fields, conversionHandler};

    // Why a field does not hold what the file says, and the text the message quotes: the
    // file's, whatever the rules made of it before it was replaced.
    std::array<std::string, OptionsFieldCount> reasons;
    std::array<std::optional<std::string>, OptionsFieldCount> quoted = stored;

    auto loadField = [&](int field) {
        fields.setText(field, stored[field].value_or(std::string(DesignedFieldTexts[field])));
        // The character rule has made "0" of it, which the file never said.
        const bool decimal = field == ofVon || field == ofBis || field == ofSchrittweite;
        if (decimal && stored[field] && stored[field]->find_first_not_of(DecimalFieldCharacters) != std::string::npos)
            reasons[field] = "erlaubt sind nur Ziffern, \"-\" und \",\"";
    };
    loadField(ofVon);
    loadField(ofBis);
    for (int box = 0; box < OptionsCheckCount; ++box) fields.setChecked(box, checks[box] != 0);
    for (int field = ofGenauigkeit; field <= ofSchrittweite; ++field) loadField(field);

    auto fallBack = [&](int field, const std::string& reason) {
        const std::string_view fallback = DesignedFieldTexts[field];
        if (fields.text(field) == fallback) return;
        // The first reason is the one about the file's own text.
        if (reasons[field].empty()) reasons[field] = reason;
        if (!quoted[field]) quoted[field] = fields.text(field);
        fields.setText(field, fallback);
    };
    // von and bis first: whether a step width is too small depends on them.
    for (int round = 0; round < 2; ++round) {
        for (const auto& problem : CheckAnalysisFields(fields)) {
            if ((problem.field == ofSchrittweite) != (round == 1)) continue;
            fallBack(problem.field, problem.reason);
        }
    }
    // A range so far out that even the default step cannot move a sample there is the range's
    // fault: it takes its defaults too. von <= bis here, so taking the designed texts in this
    // order never lets the rule copy the old partner into the field just set.
    if (const auto left = CheckAnalysisFields(fields); !left.empty()) {
        const bool bisFirst = *DecimalValue(fields.text(ofBis)) < *DecimalValue(std::string(DesignedFieldTexts[ofVon]));
        fallBack(bisFirst ? ofBis : ofVon, left.front().reason);
        fallBack(bisFirst ? ofVon : ofBis, left.front().reason);
    }

    // Said once everything has settled: a default the von/bis rule then moved is not what applies.
    for (int field = 0; field < OptionsFieldCount; ++field) {
        if (reasons[field].empty()) continue;
        const std::string& used = fields.text(field);
        messages.push_back("Ungültiger Wert " + Quoted(*quoted[field]) + " für " + Quoted(FieldKeys[field]) + " in " +
                           file.string() + " (" + reasons[field] + "); es gilt " +
                           (used == DesignedFieldTexts[field] ? "der Standardwert " + used : used));
    }
    return messages;
}

double EpsilonFor(int exponent) {
    static constexpr std::array<double, 20> powers = {
        1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
        1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20,
    };
    return powers[static_cast<std::size_t>(-std::clamp(exponent, -20, -1) - 1)];
}

void SaveSettings(const std::filesystem::path& file, const OptionsFields& fields, double& epsilon) {
    if (const auto problems = CheckAnalysisFields(fields); !problems.empty()) {
        const auto& p = problems.front();
        throw SettingsError("Ungültiger Wert " + Quoted(fields.text(p.field)) + " für " + Quoted(FieldKeys[p.field]) +
                            " (" + p.reason + "); die Einstellungen wurden nicht gespeichert");
    }
    auto writeField = [&](int field) { WriteProfileString(file, SettingsSection, FieldKeys[field], fields.text(field)); };
    writeField(ofVon);
    writeField(ofBis);
    for (int box = 0; box < OptionsCheckCount; ++box)
        WriteProfileString(file, SettingsSection, CheckKeys[box], fields.checked(box) ? "1" : "0");
    writeField(ofGenauigkeit);
    epsilon = EpsilonFor(LenientWholeNumber(fields.text(ofGenauigkeit)));
    for (int field = ofXMin; field <= ofSchrittweite; ++field) writeField(field);
}

AnalysisSettings AnalysisSettingsFrom(const OptionsFields& fields) {
    if (const auto problems = CheckAnalysisFields(fields); !problems.empty()) {
        const auto& p = problems.front();
        throw SettingsError("Ungültiger Wert " + Quoted(fields.text(p.field)) + " für " + Quoted(FieldKeys[p.field]) +
                            " (" + p.reason + ")");
    }
    AnalysisSettings settings;
    settings.XFrom = *DecimalValue(fields.text(ofVon));
    settings.XTo = *DecimalValue(fields.text(ofBis));
    settings.StepWidth = *DecimalValue(fields.text(ofSchrittweite));
    settings.Epsilon = EpsilonFor(LenientWholeNumber(fields.text(ofGenauigkeit)));
    return settings;
}

PlotSettings PlotSettingsFrom(const OptionsFields& fields) {
    PlotSettings plot;
    plot.AutoZoom = fields.checked(ocAutoZoom);
    plot.CenterOrigin = fields.checked(ocCenterOrigin);
    plot.KeepRatio = fields.checked(ocKeepRatio);
    plot.XMin = LenientWholeNumber(fields.text(ofXMin));
    plot.XMax = LenientWholeNumber(fields.text(ofXMax));
    plot.YMin = LenientWholeNumber(fields.text(ofYMin));
    plot.YMax = LenientWholeNumber(fields.text(ofYMax));
    return plot;
}

}  // namespace fg
