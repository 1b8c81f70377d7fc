#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/atomicfile.h"
#include "platform/fileerror.h"

namespace fg {

namespace fs = std::filesystem;

namespace {

struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", or for the last line "\r" or "" (a line end cut short or missing)
    bool ended() const { return !end.empty() && end.back() == '\n'; }
};

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) { return AsciiEqualIgnoringCase(a, b); }

// The section name of a header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// The key of a "key=value" line; comment lines (";") and lines without "=" have none.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(0, eq));
}

std::string_view ValueOf(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's bytes; nothing when it does not exist. Reads at most one byte more than
// MaxProfileSize, so that a huge file costs no more than that. Only a regular file (or a
// folder, which fails as reading it does) is opened at all: opening a pipe would wait for a
// writer, and a device may never end.
std::optional<std::string> ReadWholeFile(const fs::path& file) {
    auto notRegular = [&] {
        return ProfileNotRegular(file, "Die Datei \"" + file.string() +
                                           "\" kann nicht gelesen werden: sie ist keine gew\u00f6hnliche Datei");
    };
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw MakeFileError(file, "gelesen", errno);
    }
    if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) throw notRegular();

    // Without O_NONBLOCK, a pipe put in the file's place since the look above would block here.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw MakeFileError(file, "gelesen", errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw MakeFileError(file, "gelesen", errno);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) throw notRegular();
    auto tooLarge = [&] {
        return ProfileTooLarge(file, "Die Datei \"" + file.string() +
                                         "\" kann nicht gelesen werden: sie ist gr\u00f6\u00dfer als 1 MB");
    };
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > MaxProfileSize) throw tooLarge();

    std::string content;
    char buffer[4096];
    while (content.size() <= MaxProfileSize) {
        const std::size_t wanted = std::min<std::size_t>(sizeof buffer, MaxProfileSize + 1 - content.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw MakeFileError(file, "gelesen", errno);
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    // A file that grew while it was read.
    if (content.size() > MaxProfileSize) throw tooLarge();
    return content;
}

// The bytes after a leading UTF-8 byte-order mark; that mark, when there is one.
std::pair<std::string_view, std::string_view> SplitByteOrderMark(std::string_view content) {
    if (!content.starts_with(kByteOrderMark)) return {{}, content};
    return {content.substr(0, kByteOrderMark.size()), content.substr(kByteOrderMark.size())};
}

std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const auto nl = content.find('\n', pos);
        if (nl == std::string::npos) {
            // A file cut between the CR and the LF of its last line end: the CR ends the line.
            std::string text(content.substr(pos));
            std::string end;
            if (text.back() == '\r') {
                text.pop_back();
                end = "\r";
            }
            lines.push_back({std::move(text), std::move(end)});
            break;
        }
        std::size_t textEnd = nl;
        if (textEnd > pos && content[textEnd - 1] == '\r') --textEnd;
        lines.push_back({std::string(content.substr(pos, textEnd - pos)), std::string(content.substr(textEnd, nl + 1 - textEnd))});
        pos = nl + 1;
    }
    return lines;
}

// Index of the header line of the section and one past its last line.
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].text);
        if (!name || !SameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text)) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionRange range, std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = KeyName(lines[i].text);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr unsigned long long maxPositive = 9223372036854775807ULL;
    if (negative) {
        if (magnitude > maxPositive + 1) return std::nullopt;
        return magnitude == maxPositive + 1 ? (-9223372036854775807LL - 1) : -static_cast<long long>(magnitude);
    }
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<long long>(magnitude);
}

void ReplaceFile(const fs::path& file, const std::string& content) {
    const fs::path target = ReplacementTarget(file);
    if (target.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) throw MakeFileError(file, "geschrieben", ec.value());
    }
    ReplaceFileContents(file, content);
}

}  // namespace

ProfileContents ProfileContents::Read(const fs::path& file) {
    ProfileContents contents;
    const auto content = ReadWholeFile(file);
    if (!content) return contents;
    const std::string_view text = SplitByteOrderMark(*content).second;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // SplitLines' lines, without keeping them: a line ends at LF, a CR before it is no part
        // of it, and neither is a CR that ends the file.
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl + 1;
        if (const auto name = SectionName(line)) {
            contents.sections_.emplace_back(*name);
            inSection = true;
        } else if (const auto key = KeyName(line); key && inSection) {
            contents.entries_.push_back({contents.sections_.size() - 1, std::string(*key), std::string(ValueOf(line))});
        }
    }
    return contents;
}

std::optional<std::string> ProfileContents::find(std::string_view section, std::string_view key) const {
    // The first section of that name is the one; a later one of the same name is not read.
    const auto header = std::find_if(sections_.begin(), sections_.end(),
                                     [&](const std::string& name) { return SameName(name, section); });
    if (header == sections_.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(header - sections_.begin());
    for (const auto& entry : entries_)
        if (entry.section == index && SameName(entry.key, key)) return entry.value;
    return std::nullopt;
}

std::string ProfileContents::readString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const {
    if (auto value = find(section, key)) return *value;
    return std::string(defaultValue);
}

long long ProfileContents::readInteger(std::string_view section, std::string_view key, long long defaultValue) const {
    const auto value = find(section, key);
    if (!value) return defaultValue;
    return ParseWholeNumber(*value).value_or(defaultValue);
}

fs::path ProfilePath(std::string_view bareName) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        fs::path dir(xdg);
        if (dir.is_absolute()) return dir / bareName;
    }
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / bareName;
    return fs::path(bareName);
}

std::string ReadProfileString(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    return ProfileContents::Read(file).readString(section, key, defaultValue);
}

std::optional<std::string> FindProfileString(const fs::path& file, std::string_view section, std::string_view key) {
    return ProfileContents::Read(file).find(section, key);
}

long long ReadProfileInteger(const fs::path& file, std::string_view section, std::string_view key,
                             long long defaultValue) {
    return ProfileContents::Read(file).readInteger(section, key, defaultValue);
}

void WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos || key.find_first_of("\r\n=") != std::string_view::npos)
        throw std::invalid_argument("settings key or value with a line break");

    const auto content = ReadWholeFile(file);
    // A byte-order mark stays in front of the first line, where the editor that wrote it put it.
    const auto [byteOrderMark, text] = SplitByteOrderMark(content ? std::string_view(*content) : std::string_view());
    std::vector<Line> lines = SplitLines(text);

    std::string eol = "\r\n";
    for (const auto& line : lines)
        if (line.ended()) {
            eol = line.end;
            break;
        }

    const std::string keyLine = std::string(key) + "=" + std::string(value);
    auto range = FindSection(lines, section);
    if (!range) {
        if (!lines.empty() && !lines.back().ended()) lines.back().end = eol;
        lines.push_back({"[" + std::string(section) + "]", eol});
        lines.push_back({keyLine, eol});
    } else if (auto index = FindKey(lines, *range, key)) {
        lines[*index].text = keyLine;
    } else {
        // After the section's last non-blank line, so blank lines between sections stay put.
        std::size_t at = range->end;
        while (at > range->header + 1 && Trim(lines[at - 1].text).empty()) --at;
        if (!lines[at - 1].ended()) lines[at - 1].end = eol;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{keyLine, eol});
    }

    std::string out(byteOrderMark);
    for (const auto& line : lines) out += line.text + line.end;
    ReplaceFile(file, out);
}

}  // namespace fg
