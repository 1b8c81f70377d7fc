/*
 * Tests of the text report of a curve discussion: WriteResultsReport writes a fixed header, the
 * four formulas, the symmetry line, the zeros and the monotony and curvature tables, as CRLF lines
 * in Windows-1252, either to a path or to a TextFile that wraps a stream under a name. Table rows
 * are laid out right-aligned in cells of ten characters; longer cells are written whole and push
 * the rest of the row along. Failures, whether from the file system or from a stream that stops
 * taking bytes, come out as FileError naming the file, and bytes written before the failure stay
 * written.
 */
#include "report/resultsreport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "platform/fileerror.h"
#include "temp_dir.h"

namespace fg {
namespace {

using test::ReadBytes;
using test::TempDir;

// Each inner vector is one column; the row count comes from the first column and is 0 when there
// are no columns, so every column is expected to be as long as the first.
TextGrid Grid(std::vector<std::vector<std::string>> columns) {
    TextGrid g;
    g.rows = columns.empty() ? 0 : static_cast<int>(columns.front().size());
    g.columns = std::move(columns);
    return g;
}

// What the main window shows for x^2 on -100..100.
ReportContents SquareContents() {
    ReportContents c;
    c.formulas = {"X^2", "2*X", "2", "0"};
    c.symmetry = "Die Funktion ist achsensymmetrisch zur y-Achse";
    c.zeros = Grid({{"0"}});
    // The first column holds the row labels and the first entry of each further column its
    // interval, so the interval heads the top line of the printed table.
    c.monotony = Grid({{"", "f'(x)=", "Graph  f", "f(x)="},
                       {"]-100;0[", "<0", "fällt", ""},
                       {"{0}", "=0", "wTTIP", "0"},
                       {"]0;100[", ">0", "steigt", ""}});
    c.curvature = Grid({{"", "f''(x)=", "Graph  f", "f(x)="}, {"]-100;100[", ">0", "links", ""}});
    return c;
}

// The four header lines that open every report; the disk-full test also uses their length to place
// its limit.
const std::string kHeader =
    "          FUNKTIOGRAPH\r\n"
    "Kurvendiskussion mit Funktiograph\r\n"
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet\r\n"
    "----------------------------------------------------------------------\r\n";

// Every row of both tables: the lines that always were there, then the verdicts of the
// curvature table and f at the points.
TEST(ResultsReport, SquareByteForByte) {
    TempDir dir;
    const auto file = dir / "fgraph.txt";
    WriteResultsReport(file, SquareContents());
    EXPECT_EQ(ReadBytes(file), kHeader +
                                   "f(x)=X^2\r\n"
                                   "f'(x)=2*X\r\n"
                                   "f''(x)=2\r\n"
                                   "f'''(x)=0\r\n"
                                   "\r\n"
                                   "Die Funktion ist achsensymmetrisch zur y-Achse\r\n"
                                   "Nullstellen:\r\n"
                                   "0\r\n"
                                   "\r\n"
                                   "Monotonie\r\n"
                                   "            ]-100;0[       {0}   ]0;100[\r\n"
                                   "    f'(x)=        <0        =0        >0\r\n"
                                   "  Graph  f     f\xE4llt     wTTIP    steigt\r\n"
                                   "     f(x)=                   0          \r\n"
                                   "Kr\xFCmmung:\r\n"
                                   "          ]-100;100[\r\n"
                                   "   f''(x)=        >0\r\n"
                                   "  Graph  f     links\r\n"
                                   "     f(x)=          \r\n");
}

TEST(ResultsReport, EveryZeroOnItsOwnLineAndLongCellsShift) {
    ReportContents c = SquareContents();
    c.formulas = {"X^4-5*X^2+4", "", "", ""};  // missing derivatives show as empty fields
    c.zeros = Grid({{"-2"}, {"-1"}, {"1"}, {"2"}});
    c.monotony = Grid({{"", "f'(x)=", "Graph  f", "f(x)="},
                       {"]-1,581;1,58[", "<0", "fällt", ""},
                       {"{1,58}", "=0", "wTTIP", "-2,25"}});
    std::ostringstream s;
    TextFile out(s, "Standardausgabe");
    WriteResultsReport(out, c);
    out.close();
    const std::string text = s.str();
    // Empty derivative fields still print their labels, with nothing after the equals sign.
    EXPECT_NE(text.find("f(x)=X^4-5*X^2+4\r\nf'(x)=\r\nf''(x)=\r\nf'''(x)=\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("Nullstellen:\r\n-2\r\n-1\r\n1\r\n2\r\n\r\nMonotonie\r\n"), std::string::npos);
    // 13 characters leave no room for blanks; the next cell follows at once.
    EXPECT_NE(text.find("\r\n          ]-1,581;1,58[    {1,58}\r\n"), std::string::npos) << text;
}

TEST(ResultsReport, NoZeroMessage) {
    ReportContents c = SquareContents();
    c.zeros = Grid({{"Keine Nullstelle gefunden!"}});
    std::ostringstream s;
    TextFile out(s, "Standardausgabe");
    WriteResultsReport(out, c);
    EXPECT_NE(s.str().find("Nullstellen:\r\nKeine Nullstelle gefunden!\r\n\r\nMonotonie\r\n"), std::string::npos);
}

// A cut table ends with its cut column ("…" is byte 0x85 in Windows-1252) and says on the line
// after it where it was cut.
TEST(ResultsReport, CutTablesEndWithTheirNote) {
    ReportContents c = SquareContents();
    c.zeros = Grid({{"-2"}, {"-1"}, {"…"}});
    // The note goes on its own line directly after the last row of the cut table, before the next
    // section.
    c.zeros.note = "Liste nach 2 Einträgen bei x = -1 abgebrochen";
    c.monotony = Grid({{"", "f'(x)=", "Graph  f", "f(x)="}, {"]-100;0[", "<0", "fällt", ""}, {"{0}", "=0", "wTTIP", "0"},
                       {"…", "", "", ""}});
    c.monotony.note = "Liste nach 1 Eintrag bei x = 0 abgebrochen";
    std::ostringstream s;
    TextFile out(s, "Standardausgabe");
    WriteResultsReport(out, c);
    out.close();
    const std::string text = s.str();
    // Besides the note, this also checks that the cut cell "…" is written as the single byte 0x85.
    EXPECT_NE(text.find("Nullstellen:\r\n-2\r\n-1\r\n\x85\r\nListe nach 2 Eintr\xE4gen bei x = -1 abgebrochen\r\n\r\nMonotonie\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     f(x)=                   0          \r\nListe nach 1 Eintrag bei x = 0 abgebrochen\r\nKr\xFCmmung:\r\n"),
              std::string::npos)
        << text;
    // The curvature table was not cut: no line after its rows.
    EXPECT_TRUE(text.ends_with("     f(x)=          \r\n")) << text;
}

// Widths count characters, not UTF-8 bytes: "fällt" has 5 characters and gets 5 blanks, while the
// 10- and 11-character cells get none, and "€" becomes byte 0x80.
TEST(ResultsReport, GridRowLineCountsCharactersNotBytes) {
    const TextGrid g = Grid({{"fällt"}, {"Krümmungxx"}, {"ÄÖÜäöüßÄÖÜ€"}});
    EXPECT_EQ(GridRowLine(g, 0), "     f\xE4llt" "Kr\xFCmmungxx" "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xC4\xD6\xDC\x80");
}

TEST(ResultsReport, SavingTwiceGivesTheSameFile) {
    TempDir dir;
    WriteResultsReport(dir / "a.txt", SquareContents());
    WriteResultsReport(dir / "b.txt", SquareContents());
    // The second write to b.txt must replace its content; appending would double it and differ
    // from a.txt.
    WriteResultsReport(dir / "b.txt", SquareContents());  // replaces, does not append
    EXPECT_EQ(ReadBytes(dir / "a.txt"), ReadBytes(dir / "b.txt"));
}

TEST(ResultsReport, FolderAsNameIsAnErrorNamingIt) {
    TempDir dir;
    // A folder with the report's name cannot be opened as a file, so the write must fail and the
    // message must carry the full path.
    std::filesystem::create_directory(dir / "bericht.txt");
    try {
        WriteResultsReport(dir / "bericht.txt", SquareContents());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "bericht.txt").string()), std::string::npos) << e.what();
    }
}

// A medium that takes only so many bytes, like a disk that runs full.
class FullAfter : public std::streambuf {
public:
    // room is the number of characters the medium takes before it refuses every further one.
    explicit FullAfter(std::size_t room) : room_(room) {}
    std::string kept;

protected:
    // No put area is ever set up, so every character written through the stream reaches overflow
    // one at a time, and `kept` shows exactly what got through.
    int_type overflow(int_type c) override {
        // Returning eof marks the write as failed, which the stream reports as an error once the
        // room is used up; an eof passed in is refused too.
        if (kept.size() >= room_ || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        kept += traits_type::to_char_type(c);
        return c;
    }

private:
    std::size_t room_;
};

TEST(ResultsReport, WhatWasWrittenBeforeAnErrorStays) {
    // Room for the header plus 5 characters: exactly "f(x)=" of the first formula line fits before
    // writes start to fail.
    FullAfter medium(kHeader.size() + 5);
    std::ostream stream(&medium);
    TextFile out(stream, "bericht.txt");
    try {
        WriteResultsReport(out, SquareContents());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("bericht.txt"), std::string::npos);
    }
    EXPECT_EQ(medium.kept, kHeader + "f(x)=");
}

}  // namespace
}  // namespace fg
