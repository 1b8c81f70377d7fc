#pragma once
// Text files as the program writes them: Windows-1252 bytes, CR LF line ends. The program's
// own strings are UTF-8 and are converted on the way out.
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace fg {

// Converts UTF-8 to Windows-1252. Characters the code page lacks, and bytes that are no
// valid UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view utf8);

// Converts Windows-1252 to UTF-8, the inverse of Utf8ToWindows1252 on every byte: the holes
// of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// `value` with exactly `decimals` decimals and "." as separator, rounded half to even on
// the exact binary value. A negative value that rounds to zero keeps its "-"; -0.0 itself
// is written without one.
std::string FormatFixedPoint(double value, int decimals);

// `text` right-aligned in `width` characters; a longer text is returned whole.
std::string PadLeft(std::string_view text, std::size_t width);

class TextFile {
public:
    // Creates the file, replacing one of the same name. Throws FileError naming it.
    explicit TextFile(const std::filesystem::path& file);
    // Writes to a stream (standard output); `name` is what error messages call it.
    TextFile(std::ostream& stream, std::string name);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Closes quietly; call close() to learn about a failed last write.
    ~TextFile();

    // UTF-8 text, converted to Windows-1252.
    void write(std::string_view utf8);
    // Bytes that are Windows-1252 already.
    void writeBytes(std::string_view bytes);
    // The number with `decimals` decimals, right-aligned in `width` characters.
    void writeFixed(double value, int width, int decimals);
    void endLine();
    // Flushes and closes; throws FileError when what was written could not be stored.
    void close();

private:
    [[noreturn]] void fail(int errnoValue);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::ostream* stream_ = nullptr;
};

}  // namespace fg
