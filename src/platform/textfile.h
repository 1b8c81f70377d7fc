#pragma once
// Text files as the program writes them: Windows-1252 bytes, CR LF line ends. The program's
// own strings are UTF-8 and are converted on the way out.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/atomicfile.h"
#include "platform/numtext.h"

namespace fg {

// Converts UTF-8 to Windows-1252. Characters the code page lacks, and bytes that are no
// valid UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view utf8);

// Converts Windows-1252 to UTF-8, the inverse of Utf8ToWindows1252 on every byte: the holes
// of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// `text` right-aligned in `width` characters; a longer text is returned whole.
std::string PadLeft(std::string_view text, std::size_t width);

class TextFile {
public:
    // Starts replacing the file (an AtomicFile): the file of that name stays as it was until
    // close() succeeds. Throws FileError naming it.
    explicit TextFile(const std::filesystem::path& file);
    // Writes to a stream (standard output) as the text goes; `name` is what error messages
    // call it. A DescriptorBuffer under the stream lets them say why a write failed.
    TextFile(std::ostream& stream, std::string name);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // A file that was not closed is dropped, and the previous one stays; a stream is flushed.
    ~TextFile();

    // UTF-8 text, converted to Windows-1252.
    void write(std::string_view utf8);
    // Bytes that are Windows-1252 already.
    void writeBytes(std::string_view bytes);
    // The number with `decimals` decimals, right-aligned in `width` characters.
    void writeFixed(double value, int width, int decimals);
    void endLine();
    // Puts the file in place of the previous one (or flushes the stream); throws FileError
    // when what was written could not be stored.
    void close();

private:
    [[noreturn]] void fail(int errnoValue);

    std::filesystem::path path_;
    std::optional<AtomicFile> file_;
    std::ostream* stream_ = nullptr;
};

}  // namespace fg
