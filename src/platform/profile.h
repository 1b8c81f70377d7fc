#pragma once
// The settings (INI) file service: "[section]" header lines, then "key=value" lines.
// Every call reads the file afresh, as the desktop's profile service always did, so two
// programs sharing a file see each other's keys; ProfileContents reads it once for many keys. Section and key names compare without
// regard to case; blanks around keys and values are ignored. A section with an empty name
// is written "[]".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileerror.h"

namespace fg {

// The most bytes a settings file may hold. A larger file is refused unread, and an endless
// one (/dev/zero) is read no further than one byte beyond it.
inline constexpr std::uintmax_t MaxProfileSize = 1024 * 1024;

// A settings file larger than MaxProfileSize: "Die Datei "<name>" kann nicht gelesen werden:
// sie ist größer als 1 MB".
class ProfileTooLarge : public FileError {
public:
    using FileError::FileError;
};

// A settings file that is no regular file (a pipe, a device, a socket): "Die Datei "<name>"
// kann nicht gelesen werden: sie ist keine gewöhnliche Datei". Refused before a byte is read, so
// that a pipe without a writer cannot keep the program waiting.
class ProfileNotRegular : public FileError {
public:
    using FileError::FileError;
};

// Where a bare file name such as "fgraph.ini" lives: $XDG_CONFIG_HOME (when it is an
// absolute path), else $HOME/.config, else the current folder.
std::filesystem::path ProfilePath(std::string_view bareName);

// The stored text of the key (an existing key with an empty value gives ""), or
// `defaultValue` when the file, the section or the key is missing. A UTF-8 byte-order mark at
// the start of the file is no part of its first line.
// Throws FileError when the file exists but cannot be read (a folder among them),
// ProfileTooLarge when it is larger than MaxProfileSize, ProfileNotRegular when it is a pipe,
// a device or a socket.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// The key read as a whole number: optional sign, then decimal digits or "0x"/"0X" and
// hexadecimal digits. A missing key, or a value that is no such number (or does not fit
// 64 bits), gives `defaultValue`. Throws FileError as ReadProfileString does.
long long ReadProfileInteger(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, long long defaultValue);

// The stored text of the key, or nothing when the file, the section or the key is missing.
// Throws as ReadProfileString does.
std::optional<std::string> FindProfileString(const std::filesystem::path& file, std::string_view section,
                                             std::string_view key);

// The file read once, for many keys: every lookup answers as the functions above would have
// at the time of reading. A missing file has no keys.
class ProfileContents {
public:
    // Throws as ReadProfileString does.
    static ProfileContents Read(const std::filesystem::path& file);

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    long long readInteger(std::string_view section, std::string_view key, long long defaultValue) const;

private:
    struct Entry {
        std::size_t section;  // index into sections_
        std::string key;
        std::string value;
    };
    std::vector<std::string> sections_;  // the header lines' names, in file order
    std::vector<Entry> entries_;         // key lines below a header, in file order
};

// Sets the key to `value`, adding the section and the key when they are missing; every
// other line of the file stays as it was, byte for byte (a byte-order mark included). The
// file is replaced as an AtomicFile, so a failed write never leaves a half-written settings
// file; a missing folder is created. Throws FileError naming the file.
// A value holding a line break throws std::invalid_argument.
void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace fg
