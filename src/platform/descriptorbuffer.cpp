/*
 * Collects output in a string and passes it to write(2) in drain() once 64 KiB have gathered, at a
 * newline on a terminal, on sync and at destruction. No put area is ever set, so every character
 * goes through xsputn or overflow. The errno of the first failed write stays in error_ and stops
 * all later output.
 */
#include "platform/descriptorbuffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fg {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}  // namespace

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), lineBuffered_(::isatty(fd) == 1) {
    pending_.reserve(kBufferSize);
}

DescriptorBuffer::~DescriptorBuffer() { drain(); }

bool DescriptorBuffer::drain() {
    std::size_t done = 0;
    // On a failure, the unwritten rest is dropped together with the rest of pending_, so no byte
    // is ever sent twice.
    while (error_ == 0 && done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        else if (n == 0) error_ = EIO;
        else done += static_cast<std::size_t>(n);
    }
    pending_.clear();
    return error_ == 0;
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize size) {
    // Returning 0 makes the ostream set badbit.
    if (error_ != 0) return 0;
    const auto count = static_cast<std::size_t>(size);
    pending_.append(data, count);
    const bool lineEnded = lineBuffered_ && std::memchr(data, '\n', count) != nullptr;
    if ((pending_.size() >= kBufferSize || lineEnded) && !drain()) return 0;
    return size;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

int StreamWriteError(const std::ostream& stream) {
    if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf()); buffer && buffer->error() != 0)
        return buffer->error();
    return EIO;
}

}  // namespace fg
