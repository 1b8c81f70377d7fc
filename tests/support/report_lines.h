#pragma once
// The lines of a report file as the program writes it (Windows-1252, CR LF), in UTF-8 without
// their line ends. The report's only letters beyond ASCII are ä, ö and ü, whose Windows-1252
// codes lie 0x40 above the second byte of their UTF-8 form.
#include <sstream>
#include <string>
#include <vector>

namespace fg::test {

inline std::vector<std::string> ReportLines(const std::string& windows1252) {
    std::vector<std::string> lines;
    std::istringstream in(windows1252);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string utf8;
        for (unsigned char ch : line) {
            if (ch < 0x80) utf8 += static_cast<char>(ch);
            else utf8 += std::string{static_cast<char>(0xC3), static_cast<char>(ch - 0x40)};
        }
        lines.push_back(utf8);
    }
    return lines;
}

}  // namespace fg::test
