#include "platform/atomicfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "full_disk.h"
#include "platform/fileerror.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "temp_dir.h"

namespace fg {
namespace {

namespace fs = std::filesystem;
using test::FullDisk;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e.what();
    }
    return std::nullopt;
}

const std::string kOld = "die alte Datei\r\n";

// Every writer on the mechanism, each asked to write far more than the disk takes.
struct Writer {
    const char* name;
    std::function<void(const fs::path&)> write;
};
const Writer kWriters[] = {
    {"ReplaceFileContents", [](const fs::path& p) { ReplaceFileContents(p, std::string(200000, 'x')); }},
    {"TextFile",
     [](const fs::path& p) {
         TextFile out(p);
         for (int i = 0; i < 10000; ++i) {
             out.write("Zeile");
             out.endLine();
         }
         out.close();
     }},
    {"WriteProfileString", [](const fs::path& p) { WriteProfileString(p, "", "notiz", std::string(5000, 'n')); }},
};

TEST(AtomicFile, FullDiskKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    for (const auto& w : kWriters) {
        for (std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
            TempDir dir;
            const auto file = dir / "datei.txt";
            WriteBytes(file, kOld);
            std::optional<std::string> error;
            {
                FullDisk disk(room);
                error = ErrorOf([&] { w.write(file); });
                EXPECT_GT(FullDisk::calls(), 0) << w.name << ": the write call was not reached";
            }
            ASSERT_TRUE(error) << w.name << " " << room;
            EXPECT_EQ(*error, "Die Datei \"" + file.string() +
                                  "\" kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger")
                << w.name;
            EXPECT_EQ(ReadBytes(file), kOld) << w.name << " " << room;
            EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"datei.txt"}) << w.name << " " << room;
        }
    }
}

TEST(AtomicFile, NothingReplacesTheFileUntilTheCommit) {
    TempDir dir;
    const auto file = dir / "datei.txt";
    WriteBytes(file, kOld);
    {
        AtomicFile out(file);
        out.write("neu");
        EXPECT_EQ(ReadBytes(file), kOld);
        EXPECT_EQ(FolderEntries(dir.path()).size(), 2u);  // the file and the temporary one
    }  // dropped, as when an exception ends the work half-way
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"datei.txt"});

    // A text file that is never closed is dropped the same way.
    EXPECT_THROW(
        {
            TextFile out(file);
            out.write("halb geschrieben");
            throw std::overflow_error("Überlauf");
        },
        std::overflow_error);
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"datei.txt"});

    // A file that did not exist is not made either.
    { AtomicFile out(dir / "neu.txt"); }
    EXPECT_FALSE(fs::exists(dir / "neu.txt"));

    AtomicFile out(file);
    out.write("neu");
    out.write(std::string(100000, 'y'));  // beyond the buffer
    out.commit();
    EXPECT_EQ(ReadBytes(file), "neu" + std::string(100000, 'y'));
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"datei.txt"});
}

TEST(AtomicFile, LinkPermissionsAndLongNamesAreKept) {
    TempDir dir;
    const auto real = dir / "echt.txt";
    const auto link = dir / "verweis.txt";
    WriteBytes(real, kOld);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("echt.txt", link);  // relative, as links into a dotfiles folder often are
    ReplaceFileContents(link, "neu");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "neu");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A new file gets the permissions any new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ReplaceFileContents(dir / "frisch.txt", "x");
    EXPECT_EQ(static_cast<mode_t>(fs::status(dir / "frisch.txt").permissions()), 0666 & ~mask);

    // The temporary file's suffix must not make a name too long that fits the folder itself.
    const auto longName = dir / std::string(250, 'l');
    ReplaceFileContents(longName, "lang");
    EXPECT_EQ(ReadBytes(longName), "lang");
    EXPECT_EQ(FolderEntries(dir.path()).size(), 4u);
}

TEST(AtomicFile, WriteProtectedFileIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
    TempDir dir;
    const auto file = dir / "geschuetzt.txt";
    WriteBytes(file, kOld);
    fs::permissions(file, fs::perms::owner_read);
    const auto error = ErrorOf([&] { ReplaceFileContents(file, "neu"); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Zugriff verweigert"), std::string::npos) << *error;
    EXPECT_EQ(ReadBytes(file), kOld);
}

// A device has no contents to keep: it is written, never renamed over.
TEST(AtomicFile, DevicesAreWrittenDirectly) {
    if (!fs::exists("/dev/null") || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/null or /dev/full";
    ReplaceFileContents("/dev/null", "weg");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const auto error = ErrorOf([] { ReplaceFileContents("/dev/full", "voll"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Die Datei \"/dev/full\" kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// /dev/stdout redirected into a file names that open file: it stays the file that is open,
// so whatever else goes to it lands in the same file.
TEST(AtomicFile, NameOfAnOpenFileIsWrittenDirectly) {
    if (!fs::exists("/dev/fd")) GTEST_SKIP() << "no /dev/fd";
    TempDir dir;
    const auto file = dir / "umgeleitet.txt";
    WriteBytes(file, kOld);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(fd, &before), 0);
    ReplaceFileContents("/dev/fd/" + std::to_string(fd), "neu");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    ::close(fd);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes(file), "neu");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"umgeleitet.txt"});
}

// A link is written through, also when the file it names is not there yet: the link stays, and
// the file it names is made or replaced in its own folder.
TEST(AtomicFile, LinksAreWrittenThrough) {
    TempDir dir;
    fs::create_directory(dir / "ziel");
    fs::create_directory(dir / "links");
    struct Case {
        const char* name;
        const char* link;    // in dir/links
        fs::path pointsTo;   // as the link holds it
        fs::path written;    // the file that gets the contents
        bool existsBefore;
    } cases[] = {
        {"relativeDangling", "a.txt", "../ziel/a.txt", dir / "ziel" / "a.txt", false},
        {"absoluteDangling", "b.txt", dir / "ziel" / "b.txt", dir / "ziel" / "b.txt", false},
        {"relativeExisting", "c.txt", "../ziel/c.txt", dir / "ziel" / "c.txt", true},
        {"linkToLink", "d.txt", "a.txt", dir / "ziel" / "a.txt", true},
    };
    for (const auto& c : cases) {
        const auto link = dir / "links" / c.link;
        if (c.existsBefore && !fs::exists(c.written)) WriteBytes(c.written, kOld);
        fs::create_symlink(c.pointsTo, link);
        for (const auto& writer : kWriters) {
            SCOPED_TRACE(std::string(c.name) + " " + writer.name);
            writer.write(link);
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::read_symlink(link), c.pointsTo);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.written)));
            EXPECT_EQ(ReadBytes(link), ReadBytes(c.written));
            EXPECT_NE(ReadBytes(c.written), kOld);
        }
    }
    // No temporary file is left anywhere.
    EXPECT_EQ(FolderEntries(dir / "ziel"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(FolderEntries(dir / "links"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));

    // A ring of links is refused with a German reason.
    fs::create_symlink("ring2", dir / "ring1");
    fs::create_symlink("ring1", dir / "ring2");
    const auto error = ErrorOf([&] { ReplaceFileContents(dir / "ring1", "x"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "Die Datei \"" + (dir / "ring1").string() +
                          "\" kann nicht geschrieben werden: zu viele symbolische Verknüpfungen hintereinander");
}

TEST(AtomicFile, ErrorsNameTheFile) {
    TempDir dir;
    fs::create_directory(dir / "ordner");
    WriteBytes(dir / "datei", "kein Ordner");
    struct Case {
        fs::path file;
        const char* reason;
    } cases[] = {
        {dir / "ordner", "der Name gehört zu einem Ordner"},
        {dir / "fehlt" / "x.txt", "der Ordner existiert nicht"},
        {dir / "datei" / "x.txt", "ein Teil des Pfades ist kein Ordner"},
    };
    for (const auto& c : cases) {
        const auto error = ErrorOf([&] { ReplaceFileContents(c.file, "x"); });
        ASSERT_TRUE(error) << c.file;
        EXPECT_EQ(*error, "Die Datei \"" + c.file.string() + "\" kann nicht geschrieben werden: " + c.reason);
    }
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"datei", "ordner"}));
}

}  // namespace
}  // namespace fg
