/*
 * Tests the text output layer. Text is converted between UTF-8 and Windows-1252, with '?' standing
 * for anything that cannot be mapped. Numbers are formatted in fixed point and padded on the left.
 * TextFile writes converted text with CRLF line ends to a path or a stream, and raises FileError
 * with German messages that name the target. DescriptorBuffer is a stream buffer over a raw
 * descriptor that keeps the errno of a failed write, and StreamWriteError reads it back; /dev/full
 * supplies ENOSPC, and tests skip when it is absent.
 */
#include "platform/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "platform/descriptorbuffer.h"
#include "platform/fileerror.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(Windows1252, Conversion) {
    struct Case {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"Krümmung:", "Kr\xFCmmung:"},
        {"fällt", "f\xE4llt"},
        {"Größe ÄÖÜß", "Gr\xF6\xDF" "e \xC4\xD6\xDC\xDF"},
        {"€ – „x“ …", "\x80 \x96 \x84x\x93 \x85"},
        {"x²·½", "x\xB2\xB7\xBD"},
        {"\u6570", "?"},              // not in the code page
        {"\xFF" "a", "?a"},           // no UTF-8 at all
        {"\xC3", "?"},                // cut off
        {"\xC0\xAF", "??"},           // overlong "/"
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

TEST(Windows1252, BackToUtf8) {
    struct Case {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"Kr\xFCmmung:\r\n", "Krümmung:\r\n"},
        {"  Graph  f     f\xE4llt", "  Graph  f     fällt"},
        {"\x80 \x96 \x84x\x93 \x85", "€ – „x“ …"},
        {"\x8A\x9F\xA0\xFF", "Š\u0178\u00A0ÿ"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // the code page's holes
    };
    for (const auto& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.bytes;

    // Every byte comes back from its UTF-8 as it was.
    std::string all;
    // Byte 0 is left out. The round trip also covers the five holes, which come out as the C1 code
    // points of the same value and go back to their bytes.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

// The ties are exact in binary: 0.03125 is 1/32, so it rounds to the even 2, and 0.09375 rounds up
// to 8. 2.00005 is stored just below the tie and rounds down.
TEST(FixedPoint, FourDecimals) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {-100.0, "-100.0000"},
        {10000.0, "10000.0000"},
        {0.0, "0.0000"},
        {-0.0, "0.0000"},         // the value -0.0 has no visible sign
        {-0.00001, "-0.0000"},    // a negative value that rounds to zero keeps it
        {0.03125, "0.0312"},      // an exact tie goes to the even neighbour
        {0.09375, "0.0938"},
        {2.00005, "2.0000"},      // just below the tie in binary
        {1e20, "100000000000000000000.0000"},
        {-123456789.98765, "-123456789.9877"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixedPoint(c.value, 4), c.expected) << c.value;
}

// PadLeft never truncates: a string as wide as the width or wider comes back unchanged.
TEST(PadLeft, WidthAndOverflow) {
    EXPECT_EQ(PadLeft("abc", 6), "   abc");
    EXPECT_EQ(PadLeft("abcdef", 6), "abcdef");
    EXPECT_EQ(PadLeft("abcdefgh", 6), "abcdefgh");
    EXPECT_EQ(PadLeft("", 2), "  ");
}

TEST(TextFile, WritesWindows1252WithCrLf) {
    TempDir dir;
    const auto file = dir / "out.txt";
    // The old contents are longer than the new output, so any leftover bytes would show that the
    // file was not truncated.
    test::WriteBytes(file, "old contents that must go away completely");
    TextFile out(file);
    out.write("Krümmung:");
    out.endLine();
    // "-100.0000" is 9 characters and gets 3 spaces to fill width 12. 1e13 needs 19 characters, so
    // it is written unpadded and runs straight on from the previous field.
    out.writeFixed(-100.0, 12, 4);
    out.writeFixed(1e13, 12, 4);
    out.endLine();
    out.close();
    EXPECT_EQ(ReadBytes(file), "Kr\xFCmmung:\r\n   -100.000010000000000000.0000\r\n");
}

TEST(TextFile, StreamTarget) {
    std::ostringstream s;
    // The second argument is the name that error messages use for the stream, as the expected
    // message in the full-disk stream test shows.
    TextFile out(s, "Standardausgabe");
    out.write("fällt");
    out.endLine();
    out.close();
    EXPECT_EQ(s.str(), "f\xE4llt\r\n");
}

// Returns the FileError's text, or an empty string when the action throws nothing; other
// exceptions pass through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

TEST(TextFile, CreateErrorsNameTheFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ordner");
    const auto folder = dir / "ordner";
    // Opening a directory as the output must fail, and the message must name the path and say that
    // it is a folder ("Ordner").
    const auto message = ErrorOf([&] { TextFile out(folder); });
    EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Ordner"), std::string::npos) << message;

    const auto missing = dir / "fehlt" / "out.txt";
    EXPECT_NE(ErrorOf([&] { TextFile out(missing); }).find(missing.string()), std::string::npos);
}

TEST(TextFile, FullDiskIsReportedWhenTheDataReachesIt) {
    // /dev/full can be opened, and only writing to it fails, so the error has to come from write,
    // endLine or close.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto message = ErrorOf([] {
        TextFile out("/dev/full");
        out.write("Zeile");
        out.endLine();
        out.close();
    });
    EXPECT_NE(message.find("/dev/full"), std::string::npos) << message;
    EXPECT_NE(message.find("kein Platz"), std::string::npos) << message;
}

// Standard output as funktiograph-cli has it: a stream over a file descriptor, which says why
// a write failed as a file on the same disk would.
TEST(TextFile, StreamOnAFullDiskSaysWhy) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    std::string message;
    {
        // The buffer lives in an inner scope so that its destruction, which sends out pending
        // data, happens before the descriptor is closed.
        DescriptorBuffer buffer(fd);
        std::ostream stream(&buffer);
        message = ErrorOf([&] {
            TextFile out(stream, "Standardausgabe");
            out.write("Zeile");
            out.endLine();
            out.close();
        });
        EXPECT_EQ(buffer.error(), ENOSPC);
        EXPECT_EQ(StreamWriteError(stream), ENOSPC);
    }
    ::close(fd);
    EXPECT_EQ(message, "Die Datei \"Standardausgabe\" kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger");

    // A stream over anything else can only say that it failed.
    std::ostringstream other;
    // The stream has badbit set but no DescriptorBuffer behind it, so only the generic EIO can be
    // reported.
    other.setstate(std::ios::badbit);
    EXPECT_EQ(StreamWriteError(other), EIO);
}

TEST(DescriptorBuffer, WritesEverythingInOrder) {
    TempDir dir;
    const auto file = dir / "ausgabe.txt";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string big(200000, 'b');
    {
        DescriptorBuffer buffer(fd);
        std::ostream out(&buffer);
        out << "a" << '\n' << big << 42 << '\n';
        out.write("ende", 4);
        out.flush();
        EXPECT_TRUE(out);
        EXPECT_EQ(buffer.error(), 0);
        // This text is never flushed explicitly and reaches the file only when the buffer is
        // destroyed at the end of the scope.
        out << "\nnach dem flush";
    }  // the rest goes out when the buffer ends
    ::close(fd);
    EXPECT_EQ(ReadBytes(file), "a\n" + big + "42\nende\nnach dem flush");
}

}  // namespace
}  // namespace fg
