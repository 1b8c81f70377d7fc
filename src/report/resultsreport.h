#pragma once
// The results report ("=> Datei"): the four formulas, the symmetry verdict and the grids of
// zeros, monotony and curvature, copied from what the main window shows.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/grid.h"
#include "platform/textfile.h"

namespace fg {

// What the report copies: Edit1..Edit4, Label9, StringGrid3, StringGrid2, StringGrid4.
struct ReportContents {
    std::array<std::string, 4> formulas;
    std::string symmetry;
    TextGrid zeros;
    TextGrid monotony;
    TextGrid curvature;
};

// The first line of both text files, and the credits block below it.
inline constexpr std::string_view ReportTitleLine = "          FUNKTIOGRAPH";
inline constexpr std::array<std::string_view, 3> ReportCreditLines = {
    "Kurvendiskussion mit Funktiograph",
    "Ableitungen symbolisch, alle Werte numerisch berechnet und gerundet",
    "----------------------------------------------------------------------",
};

// Title and credits, the four lines every text file of the program starts with.
void WriteReportHeader(TextFile& out);

// The cells of one grid row, each right-aligned in 10 characters, in Windows-1252; a longer
// cell is written whole and pushes the rest along.
std::string GridRowLine(const TextGrid& grid, int row);

void WriteResultsReport(TextFile& out, const ReportContents& contents);

// Writes the report into the file, replacing one of that name only once the whole report is
// stored: a file error (a full disk) throws FileError naming the file and leaves the previous
// file as it was.
void WriteResultsReport(const std::filesystem::path& file, const ReportContents& contents);

}  // namespace fg
