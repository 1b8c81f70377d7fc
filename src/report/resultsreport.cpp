#include "report/resultsreport.h"

#include <algorithm>

namespace fg {

namespace {

void Line(TextFile& out, std::string_view utf8) {
    out.write(utf8);
    out.endLine();
}

// A table that does not list everything says so on the line after it.
void WriteNote(TextFile& out, const TextGrid& grid) {
    if (!grid.note.empty()) Line(out, grid.note);
}

// Every row of a table; a table not yet filled still gets the three lines of its rows.
void WriteGridRows(TextFile& out, const TextGrid& grid) {
    for (int row = 0; row < std::max(grid.rows, 3); ++row) {
        out.writeBytes(GridRowLine(grid, row));
        out.endLine();
    }
    WriteNote(out, grid);
}

}  // namespace

void WriteReportHeader(TextFile& out) {
    Line(out, ReportTitleLine);
    for (const auto& credit : ReportCreditLines) Line(out, credit);
}

std::string GridRowLine(const TextGrid& grid, int row) {
    std::string line;
    if (row >= grid.rows) return line;
    // Widths count characters, so they are measured after the conversion to one byte each.
    for (int c = 0; c < grid.columnCount(); ++c) line += PadLeft(Utf8ToWindows1252(grid.cell(c, row)), 10);
    return line;
}

void WriteResultsReport(TextFile& out, const ReportContents& contents) {
    WriteReportHeader(out);
    static constexpr std::array<std::string_view, 4> labels = {"f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="};
    for (std::size_t k = 0; k < labels.size(); ++k) Line(out, std::string(labels[k]) + contents.formulas[k]);
    Line(out, "");
    Line(out, contents.symmetry);
    Line(out, "Nullstellen:");
    for (int c = 0; c < contents.zeros.columnCount(); ++c) Line(out, contents.zeros.cell(c, 0));
    WriteNote(out, contents.zeros);
    Line(out, "");
    Line(out, "Monotonie");
    WriteGridRows(out, contents.monotony);
    Line(out, "Krümmung:");
    WriteGridRows(out, contents.curvature);
}

void WriteResultsReport(const std::filesystem::path& file, const ReportContents& contents) {
    TextFile out(file);
    WriteResultsReport(out, contents);
    out.close();
}

}  // namespace fg
