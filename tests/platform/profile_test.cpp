/*
 * Exercises the settings-file functions: reading strings and integers by section and key, writing
 * one key while keeping every other byte, and ProfileContents, which answers many keys from a
 * single reading. The cases cover keys and sections matched without regard to case, trimmed
 * blanks, CRLF and LF line ends, a last line cut after its CR, and a leading UTF-8 byte order
 * mark. They also cover a 1 MB size limit, files that are not regular, and failures that name the
 * file. Every test works in its own TempDir, and ProfilePathTest saves and restores
 * XDG_CONFIG_HOME and HOME around the ProfilePath cases.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/fileerror.h"
#include "unusual_files.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// "[]" is the section whose name is the empty string. The "von=-5" line stands before any header,
// so it never answers for "[]". "Von=-50" does answer, since key names ignore case.
const std::string kSample =
    "; settings of the analysis\r\n"
    "von=-5\r\n"           // before any header: belongs to no section
    "[]\r\n"
    "Von=-50\r\n"
    "  bis  =  70  \r\n"
    "leer=\r\n"
    "autozoom=1\r\n"
    "Mitte=0x10\r\n"
    "ratio=abc\r\n"
    "\r\n"
    "[Fenster]\r\n"
    "xmin=3\r\n";

TEST(ProfileRead, TextKeys) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"", "von", "-50"},       // key names ignore case, the header-less line is not in "[]"
        {"", "BIS", "70"},        // blanks around key and value are dropped
        {"", "leer", ""},         // an existing empty value is not the default
        {"", "xmin", "default"},  // belongs to another section
        {"fenster", "xmin", "3"},
        {"", "fehlt", "default"},
        {"nirgends", "von", "default"},
    };
    // All cases read the same file; "fenster" finds "[Fenster]", so section names ignore case as
    // well.
    for (const auto& c : cases)
        EXPECT_EQ(ReadProfileString(file, c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
}

TEST(ProfileRead, WholeNumbers) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    struct Case {
        const char* value;  // nullptr: key missing
        long long expected;
    } cases[] = {
        {"1", 1}, {"0", 0}, {"0x10", 16}, {"0X1f", 31}, {"-3", -3}, {"+7", 7}, {" 12 ", 12},
        {"-0x10", -16}, {"abc", 99}, {"1abc", 99}, {"", 99}, {"0x", 99}, {"1,5", 99}, {"--1", 99},
        {"99999999999999999999", 99}, {nullptr, 99},
    };
    // Each case rewrites the file, so autozoom holds just that value or is missing. Accepted are
    // decimals with one optional sign, and hex after 0x or 0X, also with a minus. Trailing text, a
    // decimal comma, a doubled sign, a bare "0x" and a value too large for long long all give the
    // default 99.
    for (const auto& c : cases) {
        WriteBytes(file, c.value ? std::string("[]\nautozoom=") + c.value + "\n" : std::string("[]\n"));
        EXPECT_EQ(ReadProfileInteger(file, "", "autozoom", 99), c.expected) << (c.value ? c.value : "(missing)");
    }
}

TEST(ProfileRead, MissingFileGivesDefaults) {
    TempDir dir;
    const auto file = dir / "nicht-da.ini";
    EXPECT_EQ(ReadProfileString(file, "", "von", "-100"), "-100");
    EXPECT_EQ(ReadProfileInteger(file, "", "autozoom", 0), 0);
    // Reading never creates the file it was asked about.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ProfileRead, FolderInsteadOfFileIsAnErrorNamingIt) {
    TempDir dir;
    const auto folder = dir / "fgraph.ini";
    std::filesystem::create_directory(folder);
    // A folder at the path throws FileError instead of giving the default. Its message holds the
    // path, and file() returns it unchanged.
    try {
        ReadProfileString(folder, "", "von", "-100");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
        EXPECT_EQ(e.file(), folder);
    }
}

TEST(ProfileWrite, ReplacesOnlyTheKeyLine) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, kSample);
    WriteProfileString(file, "", "BIS", "200");
    std::string expected = kSample;
    // 14 is the length of "  bis  =  70  ". The new line takes the key as written by the caller,
    // "BIS", drops the blanks and keeps the CRLF, while all other bytes stay the same.
    expected.replace(expected.find("  bis  =  70  "), 14, "BIS=200");
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(ReadProfileString(file, "", "bis", ""), "200");
}

TEST(ProfileWrite, NewKeyGoesToTheEndOfItsSection) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, kSample);
    WriteProfileString(file, "", "schrittweite", "0,5");
    std::string expected = kSample;
    // 11 is the length of "ratio=abc\r\n". The new key goes straight after the last key line of
    // "[]", ahead of the blank line that precedes "[Fenster]".
    expected.insert(expected.find("ratio=abc\r\n") + 11, "schrittweite=0,5\r\n");
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(ProfileWrite, NewSectionAndUnixLineEndsAreKept) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[Fenster]\nxmin=3");  // no line end after the last line
    WriteProfileString(file, "", "von", "-100");
    // The missing line end after "xmin=3" is completed in the file's own LF style before the new
    // "[]" section is appended at the end.
    EXPECT_EQ(ReadBytes(file), "[Fenster]\nxmin=3\n[]\nvon=-100\n");
    WriteProfileString(file, "Fenster", "xmax", "4");
    // The new key joins "[Fenster]" after its last line, ahead of the section that was appended
    // later.
    EXPECT_EQ(ReadBytes(file), "[Fenster]\nxmin=3\nxmax=4\n[]\nvon=-100\n");
}

// A file cut between the CR and the LF of its last line: the CR ends the line, so the value
// reads without it, and writing another key completes the line end instead of gluing the
// new lines onto it.
TEST(ProfileWrite, LastLineCutAfterItsCarriageReturn) {
    struct Case {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"[]\r\nbis=5\r", "Fenster", "[]\r\nbis=5\r\n[Fenster]\r\nxmin=1\r\n"},
        {"[]\r\nbis=5\r", "", "[]\r\nbis=5\r\nxmin=1\r\n"},
        {"[]\nbis=5\r", "", "[]\nbis=5\nxmin=1\n"},
        {"[]\r", "", "[]\r\nxmin=1\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "fgraph.ini";
        WriteBytes(file, c.before);
        const std::string bis = ReadProfileString(file, "", "bis", "fehlt");
        // "5" is expected only where the file holds a "bis" line; "[]\r" has none, so it gives the
        // default.
        EXPECT_EQ(bis, std::string(c.before).find("bis") != std::string::npos ? "5" : "fehlt") << c.before;
        // The lone CR is completed to the file's style: CRLF where earlier lines use CRLF, a plain
        // LF in the third case, where the CR is dropped.
        WriteProfileString(file, c.section, "xmin", "1");
        EXPECT_EQ(ReadBytes(file), c.after) << c.before;
        EXPECT_EQ(ReadProfileString(file, "", "bis", "fehlt"), bis) << c.before;
        EXPECT_EQ(ReadProfileString(file, c.section, "xmin", "fehlt"), "1") << c.before;
    }
}

TEST(ProfileWrite, CreatesMissingFileAndFolder) {
    TempDir dir;
    const auto file = dir / "config" / "sub" / "fgraph.ini";
    WriteProfileString(file, "", "von", "-100");
    WriteProfileString(file, "", "bis", "100");
    WriteProfileString(file, "", "von", "-1");
    // The folders are created, and a new file gets CRLF line ends. The third write replaces "von"
    // where it stands, so it keeps its place before "bis".
    EXPECT_EQ(ReadBytes(file), "[]\r\nvon=-1\r\nbis=100\r\n");
    // Nothing but the settings file is left in the folder: the temporary files were renamed.
    int entries = 0;
    // Only the settings file may remain, so no temporary file may be left over from any of the
    // three writes.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ProfileWrite, LinkStaysALink) {
    TempDir dir;
    const auto real = dir / "real.ini";
    const auto link = dir / "fgraph.ini";
    WriteBytes(real, "[]\r\nvon=1\r\n");
    // The link holds an absolute target, and writing goes through it to real.ini without replacing
    // the link.
    std::filesystem::create_symlink(real, link);
    WriteProfileString(link, "", "von", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[]\r\nvon=2\r\n");
}

// Gives back the FileError thrown by writing von=1, or nothing when the write succeeds. Exceptions
// of any other type pass through uncaught.
std::optional<FileError> WriteError(const std::filesystem::path& file) {
    try {
        WriteProfileString(file, "", "von", "1");
    } catch (const FileError& e) {
        return e;
    }
    return std::nullopt;
}

TEST(ProfileWrite, FailuresNameTheFileAndKeepTheOldOne) {
    TempDir dir;
    // A folder of that name, and a "folder" that is a plain file: both fail for root as well.
    const auto folder = dir / "ordner.ini";
    std::filesystem::create_directory(folder);
    const auto plain = dir / "datei";
    WriteBytes(plain, "kein Ordner");
    // The first path is itself a folder. In the second, a part of the path is a plain file, so the
    // folder cannot be made.
    for (const auto& file : {folder, plain / "fgraph.ini"}) {
        const auto error = WriteError(file);
        ASSERT_TRUE(error) << file;
        EXPECT_NE(std::string(error->what()).find(file.string()), std::string::npos) << error->what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadBytes(plain), "kein Ordner");
}

TEST(ProfileWrite, WriteProtectedFileStaysAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, "[]\r\nvon=5\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // Writing reads the old contents first; on refusal the protected file keeps its bytes.
    EXPECT_TRUE(WriteError(file));
    EXPECT_EQ(ReadBytes(file), "[]\r\nvon=5\r\n");
}

TEST(ProfileWrite, LineBreakInValueIsRefused) {
    TempDir dir;
    // A value with a line break throws std::invalid_argument before any file or folder is made.
    EXPECT_THROW(WriteProfileString(dir / "fgraph.ini", "", "von", "1\r\nbis=2"), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(dir / "fgraph.ini"));
}

// Editors that save "UTF-8 with BOM" put three bytes before the first line; they are no part
// of the "[]" header, and a key written later leaves them where they were.
TEST(ProfileByteOrderMark, SkippedWhenReadingKeptWhenWriting) {
    // The three bytes of the UTF-8 byte order mark.
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string before;
        const char* von;  // what "von" reads in "[]"
        std::string after;  // after writing bis=7 into "[]"
    } cases[] = {
        {bom + "[]\r\nvon=5\r\n", "5", bom + "[]\r\nvon=5\r\nbis=7\r\n"},
        {bom + "; Kommentar\r\n[]\r\nvon=5\r\n", "5", bom + "; Kommentar\r\n[]\r\nvon=5\r\nbis=7\r\n"},
        {bom + "[]\nvon=5\nbis=1", "5", bom + "[]\nvon=5\nbis=7"},
        {bom, "fehlt", bom + "[]\r\nbis=7\r\n"},
        // Only the start of the file may hold it; elsewhere it belongs to the line.
        {"[]\r\n" + bom + "von=5\r\n", "fehlt", "[]\r\n" + bom + "von=5\r\nbis=7\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "fgraph.ini";
        WriteBytes(file, c.before);
        EXPECT_EQ(ReadProfileString(file, "", "von", "fehlt"), c.von) << c.before;
        WriteProfileString(file, "", "bis", "7");
        EXPECT_EQ(ReadBytes(file), c.after) << c.before;
        EXPECT_EQ(ReadProfileString(file, "", "von", "fehlt"), c.von) << c.before;
        EXPECT_EQ(ReadProfileInteger(file, "", "bis", 0), 7) << c.before;
    }
}

// A settings file of exactly `size` bytes whose "von" is 5.
std::string SettingsOfSize(std::size_t size) {
    // The fixed start is 12 bytes, and dashes fill the comment up to size minus 2 before the
    // closing CRLF. For 1048576 that gives 1048562 dashes, so size must be at least 14.
    std::string content = "[]\r\nvon=5\r\n;";
    content += std::string(size - content.size() - 2, '-');
    return content + "\r\n";
}

TEST(ProfileSize, FileBeyondOneMegabyteIsRefusedUnread) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    WriteBytes(file, SettingsOfSize(1024 * 1024));
    // Exactly 1048576 bytes is still read.
    EXPECT_EQ(ReadProfileString(file, "", "von", "fehlt"), "5");

    const std::string tooLarge = SettingsOfSize(1024 * 1024 + 1);
    WriteBytes(file, tooLarge);
    // One byte more is refused by all three actions, including the write, which must read the file
    // first; each throws FileError with the "gelesen" message.
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { ReadProfileString(file, "", "von", "fehlt"); },
             [&] { ReadProfileInteger(file, "", "autozoom", 0); },
             [&] { WriteProfileString(file, "", "bis", "7"); },
         }) {
        try {
            action();
            ADD_FAILURE() << "read a file of more than 1 MB";
        } catch (const FileError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(std::string(e.what()),
                      "Die Datei \"" + file.string() + "\" kann nicht gelesen werden: sie ist gr\u00f6\u00dfer als 1 MB");
        }
    }
    // The refused write left the oversized file as it was.
    EXPECT_EQ(ReadBytes(file), tooLarge);
}

// A pipe without a writer would keep the reader waiting, a device may never end: neither is
// opened for reading, and neither is written over.
TEST(ProfileRead, NoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    const auto files = test::NonRegularFiles(dir);
    // The helper must provide at least three special files; one of them is the FIFO at pipe.ini
    // checked at the end.
    ASSERT_GE(files.size(), 3u);
    for (const auto& special : files) {
        for (const auto& action : std::vector<std::function<void()>>{
                 [&] { ReadProfileString(special.path, "", "von", "fehlt"); },
                 [&] { ProfileContents::Read(special.path); },
                 [&] { WriteProfileString(special.path, "", "bis", "7"); },
             }) {
            try {
                action();
                ADD_FAILURE() << special.name << " was read";
            } catch (const ProfileNotRegular& e) {
                EXPECT_EQ(e.file(), special.path);
                EXPECT_EQ(std::string(e.what()), "Die Datei \"" + special.path.string() +
                                                     "\" kann nicht gelesen werden: sie ist keine gew\u00f6hnliche Datei");
            }
        }
    }
    // The FIFO is still a FIFO, so the write did not rename a new file over it.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.ini"));
}

// One reading answers every key as the reading of each key alone does.
TEST(ProfileRead, ContentsReadOnceAnswerLikeSingleReads) {
    TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The mark is followed by a header-less "von", a "[]" with a padded "von" and a hex AutoZoom,
    // and a commented ";bis=2". After that come "[Werte]", a second "[]" and a second "[werte]",
    // whose last line ends in a lone CR.
    WriteBytes(file, "\xEF\xBB\xBFvon=vorher\r\n[]\r\n von = 1 \r\nAutoZoom=0x10\r\n;bis=2\r\n\r\n[Werte]\r\nvon=3\r\n"
                     "[]\r\nbis=4\r\n[werte]\r\nneu=5\r");
    const ProfileContents contents = ProfileContents::Read(file);
    struct Case {
        const char* section;
        const char* key;
    } cases[] = {{"", "von"}, {"", "bis"}, {"", "autozoom"}, {"Werte", "VON"}, {"werte", "neu"}, {"fehlt", "von"}};
    for (const auto& c : cases) {
        // Every key is compared against a separate reading of the file, for both the string and
        // the integer answer.
        EXPECT_EQ(contents.find(c.section, c.key), FindProfileString(file, c.section, c.key)) << c.section << c.key;
        EXPECT_EQ(contents.readInteger(c.section, c.key, -7), ReadProfileInteger(file, c.section, c.key, -7));
    }
    EXPECT_EQ(contents.readString("", "von", "fehlt"), "1");
    EXPECT_EQ(contents.readInteger("", "autozoom", 0), 16);
    // Only the first section of a name is read: the later "[]" and "[werte]" are ignored.
    EXPECT_EQ(contents.find("", "bis"), std::nullopt);  // a comment, and a second "[]" is not read
    EXPECT_EQ(contents.find("Werte", "von"), "3");
    EXPECT_EQ(contents.find("Werte", "neu"), std::nullopt);
    // A missing file gives contents that find nothing, not an error.
    EXPECT_EQ(ProfileContents::Read(dir / "fehlt.ini").find("", "von"), std::nullopt);
}

class ProfilePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // saved_ keeps nullopt for an unset variable, so TearDown can unset it again instead
            // of setting it to empty.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        const char* names[] = {"XDG_CONFIG_HOME", "HOME"};
        for (int i = 0; i < 2; ++i) {
            // Index i matches the order of the names in SetUp.
            if (saved_[i]) setenv(names[i], saved_[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(ProfilePathTest, ConfigFolderOrder) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/etc/xdg-test", "/home/lehrer", "/etc/xdg-test/fgraph.ini"},
        {"relativ", "/home/lehrer", "/home/lehrer/.config/fgraph.ini"},  // only absolute paths count
        {"", "/home/lehrer", "/home/lehrer/.config/fgraph.ini"},
        {nullptr, "/home/lehrer", "/home/lehrer/.config/fgraph.ini"},
        {nullptr, nullptr, "fgraph.ini"},
    };
    for (const auto& c : cases) {
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.home) setenv("HOME", c.home, 1);
        else unsetenv("HOME");
        // ProfilePath uses XDG_CONFIG_HOME only when it is absolute. Otherwise it uses
        // HOME/.config, and with neither set it gives the bare name, relative to the working
        // directory.
        EXPECT_EQ(ProfilePath("fgraph.ini"), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace fg
