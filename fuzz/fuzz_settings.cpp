// Any bytes as the contents of fgraph.ini: loading them into the options fields, the settings
// taken from the fields, and the profile service reading, writing and reading again.
// Two promises stop the run when broken: after loading, the fields give analysis settings
// (a refused value takes its default) that can be saved; and writing a key changes no other
// key's value.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/fileerror.h"
#include "platform/profile.h"
#include "settings/settingsfile.h"

namespace {

namespace fs = std::filesystem;

const fs::path& SettingsFile() {
    static const fs::path file = [] {
        char dir[] = "/tmp/fg-fuzz-settings-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        return fs::path(dir) / std::string(fg::SettingsFileName);
    }();
    return file;
}

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Every key the program reads, in both sections a test touches.
std::vector<std::string> ReadAll(const fs::path& file) {
    std::vector<std::string> values;
    for (std::string_view section : {std::string_view(fg::SettingsSection), std::string_view("Werte")}) {
        for (auto key : fg::FieldKeys) values.push_back(fg::ReadProfileString(file, section, key, "<fehlt>"));
        for (auto key : fg::CheckKeys)
            values.push_back(std::to_string(fg::ReadProfileInteger(file, section, key, -7)));
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& file = SettingsFile();
    WriteBytes(file, data, size);

    fg::OptionsFields fields;
    // As in the dialog, whose handler shows the error box; loading reports in its own way.
    fields.onConversionError = [](const std::string&) {};
    (void)fg::LoadSettings(file, fields);
    try {
        const fg::AnalysisSettings analysis = fg::AnalysisSettingsFrom(fields);
        if (!(analysis.XFrom <= analysis.XTo)) Broken("von beyond bis", fields.text(fg::OptionsField::Von));
    } catch (const fg::SettingsError& e) {
        Broken("loaded settings refused", e.what());
    }
    // The field rules keep every bound on its side of its partner and the precision in range.
    const fg::PlotSettings plot = fg::PlotSettingsFrom(fields);
    if (plot.XMin > plot.XMax || plot.YMin > plot.YMax) Broken("a bound crossed its partner", fields.text(fg::OptionsField::XMin));
    const int precision = fg::LenientWholeNumber(fields.text(fg::OptionsField::Genauigkeit));
    if (precision < -20 || precision > -1) Broken("precision out of range", fields.text(fg::OptionsField::Genauigkeit));

    const auto before = ReadAll(file);
    const std::string value = "1,5 und mehr";
    fg::WriteProfileString(file, "Werte", "neu", value);
    const std::string readBack = fg::ReadProfileString(file, "Werte", "neu", "<fehlt>");
    if (readBack != value) Broken("written key reads back as", readBack);
    if (ReadAll(file) != before) Broken("writing a key changed another", "");

    // Saving the loaded fields must be accepted (they were checked while loading), and the
    // saved file loads again. The fields need not come back the same: a bound is compared
    // with its partner as it stands while loading, and that may move it.
    double epsilon = 0;
    try {
        fg::SaveSettings(file, fields, epsilon);
    } catch (const fg::SettingsError& e) {
        Broken("loaded settings not saved", e.what());
    }
    fg::OptionsFields reloaded;
    (void)fg::LoadSettings(file, reloaded);
    (void)fg::AnalysisSettingsFrom(reloaded);
    return 0;
}
