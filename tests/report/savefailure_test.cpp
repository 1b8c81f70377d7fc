// A save that fails half-way, as on a disk that runs full, leaves the previous file byte for
// byte as it was and nothing beside it: the report, the value table file and the picture.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "full_disk.h"
#include "function_fixture.h"
#include "gui_app.h"
#include "temp_dir.h"
#include "formula/enginecontext.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "report/graphpicture.h"
#include "report/resultsreport.h"
#include "report/valuetablefile.h"

namespace fg::test {
namespace {

namespace fs = std::filesystem;

// The largest file this process may write. Beyond it the system refuses the write (EFBIG)
// the way a full disk refuses it; the signal that would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveFailure : public ::testing::Test {
protected:
    EngineContext engine;
    void SetUp() override {
        EnsureGuiApp();
        engine.ShowErrors = false;
    }

    struct Save {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> save;
    };

    // Each writer with what it writes to a file; each file is far longer than 100 bytes.
    std::vector<Save> saves() {
        return {
            {"report", "bericht.txt", [this](const fs::path& p) { WriteResultsReport(p, report); }},
            {"valueTable", "tabelle.txt",
             [this](const fs::path& p) { WriteValueTableFile(p, "X^2", engine, fn, analysis); }},
            {"picture", "graph.bmp", [this](const fs::path& p) { SaveGraphPicture(p, {385, 385}, engine, fn, analysis, plot); }},
        };
    }

    // The error of a save on a disk with room for `room` bytes.
    static std::optional<std::string> SaveOnFullDisk(const Save& s, const fs::path& file, std::size_t room) {
        FullDisk disk(room);
        try {
            s.save(file);
        } catch (const FileError& e) {
            return e.what();
        }
        return std::nullopt;
    }

    // The error of a save that runs into `limit`, taken back before anything is checked.
    static std::optional<std::string> SaveWithLimit(const Save& s, const fs::path& file, rlim_t limit) {
        std::optional<std::string> error;
        {
            FileSizeLimit full(limit);
            try {
                s.save(file);
            } catch (const FileError& e) {
                error = e.what();
            }
        }
        return error;
    }

    ReportContents report{{"X^2", "2*X", "2", "0"}, "Die Funktion ist achsensymmetrisch zur y-Achse", {}, {}, {}};
    FunctionState fn = MakeFunction("X*X", "2*X", "2", "0");
    AnalysisSettings analysis;
    PlotSettings plot;
};

TEST_F(SaveFailure, WriteRefusedByTheSystemKeepsThePreviousFile) {
    const std::string previous = "die Datei von gestern\r\nmit zwei Zeilen\r\n";
    for (const auto& s : saves()) {
        TempDir dir;
        const fs::path file = dir / s.file;
        WriteBytes(file, previous);
        const auto error = SaveWithLimit(s, file, 100);
        ASSERT_TRUE(error) << s.name << ": no error";
        EXPECT_EQ(*error, "Die Datei \"" + file.string() + "\" kann nicht geschrieben werden: die Datei ist zu groß");
        EXPECT_EQ(ReadBytes(file), previous) << s.name;
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{s.file}) << s.name;

        // Where there was no file, there is none afterwards either.
        const fs::path fresh = dir / (std::string("neu-") + s.file);
        EXPECT_TRUE(SaveWithLimit(s, fresh, 100)) << s.name;
        EXPECT_FALSE(fs::exists(fresh)) << s.name;
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{s.file}) << s.name;

        // With room enough the same save replaces the file.
        s.save(file);
        EXPECT_NE(ReadBytes(file), previous) << s.name;
        EXPECT_GT(fs::file_size(file), 100u) << s.name;
    }
}

// As a user met it: the disk fills up after the first bytes of the new file.
TEST_F(SaveFailure, FullDiskKeepsThePreviousFile) {
    const std::string previous = "die Datei von gestern\r\n";
    for (const auto& s : saves()) {
        TempDir dir;
        const fs::path file = dir / s.file;
        WriteBytes(file, previous);
        const auto error = SaveOnFullDisk(s, file, 100);
        ASSERT_TRUE(error) << s.name << ": no error";
        EXPECT_EQ(*error, "Die Datei \"" + file.string() +
                              "\" kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger");
        EXPECT_EQ(ReadBytes(file), previous) << s.name;
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{s.file}) << s.name;
    }
}

// An overflow ends the value table half-way: what the previous save wrote stays the file.
TEST_F(SaveFailure, FaultWhileWritingTheTableKeepsThePreviousFile) {
    TempDir dir;
    const fs::path file = dir / "tabelle.txt";
    const std::string previous = "die Tabelle von gestern\r\n";
    WriteBytes(file, previous);
    FunctionState big = MakeFunction("1E307*X", "1E307", "0", "0");
    AnalysisSettings range;
    range.XFrom = 0;
    range.XTo = 100;  // 1E307*X leaves the double range at X = 18
    EXPECT_THROW(WriteValueTableFile(file, "1E307*X", engine, big, range), FloatingPointFault);
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"tabelle.txt"});
}

}  // namespace
}  // namespace fg::test
