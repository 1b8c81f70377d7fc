/*
 * TempDir owns one uniquely named folder for its lifetime, and its operator/ builds paths inside
 * it; ReadBytes and WriteBytes move whole files in binary mode, so tests compare exact bytes with
 * no line-end translation.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed again with everything in it.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace fg::test {

class TempDir {
public:
    TempDir() {
        std::random_device device;
        // create_directory returns false when the name already exists, so a clash draws a new
        // random number and tries again.
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / ("fgtest-" + std::to_string(device()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        // Owner permissions go back on the folder first, so a test that locked it does not stop
        // remove_all; errors land in ec, so the destructor never throws.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace fg::test
