#pragma once
// A disk that runs full: while a FullDisk lives, every file written through an AtomicFile
// takes `room` more bytes and then fails with ENOSPC at the write call itself, as a real full
// disk does, the bytes before the failure having arrived.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/atomicfile.h"

namespace fg::test {

class FullDisk {
public:
    explicit FullDisk(std::size_t room) {
        room_ = room;
        calls_ = 0;
        previous_ = SetFileWriteCall(&Write);
    }
    ~FullDisk() { SetFileWriteCall(previous_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // How many write calls reached the disk since it was made, failed ones included.
    static int calls() { return calls_; }

private:
    static ssize_t Write(int fd, const void* data, std::size_t size) {
        ++calls_;
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, room_);
        const ssize_t written = ::write(fd, data, n);
        if (written > 0) room_ -= static_cast<std::size_t>(written);
        return written;
    }

    static inline std::size_t room_ = 0;
    static inline int calls_ = 0;
    FileWriteCall previous_ = nullptr;
};

}  // namespace fg::test
