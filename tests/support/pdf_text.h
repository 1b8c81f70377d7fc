#pragma once
// Reading a PDF back as a reader sees it, through poppler's command-line tools (pdftotext,
// pdfinfo, pdftoppm, pdfimages from poppler-utils). Tests skip when the tools are missing.
#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fg::test {

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline bool PdfToolsPresent() {
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1 && "
                       "command -v pdftoppm >/dev/null 2>&1 && command -v pdfimages >/dev/null 2>&1") == 0;
}

// The text of the pages first..last (all pages when 0), laid out as on the page.
inline std::string PdfText(const std::filesystem::path& pdf, int first = 0, int last = 0) {
    std::string command = "pdftotext -layout -enc UTF-8";
    if (first > 0) command += " -f " + std::to_string(first) + " -l " + std::to_string(last);
    return CommandOutput(command + " " + ShellQuote(pdf.string()) + " - 2>/dev/null");
}

// A field of pdfinfo ("Pages", "Title", "Creator", "Page size").
inline std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    std::istringstream lines(CommandOutput("pdfinfo " + ShellQuote(pdf.string()) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const auto value = line.find_first_not_of(' ', field.size() + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

inline int PdfPageCount(const std::filesystem::path& pdf) {
    const std::string pages = PdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

// How many raster images the file holds (pdfimages -list prints two header lines).
inline int PdfImageCount(const std::filesystem::path& pdf) {
    std::istringstream lines(CommandOutput("pdfimages -list " + ShellQuote(pdf.string()) + " 2>/dev/null"));
    int n = 0;
    for (std::string line; std::getline(lines, line);) ++n;
    return n - 2;
}

// One page rendered as pdftoppm renders it, at `dpi`.
inline QImage PdfPageImage(const std::filesystem::path& pdf, int page, int dpi) {
    const std::filesystem::path stem = pdf.parent_path() / ("page-" + std::to_string(page));
    CommandOutput("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                  std::to_string(page) + " " + ShellQuote(pdf.string()) + " " + ShellQuote(stem.string()));
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The words of a text: what stands between blanks and line ends.
inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The text with every run of blanks and line ends made one blank.
inline std::string OneLine(const std::string& text) {
    std::string out;
    for (const std::string& w : Words(text)) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace fg::test
