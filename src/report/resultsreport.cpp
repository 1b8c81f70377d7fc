#include "report/resultsreport.h"

namespace fg {

namespace {

void Line(TextFile& out, std::string_view utf8) {
    out.write(utf8);
    out.endLine();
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
    Line(out, "");
    Line(out, "Monotonie");
    for (int row = 0; row < 3; ++row) {
        out.writeBytes(GridRowLine(contents.monotony, row));
        out.endLine();
    }
    Line(out, "Krümmung:");
    // Row 2 of the curvature grid (the words "rechts"/"links" and the points' verdicts)
    // has never been part of the report.
    for (int row = 0; row < 2; ++row) {
        out.writeBytes(GridRowLine(contents.curvature, row));
        out.endLine();
    }
}

void WriteResultsReport(const std::filesystem::path& file, const ReportContents& contents) {
    TextFile out(file);
    WriteResultsReport(out, contents);
    out.close();
}

}  // namespace fg
