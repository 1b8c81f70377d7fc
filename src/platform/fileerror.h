#pragma once
// A file that could not be read or written. The message names the file, so the command
// wrapper (or the command-line tool) can show it as it is.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fg {

class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path file, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// "Die Datei "<name>" kann nicht <action> werden: <reason>", the reason in German for the
// errno values a user meets (no permission, a folder, a full disk), else the system's text.
FileError MakeFileError(const std::filesystem::path& file, const std::string& action, int errnoValue);

}  // namespace fg
