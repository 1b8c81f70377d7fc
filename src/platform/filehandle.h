#pragma once
// An open C stream that is closed when its handle goes, whatever throws in between.
#include <cstdio>
#include <filesystem>
#include <utility>

namespace fg {

class FileHandle {
public:
    FileHandle() = default;
    // Opens `file` with the fopen `mode`; an empty handle when that fails (errno says why).
    FileHandle(const std::filesystem::path& file, const char* mode)
        : file_(std::fopen(file.c_str(), mode)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            close();
            file_ = std::exchange(other.file_, nullptr);
        }
        return *this;
    }
    ~FileHandle() { close(); }

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }

    // Closes the stream now; fclose's result (0 when nothing was open), so that a writer can
    // tell whether the buffered bytes reached the file.
    int close() {
        std::FILE* f = std::exchange(file_, nullptr);
        return f ? std::fclose(f) : 0;
    }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace fg
