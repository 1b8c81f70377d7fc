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

// The German reason for an errno value of a file call; one the program does not expect reads
// "Systemfehler Nr. <n>".
std::string FileErrorReason(int errnoValue);

// "Die Datei "<name>" kann nicht <action> werden: <reason>", the reason as FileErrorReason
// gives it.
FileError MakeFileError(const std::filesystem::path& file, const std::string& action, int errnoValue);

}  // namespace fg
