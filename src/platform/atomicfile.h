#pragma once
// Replacing a file so that a failed save never destroys the previous one. The new contents go
// to a temporary file in the same folder; only when every byte has been written and the file
// has been closed without an error is it renamed over the old one. A full disk, a refused
// write or an exception half-way leaves the previous file byte for byte as it was (or no file
// where there was none) and no temporary file beside it.
//
// Every file the program writes goes this way: the settings file, the report, the value table
// file and the picture of the graph.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fg {

class AtomicFile {
public:
    // Starts the replacement of `file`. A link stays a link: the file it points to gets the new
    // contents. The permissions (and, where the system allows, the owner) of the old file carry
    // over to the new one; a write-protected file is refused as writing into it would be.
    // A device or a pipe (/dev/null) has no contents to keep, and a file that is open already
    // under a name such as /dev/stdout must stay the file that is open; both are written
    // directly. Throws FileError naming `file`.
    explicit AtomicFile(std::filesystem::path file);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without a successful commit() the temporary file is removed; the old file stays.
    ~AtomicFile();

    // Throws FileError naming the file; the temporary file is gone then, and so is every
    // later write's chance to succeed.
    void write(std::string_view bytes);
    // Writes what is buffered, closes the temporary file and renames it over the old file.
    // Throws FileError naming the file; the old file then stays as it was.
    void commit();

    const std::filesystem::path& path() const { return file_; }

private:
    void flushBuffer();
    void writeOut(const char* data, std::size_t size);
    [[noreturn]] void fail(int errnoValue);
    void discard() noexcept;

    std::filesystem::path file_;    // as the caller named it, for the messages
    std::filesystem::path target_;  // what the rename replaces: the file, or where its link points
    std::filesystem::path temp_;    // empty while writing straight into a device or pipe
    int fd_ = -1;
    std::string buffer_;
};

// `bytes` as the whole new contents of `file`, the AtomicFile way.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// The file that writing `file` replaces: the file itself, or the one its link points to.
std::filesystem::path ReplacementTarget(const std::filesystem::path& file);

// The system call that stores the bytes of every AtomicFile. Tests put a stand-in here to
// fail the way a full disk fails, at the write itself, which no real file system in a test
// can be relied on to do. Returns the call it replaces; nullptr restores the system's own.
using FileWriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
FileWriteCall SetFileWriteCall(FileWriteCall call);

}  // namespace fg
