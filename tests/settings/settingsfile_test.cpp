/*
 * Tests LoadSettings, SaveSettings and the conversions from OptionsFields into analysis and plot
 * settings. LoadSettings reads the "[]" section into the fields and returns one German message for
 * each stored value it replaces, but it throws FileError when the path is a directory.
 * SaveSettings writes every key in a fixed order, keeps foreign lines and sets an epsilon
 * out-parameter. It throws SettingsError, writing nothing, while a field holds no number. The
 * checks behind both enforce a positive step that can move a sample, at most 10.000.000 samples,
 * and a manual window with distinct bounds. Each test works in its own TempDir.
 */
#include "settings/settingsfile.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/fileerror.h"
#include "platform/profile.h"
#include "unusual_files.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct LoadCase {
    const char* name;
    const char* file;  // contents after "[]\r\n"; nullptr: no file at all
    // Expected texts in IndexOf order: Von, Bis, Genauigkeit, XMin, XMax, YMin, YMax,
    // Schrittweite.
    std::array<const char*, 8> fields;
    // Checks in IndexOf order of AllOptionsChecks. A key reads as checked for any nonzero number
    // ("1", "2", "0x10") and unchecked for "0", "0x0", an empty text or letters.
    std::array<bool, 3> checks;
    // A silent repair, such as clamping Genauigkeit, counts no message.
    int messages;  // how many "Ungültiger Wert" reports
};

// The same texts the fields start with, so "no file" and "nothing stored" must look alike.
constexpr std::array<const char*, 8> kDefaults = {"-100", "100", "-8", "-10", "10", "-10", "10", "1"};
constexpr std::array<bool, 3> kOff = {false, false, false};

// Samples count (bis - von) / step + 1. So 0..4999999,5 at 0,5 gives exactly 10.000.000 and stays,
// while 0..5000000 gives 10.000.001 and the step falls back to 1. When even step 1 gives too many
// (0..50000000 is 50.000.001), von and bis fall back too. That explains three messages for
// rangeAndStepTooManySamples. A lone bound beyond its designed partner pushes the partner: one
// past it for integers ("xmin=15" gives xmax 16) and onto it for von/bis.
const LoadCase kLoadCases[] = {
    {"noFile", nullptr, kDefaults, kOff, 0},
    {"emptySection", "", kDefaults, kOff, 0},
    {"precisionTooSmall", "genauigkeit 10^-=-25\r\n", {"-100", "100", "-20", "-10", "10", "-10", "10", "1"}, kOff, 0},
    {"precisionPositive", "genauigkeit 10^-=5\r\n", {"-100", "100", "-1", "-10", "10", "-10", "10", "1"}, kOff, 0},
    {"precisionLetters", "genauigkeit 10^-=abc\r\n", {"-100", "100", "-1", "-10", "10", "-10", "10", "1"}, kOff, 0},
    // A pair is read as a whole: von is compared with the stored bis, not with the designed 100.
    {"vonBeyondDesignedBis", "von=150\r\nbis=200\r\n", {"150", "200", "-8", "-10", "10", "-10", "10", "1"}, kOff, 0},
    // A stored bound alone keeps its value; the designed partner gives way.
    {"xminBeyondDesignedXmax", "xmin=15\r\n", {"-100", "100", "-8", "15", "16", "-10", "10", "1"}, kOff, 0},
    {"ymaxBelowDesignedYmin", "ymax=-15\r\n", {"-100", "100", "-8", "-10", "10", "-16", "-15", "1"}, kOff, 0},
    // Of a crossed stored pair the upper bound gives way, and the report says so.
    {"xmaxBelowLoadedXmin", "xmin=5\r\nxmax=3\r\n", {"-100", "100", "-8", "5", "6", "-10", "10", "1"}, kOff, 1},
    {"bisBelowVon", "von=-50\r\nbis=-60\r\n", {"-50", "-50", "-8", "-10", "10", "-10", "10", "1"}, kOff, 1},
    {"decimalRange", "von=-2,5\r\nbis=2,5\r\nschrittweite=0,3\r\n",
     {"-2,5", "2,5", "-8", "-10", "10", "-10", "10", "0,3"}, kOff, 0},
    // The character rule turns letters into 0, a valid number, and the report says so.
    {"vonLetters", "von=abc\r\n", {"0", "100", "-8", "-10", "10", "-10", "10", "1"}, kOff, 1},
    {"vonExponent", "von=1E308\r\n", {"0", "100", "-8", "-10", "10", "-10", "10", "1"}, kOff, 1},
    // Texts that pass the character rule but are no numbers fall back to the defaults.
    {"vonLoneMinus", "von=-\r\n", kDefaults, kOff, 1},
    {"bisTwoCommas", "bis=1,2,3\r\n", kDefaults, kOff, 1},
    {"vonEmpty", "von=\r\n", kDefaults, kOff, 1},
    {"vonAndBisBroken", "von=,\r\nbis=--1\r\n", kDefaults, kOff, 2},
    {"stepZero", "schrittweite=0\r\n", kDefaults, kOff, 1},
    {"stepNegative", "schrittweite=-0,5\r\n", kDefaults, kOff, 1},
    {"stepLetters", "schrittweite=eins\r\n", kDefaults, kOff, 1},
    {"stepLoneComma", "schrittweite=,\r\n", kDefaults, kOff, 1},
    {"stepTooSmallToMove", "schrittweite=0,00000000000000000001\r\n", kDefaults, kOff, 1},
    // Even the default step cannot move a sample at 2E20: the range takes its defaults too.
    {"rangeTooWideForDefaultStep", "von=100000000000000000000\r\nbis=200000000000000000000\r\n", kDefaults, kOff, 2},
    {"rangeTooWideBelowZero", "von=-200000000000000000000\r\nbis=-100000000000000000000\r\n", kDefaults, kOff, 2},
    {"rangeTooWideStepReplaced", "bis=200000000000000000000\r\nschrittweite=0\r\n", kDefaults, kOff, 2},
    {"stepSmallButMoving", "von=0\r\nbis=1\r\nschrittweite=0,000001\r\n",
     {"0", "1", "-8", "-10", "10", "-10", "10", "0,000001"}, kOff, 0},
    // The value table would take more samples than the analyses allow.
    {"stepTooManySamples", "von=-1000\r\nbis=1000\r\nschrittweite=0,0001\r\n",
     {"-1000", "1000", "-8", "-10", "10", "-10", "10", "1"}, kOff, 1},
    {"stepAtSampleLimit", "von=0\r\nbis=4999999,5\r\nschrittweite=0,5\r\n",
     {"0", "4999999,5", "-8", "-10", "10", "-10", "10", "0,5"}, kOff, 0},
    {"stepOneSampleBeyondLimit", "von=0\r\nbis=5000000\r\nschrittweite=0,5\r\n",
     {"0", "5000000", "-8", "-10", "10", "-10", "10", "1"}, kOff, 1},
    // Even the default step gives too many samples: the range takes its defaults too.
    {"rangeTooWideForSampleLimit", "von=-10000000\r\nbis=10000000\r\n", kDefaults, kOff, 2},
    {"rangeAndStepTooManySamples", "von=0\r\nbis=50000000\r\nschrittweite=0,1\r\n", kDefaults, kOff, 3},
    {"checkBoxes", "autozoom=1\r\nMitte=0x10\r\nratio=abc\r\n", kDefaults, {true, true, false}, 0},
    {"checkBoxesOff", "autozoom=0x0\r\nMitte=0\r\nratio=\r\n", kDefaults, kOff, 0},
    {"keysIgnoreCase", "VON=-7\r\nAutoZoom=2\r\n", {"-7", "100", "-8", "-10", "10", "-10", "10", "1"},
     {true, false, false}, 0},
};

class Loading : public ::testing::TestWithParam<LoadCase> {};

// Whatever a case holds, the loaded fields must convert into analysis settings without throwing,
// with a positive step and an ordered range.
TEST_P(Loading, FieldsAfterLoading) {
    const auto& c = GetParam();
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The file starts with the "[]" header, so the keys sit in the empty-named section
    // LoadSettings reads. A null file writes nothing at all.
    if (c.file) WriteBytes(file, std::string("[]\r\n") + c.file);
    OptionsFields fields;
    const auto messages = LoadSettings(file, fields);
    for (OptionsField i : AllOptionsFields) EXPECT_EQ(fields.text(i), c.fields[IndexOf(i)]) << FieldKeys[i];
    for (OptionsCheck b : AllOptionsChecks) EXPECT_EQ(fields.checked(b), c.checks[IndexOf(b)]) << CheckKeys[b];
    EXPECT_EQ(static_cast<int>(messages.size()), c.messages);
    for (const auto& m : messages) {
        // rfind with position 0 tests for the prefix only.
        EXPECT_EQ(m.rfind("Ungültiger Wert", 0), 0u) << m;
        // Every message must name the file it came from.
        EXPECT_NE(m.find(file.string()), std::string::npos) << m;
    }
    // Whatever the file held, the analyses get usable settings.
    const AnalysisSettings s = AnalysisSettingsFrom(fields);
    EXPECT_GT(s.StepWidth, 0.0);
    EXPECT_LE(s.XFrom, s.XTo);
    EXPECT_FALSE(c.file == nullptr && std::filesystem::exists(file)) << "loading must not create the file";
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, Loading, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both bounds of a pair are read before the rule compares them, so an interval wholly above or
// below the designed one survives loading and is saved back unchanged.
TEST(Loading, PairsAreLoadedAsPairs) {
    struct Case {
        const char* name;
        const char* keys;
        // The order matches pairFields below.
        std::array<const char*, 6> shown;  // von, bis, xmin, xmax, ymin, ymax
        int messages;
    } cases[] = {
        {"aboveDesigned", "von=200\r\nbis=300\r\nxmin=20\r\nxmax=30\r\nymin=50\r\nymax=60\r\n",
         {"200", "300", "20", "30", "50", "60"}, 0},
        {"belowDesigned", "von=-300\r\nbis=-200\r\nxmin=-30\r\nxmax=-20\r\nymin=-60\r\nymax=-50\r\n",
         {"-300", "-200", "-30", "-20", "-60", "-50"}, 0},
        {"acrossDesigned", "von=-1000\r\nbis=1000\r\nxmin=-3\r\nxmax=3\r\nymin=-400\r\nymax=400\r\n",
         {"-1000", "1000", "-3", "3", "-400", "400"}, 0},
        {"upperBeforeLowerInTheFile", "bis=300\r\nvon=200\r\nxmax=30\r\nxmin=20\r\n",
         {"200", "300", "20", "30", "-10", "10"}, 0},
        {"equalBounds", "von=500\r\nbis=500\r\nxmin=40\r\nxmax=40\r\n", {"500", "500", "40", "40", "-10", "10"}, 0},
        {"decimalAboveDesigned", "von=100,5\r\nbis=100,75\r\nschrittweite=0,25\r\n",
         {"100,5", "100,75", "-10", "10", "-10", "10"}, 0},
        {"loneLowerAbove", "von=150\r\nymin=11\r\n", {"150", "150", "-10", "10", "11", "12"}, 0},
        {"loneUpperBelow", "bis=-150\r\nxmax=-11\r\n", {"-150", "-150", "-12", "-11", "-10", "10"}, 0},
        {"crossedAboveDesigned", "von=300\r\nbis=200\r\nymin=60\r\nymax=50\r\n",
         {"300", "300", "-10", "10", "60", "61"}, 2},
        {"crossedBelowDesigned", "von=-200\r\nbis=-300\r\nxmin=-20\r\nxmax=-30\r\n",
         {"-200", "-200", "-20", "-19", "-10", "10"}, 2},
        {"lettersInBis", "von=150\r\nbis=x\r\n", {"150", "150", "-10", "10", "-10", "10"}, 1},
    };
    // Pairs are checked as one: the lone-bound cases show a partner pushed onto or one past the
    // stored value. A crossed pair lifts the upper bound and reports two messages. Letters in bis
    // turn it into 0, and von 150 then lifts it back to 150 with one message only.
    const std::array<OptionsField, 6> pairFields = {OptionsField::Von,  OptionsField::Bis,  OptionsField::XMin,
                                                    OptionsField::XMax, OptionsField::YMin, OptionsField::YMax};
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // saved is removed in each round, so every SaveSettings call starts without a file.
    const auto saved = dir / "saved.ini";
    for (const auto& c : cases) {
        WriteBytes(file, std::string("[]\r\n") + c.keys);
        OptionsFields fields;
        const auto messages = LoadSettings(file, fields);
        EXPECT_EQ(static_cast<int>(messages.size()), c.messages) << c.name;
        for (std::size_t i = 0; i < pairFields.size(); ++i)
            EXPECT_EQ(fields.text(pairFields[i]), c.shown[i]) << c.name << ": " << FieldKeys[pairFields[i]];

        // "OK" in the options writes back what the fields show, and that loads as it is.
        std::filesystem::remove(saved);
        // SaveSettings sets epsilon, but this test does not check its value.
        double epsilon = 0;
        SaveSettings(saved, fields, epsilon);
        OptionsFields again;
        // Reloading what was saved must bring no messages, so every state the loading rules
        // produce is one they accept unchanged.
        EXPECT_TRUE(LoadSettings(saved, again).empty()) << c.name;
        for (OptionsField f : pairFields) {
            // The "?" default turns a missing key into a mismatch.
            EXPECT_EQ(ReadProfileString(saved, SettingsSection, FieldKeys[f], "?"), fields.text(f)) << c.name;
            EXPECT_EQ(again.text(f), fields.text(f)) << c.name;
        }
    }
}

// The dialog sees every field the load changes, each once the pair is in place.
TEST(Loading, PairChangesAreAnnounced) {
    // The callback reads the text when it is notified. Expecting exactly Von "200" then Bis "300"
    // means no interim value, such as von pushed against the designed bis 100, is announced, and
    // untouched fields are not announced at all.
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[]\r\nvon=200\r\nbis=300\r\n");
    OptionsFields fields;
    std::vector<std::pair<OptionsField, std::string>> seen;
    fields.onTextChanged = [&](OptionsField f) { seen.emplace_back(f, fields.text(f)); };
    LoadSettings(file, fields);
    const std::vector<std::pair<OptionsField, std::string>> expected = {{OptionsField::Von, "200"},
                                                                        {OptionsField::Bis, "300"}};
    EXPECT_EQ(seen, expected);
}

// The file holds schrittweite before von, yet the von message comes first, so messages follow a
// fixed key order, not the order of the file.
TEST(Loading, MessageNamesKeyValueAndReplacement) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[]\r\nschrittweite=0\r\nvon=-\r\n");
    OptionsFields fields;
    const auto messages = LoadSettings(file, fields);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Ungültiger Wert \"-\" für \"von\" in " + file.string() +
                               " (kein Dezimalwert); es gilt der Standardwert -100");
    EXPECT_EQ(messages[1], "Ungültiger Wert \"0\" für \"schrittweite\" in " + file.string() +
                               " (die Schrittweite muss größer als 0 sein); es gilt der Standardwert 1");
}

// Every message quotes the text the file holds, however the loading rules changed it before it
// was replaced, and names the value that applies instead, which is the default only when the
// rules leave it so.
TEST(Loading, MessagesQuoteTheFileAndNameWhatApplies) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The reason the character rule gives when it turns a text into a number.
    const std::string foreign = "erlaubt sind nur Ziffern, \"-\" und \",\"";
    // Builds the expected message from the stored text, the key, the file, the reason and what
    // applies instead.
    auto message = [&](const std::string& text, const std::string& key, const std::string& reason,
                       const std::string& applies) {
        return "Ungültiger Wert \"" + text + "\" für \"" + key + "\" in " + file.string() + " (" + reason +
               "); es gilt " + applies;
    };
    // Traces: von "1E308" goes through the character rule to 0, so "0" applies and not the
    // default. von "-" falls back to -100, which lies above bis -500 and is pulled down to -500. A
    // step of 0,00001 over 200..300 gives 100 / 0,00001 + 1 = 10.000.001 samples, one past the
    // limit.
    struct Case {
        const char* name;
        const char* keys;
        std::vector<std::string> messages;
        const char* von;
        const char* bis;
        const char* step;
    } cases[] = {
        {"vonExponentAndStepExponent", "von=1E308\r\nschrittweite=1E-3\r\n",
         {message("1E308", "von", foreign, "0"), message("1E-3", "schrittweite", foreign, "der Standardwert 1")},
         "0", "100", "1"},
        {"bothLetters", "von=abc\r\nbis=x5\r\n",
         {message("abc", "von", foreign, "0"), message("x5", "bis", foreign, "0")}, "0", "0", "1"},
        // The default -100 lies above bis, so the von/bis rule moves it there.
        {"defaultMovedByTheRule", "von=-\r\nbis=-500\r\n", {message("-", "von", "kein Dezimalwert", "-500")},
         "-500", "-500", "1"},
        // The reason names the range the file holds.
        {"rangeReplaced", "von=150\r\nbis=200000000000000000000\r\n",
         {message("150", "von",
                  "die Schrittweite ist zu klein für den Bereich von 150 bis 200000000000000000000",
                  "der Standardwert -100"),
          message("200000000000000000000", "bis",
                  "die Schrittweite ist zu klein für den Bereich von 150 bis 200000000000000000000",
                  "der Standardwert 100")},
         "-100", "100", "1"},
        {"crossedPair", "von=-50\r\nbis=-60\r\n", {message("-60", "bis", "bis ist kleiner als von -50", "-50")},
         "-50", "-50", "1"},
        // The step is checked against the stored range, which is above the designed one.
        {"stepAgainstStoredRange", "von=200\r\nbis=300\r\nschrittweite=0,00001\r\n",
         {message("0,00001", "schrittweite",
                  "die Schrittweite ergibt 10.000.001 Stützstellen von 200 bis 300, höchstens 10.000.000 sind möglich",
                  "der Standardwert 1")},
         "200", "300", "1"},
        {"stepZero", "schrittweite=0\r\n",
         {message("0", "schrittweite", "die Schrittweite muss größer als 0 sein", "der Standardwert 1")}, "-100",
         "100", "1"},
    };
    // Loading must report through its return value alone, and the character rule leaves "1E5" as
    // 0, a number. So onConversionError must stay silent throughout.
    for (const auto& c : cases) {
        WriteBytes(file, std::string("[]\r\n") + c.keys);
        OptionsFields fields;
        int conversionErrors = 0;
        fields.onConversionError = [&](const std::string&) { ++conversionErrors; };
        EXPECT_EQ(LoadSettings(file, fields), c.messages) << c.name;
        EXPECT_EQ(fields.text(OptionsField::Von), c.von) << c.name;
        EXPECT_EQ(fields.text(OptionsField::Bis), c.bis) << c.name;
        EXPECT_EQ(fields.text(OptionsField::Schrittweite), c.step) << c.name;
        // Typing into the fields afterwards: the character rule works as always, silently.
        fields.setText(OptionsField::Schrittweite, "1E5");
        EXPECT_EQ(fields.text(OptionsField::Schrittweite), "0") << c.name;
        EXPECT_EQ(conversionErrors, 0) << c.name;
    }
}

// A file from an editor that saves "UTF-8 with BOM".
TEST(Loading, ByteOrderMarkBeforeTheHeader) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The three bytes before "[" must not hide the header, or no key would be found.
    WriteBytes(file, "\xEF\xBB\xBF[]\r\nvon=-5\r\nbis=5\r\nautozoom=1\r\n");
    OptionsFields fields;
    EXPECT_TRUE(LoadSettings(file, fields).empty());
    EXPECT_EQ(fields.text(OptionsField::Von), "-5");
    EXPECT_EQ(fields.text(OptionsField::Bis), "5");
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
}

// The message expected for a file over the size limit.
std::string TooLargeMessage(const std::filesystem::path& file) {
    return "Die Datei \"" + file.string() + "\" kann nicht gelesen werden: sie ist größer als 1 MB; es gelten die "
           "Standardwerte";
}

TEST(Loading, FileBeyondOneMegabyteIsNotReadAndTheDefaultsApply) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The padding line starts with ';', and the read case below expects no message from it.
    std::string content = "[]\r\nvon=5\r\nschrittweite=0,5\r\nautozoom=1\r\n;";
    content += std::string(1024 * 1024 - 1 - content.size(), '-');  // with the line end one byte more than 1 MB
    WriteBytes(file, content + "\r\n");
    OptionsFields fields;
    // Exactly one message. The fields keep every default although the file holds von=5 and
    // autozoom=1, so nothing is read in part.
    EXPECT_EQ(LoadSettings(file, fields), std::vector<std::string>{TooLargeMessage(file)});
    for (OptionsField i : AllOptionsFields) EXPECT_EQ(fields.text(i), kDefaults[IndexOf(i)]) << FieldKeys[i];
    EXPECT_FALSE(fields.checked(OptionsCheck::AutoZoom));

    // A byte less, and it is read.
    content.pop_back();
    // Now 1.048.576 bytes, exactly 1 MB, which is still read.
    WriteBytes(file, content + "\r\n");
    OptionsFields read;
    EXPECT_TRUE(LoadSettings(file, read).empty());
    EXPECT_EQ(read.text(OptionsField::Von), "5");
}

// A pipe without a writer, a socket or a device in the settings file's place: refused at once,
// and the defaults apply.
TEST(Loading, NoRegularFileIsRefusedWithTheDefaults) {
    // Each special file yields one message and the defaults without throwing, unlike a directory
    // in the file's place, which throws FileError.
    TempDir dir;
    const auto files = test::NonRegularFiles(dir);
    ASSERT_GE(files.size(), 3u);
    for (const auto& special : files) {
        OptionsFields loaded;
        EXPECT_EQ(LoadSettings(special.path, loaded),
                  std::vector<std::string>{"Die Datei \"" + special.path.string() +
                                           "\" kann nicht gelesen werden: sie ist keine gewöhnliche Datei; es gelten die "
                                           "Standardwerte"})
            << special.name;
        for (OptionsField i : AllOptionsFields) EXPECT_EQ(loaded.text(i), kDefaults[IndexOf(i)]) << special.name;
    }
}

// Keys far apart in a file of almost a megabyte of blank lines.
TEST(Loading, MegabyteOfBlankLines) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    std::string content = "[]\r\nvon=-5\r\n";
    // Bare "\n" line ends. With the 19-byte tail the file ends one byte under MaxProfileSize, so
    // it is read in full.
    content += std::string(MaxProfileSize - content.size() - 20, '\n');
    content += "bis=5\r\nautozoom=1\r\n";
    WriteBytes(file, content);
    ASSERT_LE(content.size(), MaxProfileSize);
    OptionsFields fields;
    EXPECT_TRUE(LoadSettings(file, fields).empty());
    EXPECT_EQ(fields.text(OptionsField::Von), "-5");
    EXPECT_EQ(fields.text(OptionsField::Bis), "5");
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
}

TEST(Loading, TooManySamplesNamesTheCount) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // 2 / 0,0000001 + 1 = 20.000.001 samples, named with dots as thousands separators.
    WriteBytes(file, "[]\r\nvon=0\r\nbis=2\r\nschrittweite=0,0000001\r\n");
    OptionsFields fields;
    const auto messages = LoadSettings(file, fields);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Ungültiger Wert \"0,0000001\" für \"schrittweite\" in " + file.string() +
                               " (die Schrittweite ergibt 20.000.001 Stützstellen von 0 bis 2, höchstens "
                               "10.000.000 sind möglich); es gilt der Standardwert 1");
    EXPECT_EQ(fields.text(OptionsField::Schrittweite), "1");
}

TEST(Loading, ConversionErrorsWhileLoadingAreNotShownTwice) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The stored von "-" is no number and is replaced by the default, with one message.
    WriteBytes(file, "[]\r\nvon=-\r\nbis=50\r\n");
    OptionsFields fields;
    int shown = 0;
    fields.onConversionError = [&](const std::string&) { ++shown; };
    const auto messages = LoadSettings(file, fields);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(shown, 0);
    // After loading, typing reports through onConversionError again.
    fields.setText(OptionsField::Von, ",");  // typing after loading reports again
    EXPECT_EQ(shown, 1);
}

TEST(Loading, AutoZoomHidesTheManualWindow) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[]\r\nautozoom=1\r\n");
    OptionsFields on;
    LoadSettings(file, on);
    EXPECT_FALSE(on.manualWindowVisible());
    EXPECT_TRUE(on.centerOriginVisible());

    WriteBytes(file, "[]\r\nautozoom=0\r\n");
    OptionsFields off;
    LoadSettings(file, off);
    EXPECT_TRUE(off.manualWindowVisible());
    EXPECT_FALSE(off.centerOriginVisible());  // the manual window takes its room
}

TEST(Loading, UnreadableFileIsAnError) {
    TempDir dir;
    // A directory in the file's place cannot be opened as a file, and LoadSettings throws instead
    // of returning messages.
    std::filesystem::create_directory(dir / "fgraph.ini");
    OptionsFields fields;
    EXPECT_THROW(LoadSettings(dir / "fgraph.ini", fields), FileError);
}

// Keys come in a fixed order with checks as 0 or 1. epsilon takes the value for Genauigkeit -12,
// and the file loads back to the same fields.
TEST(Saving, WritesEveryKeyInOrder) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    OptionsFields fields;
    fields.setText(OptionsField::Von, "-2,5");
    fields.setText(OptionsField::Genauigkeit, "-12");
    fields.setText(OptionsField::Schrittweite, "0,25");
    fields.setChecked(OptionsCheck::KeepRatio, true);
    double epsilon = 0;
    SaveSettings(file, fields, epsilon);
    EXPECT_EQ(epsilon, 1e-12);
    EXPECT_EQ(ReadBytes(file),
              "[]\r\nvon=-2,5\r\nbis=100\r\nautozoom=0\r\nMitte=0\r\nratio=1\r\ngenauigkeit 10^-=-12\r\n"
              "xmin=-10\r\nxmax=10\r\nymin=-10\r\nymax=10\r\nschrittweite=0,25\r\n");

    OptionsFields again;
    EXPECT_TRUE(LoadSettings(file, again).empty());
    for (OptionsField i : AllOptionsFields) EXPECT_EQ(again.text(i), fields.text(i));
    for (OptionsCheck b : AllOptionsChecks) EXPECT_EQ(again.checked(b), fields.checked(b));
}

// A comment line before the header and the unknown key notiz stay in place. Missing keys are added
// after the section's last key, before the blank line. The other section's von=1 is neither read
// (von stays -100) nor touched.
TEST(Saving, KeepsForeignLines) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "; meine Einstellungen\r\n[]\r\nbis=7\r\nnotiz=bleibt\r\n\r\n[andere]\r\nvon=1\r\n");
    OptionsFields fields;
    LoadSettings(file, fields);
    double epsilon = 0;
    SaveSettings(file, fields, epsilon);
    EXPECT_EQ(ReadBytes(file),
              "; meine Einstellungen\r\n[]\r\nbis=7\r\nnotiz=bleibt\r\nvon=-100\r\nautozoom=0\r\nMitte=0\r\n"
              "ratio=0\r\ngenauigkeit 10^-=-8\r\nxmin=-10\r\nxmax=10\r\nymin=-10\r\nymax=10\r\nschrittweite=1\r\n"
              "\r\n[andere]\r\nvon=1\r\n");
}

// setText leaves each of these texts as it is: "-" and "," are no numbers, and a step of 0 or -1
// passes the typing rule. Saving must throw before writing anything and leave epsilon as it was.
TEST(Saving, RefusesTextsThatAreNoNumbers) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[]\r\nvon=-3\r\n");
    struct Case {
        OptionsField field;
        const char* text;
    } cases[] = {{OptionsField::Von, "-"}, {OptionsField::Bis, ","}, {OptionsField::Schrittweite, "0"}, {OptionsField::Schrittweite, "-1"}, {OptionsField::Schrittweite, "1,,"}};
    for (const auto& c : cases) {
        OptionsFields fields;
        fields.setText(c.field, c.text);
        double epsilon = 7;
        EXPECT_THROW(SaveSettings(file, fields, epsilon), SettingsError) << c.text;
        EXPECT_EQ(epsilon, 7);
        EXPECT_THROW(AnalysisSettingsFrom(fields), SettingsError) << c.text;
    }
    // The file still holds only what was written first, so no key was written in part.
    EXPECT_EQ(ReadBytes(file), "[]\r\nvon=-3\r\n");
}

// The FileError must name the path that failed.
TEST(Saving, FileThatCannotBeWrittenNamesIt) {
    TempDir dir;
    const auto folder = dir / "fgraph.ini";
    std::filesystem::create_directory(folder);
    OptionsFields fields;
    double epsilon = 7;
    try {
        SaveSettings(folder, fields, epsilon);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos);
    }
    EXPECT_EQ(epsilon, 7);  // the first key already failed
}

TEST(Settings, AnalysisAndPlotValues) {
    OptionsFields fields;
    // The designed fields give -100..100, step 1 and an epsilon of 1e-8 from Genauigkeit -8.
    AnalysisSettings a = AnalysisSettingsFrom(fields);
    EXPECT_EQ(a.XFrom, -100.0);
    EXPECT_EQ(a.XTo, 100.0);
    EXPECT_EQ(a.StepWidth, 1.0);
    EXPECT_EQ(a.Epsilon, 1e-8);
    fields.setText(OptionsField::Von, "0");
    fields.setText(OptionsField::Bis, "1");
    fields.setText(OptionsField::Schrittweite, "0,3");
    fields.setText(OptionsField::Genauigkeit, "-20");
    a = AnalysisSettingsFrom(fields);
    EXPECT_EQ(a.XFrom, 0.0);
    EXPECT_EQ(a.XTo, 1.0);
    EXPECT_EQ(a.StepWidth, 0.3);
    EXPECT_EQ(a.Epsilon, 1e-20);
    EXPECT_GT(a.Epsilon, 0.0);

    // With AutoZoom on, PlotSettingsFrom still passes on the manual bounds as typed.
    fields.setText(OptionsField::XMax, "4");
    fields.setText(OptionsField::XMin, "-3");
    fields.setText(OptionsField::YMin, "2");
    fields.setChecked(OptionsCheck::AutoZoom, true);
    const PlotSettings p = PlotSettingsFrom(fields);
    EXPECT_TRUE(p.AutoZoom);
    EXPECT_FALSE(p.CenterOrigin);
    EXPECT_EQ(p.XMin, -3);
    EXPECT_EQ(p.XMax, 4);
    EXPECT_EQ(p.YMin, 2);
    EXPECT_EQ(p.YMax, 10);
}

// The quotients in the commented cases fall short in binary, yet the expected counts are the whole
// numbers plus one, so the count does not simply truncate the binary quotient. 5..5 gives one
// sample for any step.
TEST(Settings, SampleLimit) {
    struct Case {
        const char* von;
        const char* bis;
        const char* step;
        const char* count;  // the count the reason names; nullptr: accepted
    } cases[] = {
        {"-100", "100", "1", nullptr},
        {"0", "9999999", "1", nullptr},            // exactly 10.000.000 samples
        {"0", "10000000", "1", "10.000.001"},
        {"0", "10000000,5", "1", "10.000.001"},    // the last step would pass bis
        {"5", "5", "0,000000001", nullptr},        // one sample, however small the step
        // In binary these quotients fall a hair short of the whole number the texts give.
        {"-1000", "1000", "0,0001", "20.000.001"},
        {"0", "1", "0,0000000001", "10.000.000.001"},
        {"-100", "100", "0,0001", nullptr},        // 2.000.001
        {"-100", "100", "0,00002", "10.000.001"},
        {"-100", "99,99998", "0,00002", nullptr},  // 10.000.000
        {"-100", "100", "0,0000200002", nullptr},  // 9.999.901
        {"0", "1000000", "0,0009765625", "1.024.000.001"},
    };
    for (const auto& c : cases) {
        OptionsFields fields;
        // Bis goes in before Von so Von's rule compares against the new bis. The assertion below
        // checks that Von kept its typed text.
        fields.setText(OptionsField::Bis, c.bis);
        fields.setText(OptionsField::Von, c.von);
        fields.setText(OptionsField::Schrittweite, c.step);
        ASSERT_EQ(fields.text(OptionsField::Von), c.von);
        const auto problems = CheckAnalysisFields(fields);
        if (!c.count) {
            // The streamed reason is evaluated only on failure, that is when problems is not
            // empty.
            EXPECT_TRUE(problems.empty()) << c.von << ".." << c.bis << " / " << c.step << ": " << problems[0].reason;
            EXPECT_NO_THROW(AnalysisSettingsFrom(fields));
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.step;
        EXPECT_EQ(problems[0].field, OptionsField::Schrittweite);
        // The reason quotes von and bis as typed and the count with dots as thousands separators.
        EXPECT_EQ(problems[0].reason, std::string("die Schrittweite ergibt ") + c.count + " Stützstellen von " + c.von +
                                          " bis " + c.bis + ", höchstens 10.000.000 sind möglich");
        EXPECT_THROW(AnalysisSettingsFrom(fields), SettingsError) << c.step;
    }
}

// The step is too small when adding it to the end of larger magnitude leaves that value unchanged.
// Doubles near 1e17 lie 16 apart (2^56 <= 1e17 < 2^57), so 16 moves a sample there and 1 does not.
TEST(Settings, StepTooSmallLooksAtTheEndOfLargestMagnitude) {
    EXPECT_FALSE(StepTooSmallForRange(-5, 5, 0.1));
    EXPECT_FALSE(StepTooSmallForRange(0, 1e15, 0.5));
    EXPECT_TRUE(StepTooSmallForRange(0, 1e17, 1));     // 1e17 + 1 is 1e17
    EXPECT_TRUE(StepTooSmallForRange(-1e17, 0, 1));    // the negative end counts alike
    EXPECT_FALSE(StepTooSmallForRange(1e17, 1e17, 100));
    EXPECT_TRUE(StepTooSmallForRange(1e17, 1e17, 1));
    EXPECT_FALSE(StepTooSmallForRange(-1e17, 0, 16));  // 16 is one unit in the last place there
}

TEST(Settings, SampleCountHasNoOverflow) {
    // (1 - (-1)) / 0,5 + 1 = 5. For 0..1,05 at 0,1 the last step would pass bis, so the count is
    // 10 + 1 = 11.
    EXPECT_EQ(AnalysisSampleCount(-1.0, 1.0, 0.5), 5.0L);
    EXPECT_EQ(AnalysisSampleCount(2.0, 2.0, 1.0), 1.0L);
    EXPECT_EQ(AnalysisSampleCount(0.0, 1.0, 0.1), 11.0L);
    EXPECT_EQ(AnalysisSampleCount(0.0, 1.05, 0.1), 11.0L);
    // The quotient is about 6,9e631, beyond the range of double, which is why the count is a long
    // double.
    const long double huge = AnalysisSampleCount(-1.7e308, 1.7e308, 4.9e-324);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 1e600L);
}

// Equal bounds on an axis refuse both fields of that pair unless AutoZoom is on, and bounds one
// apart pass. Each reason names the key with "muss" and the shared value with "sind beide".
TEST(Settings, ManualWindowWithEqualBounds) {
    struct Case {
        const char* name;
        bool autoZoom;
        std::array<const char*, 4> bounds;  // xmin, xmax, ymin, ymax as set in this order
        std::vector<OptionsField> refused;
    } cases[] = {
        {"designed", false, {"-10", "10", "-10", "10"}, {}},
        {"xEqual", false, {"10", "10", "-10", "10"}, {OptionsField::XMin, OptionsField::XMax}},
        {"yEqual", false, {"-10", "10", "-3", "-3"}, {OptionsField::YMin, OptionsField::YMax}},
        {"bothEqual", false, {"10", "10", "10", "10"}, {OptionsField::XMin, OptionsField::XMax, OptionsField::YMin, OptionsField::YMax}},
        {"oneApart", false, {"9", "10", "9", "10"}, {}},
        {"equalButAutoZoom", true, {"10", "10", "10", "10"}, {}},
    };
    for (const auto& c : cases) {
        OptionsFields fields;
        fields.setChecked(OptionsCheck::AutoZoom, c.autoZoom);
        // Raise the upper bounds first so that the rules leave the lower ones as typed.
        fields.setText(OptionsField::XMax, c.bounds[1]);
        fields.setText(OptionsField::XMin, c.bounds[0]);
        fields.setText(OptionsField::YMax, c.bounds[3]);
        fields.setText(OptionsField::YMin, c.bounds[2]);
        const auto problems = CheckPlotFields(fields);
        std::vector<OptionsField> refused;
        for (const auto& p : problems) refused.push_back(p.field);
        EXPECT_EQ(refused, c.refused) << c.name;
        for (const auto& p : problems) {
            const std::string key(FieldKeys[p.field]);
            EXPECT_NE(p.reason.find(key + " muss"), std::string::npos) << c.name << ": " << p.reason;
            EXPECT_NE(p.reason.find("sind beide " + fields.text(p.field)), std::string::npos) << c.name << ": " << p.reason;
        }
    }
}

TEST(Settings, EpsilonIsTheNearestDouble) {
    // from_chars yields the double nearest each decimal text, so EpsilonFor must return exactly
    // that value, not a power computed by repeated division.
    for (int n = -1; n >= -20; --n) {
        const std::string text = "1e" + std::to_string(n);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(EpsilonFor(n), expected) << n;
    }
    // Exponents outside -20..-1 take the value of the nearer end.
    EXPECT_EQ(EpsilonFor(-30), EpsilonFor(-20));
    EXPECT_EQ(EpsilonFor(3), EpsilonFor(-1));
}

}  // namespace
}  // namespace fg
