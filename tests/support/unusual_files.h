#pragma once
// Names that are no regular files: a named pipe without a writer (opening it for reading
// waits for one), a socket, a link to the pipe, and two devices. Reading any of them as a
// settings file must neither wait nor read forever.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace fg::test {

struct SpecialFile {
    std::string name;
    std::filesystem::path path;
};

inline std::vector<SpecialFile> NonRegularFiles(const TempDir& dir) {
    std::vector<SpecialFile> files;
    const auto pipe = dir / "pipe.ini";
    if (::mkfifo(pipe.c_str(), 0600) == 0) {
        files.push_back({"pipe", pipe});
        const auto link = dir / "link.ini";
        std::filesystem::create_symlink(pipe, link);
        files.push_back({"linkToPipe", link});
    }
    const auto socketPath = dir / "socket.ini";
    if (const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0); fd >= 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.string().size() < sizeof address.sun_path) {
            std::strcpy(address.sun_path, socketPath.c_str());
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                files.push_back({"socket", socketPath});
        }
        ::close(fd);
    }
    for (const char* device : {"/dev/zero", "/dev/null"})
        if (std::filesystem::exists(device)) files.push_back({device, device});
    return files;
}

}  // namespace fg::test
