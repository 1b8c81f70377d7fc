#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "platform/fileerror.h"

namespace fg {

namespace fs = std::filesystem;

namespace {

// Large enough that a report goes out in one write, small enough not to matter for memory.
constexpr std::size_t kBufferSize = 64 * 1024;
// The longest name of a folder entry on the usual file systems.
constexpr std::size_t kMaxNameLength = 255;

ssize_t SystemWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

FileWriteCall writeCall = SystemWrite;

// Beside the target, named after it, so that one left behind by a crash says where it belongs.
fs::path TempName(const fs::path& target) {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(device));
    std::string name = target.filename().string();
    const std::size_t suffixLength = std::strlen(suffix);
    if (name.size() + suffixLength > kMaxNameLength) name.resize(kMaxNameLength - suffixLength);
    return target.parent_path() / (name + suffix);
}

// /dev/stdout, /dev/fd/3, /proc/self/fd/1: names of a file that is open already, which may
// be a regular file (standard output redirected into one). Renaming a new file over it would
// cut the open file off from its name, and whatever else goes to it would be lost.
bool NamesAnOpenFile(const fs::path& file) {
    std::error_code ec;
    fs::path p = fs::absolute(file, ec);
    if (ec) return false;
    for (int hop = 0; hop < 40; ++hop) {
        const std::string name = p.lexically_normal().string();
        if (name.starts_with("/proc/") || name.starts_with("/dev/fd/")) return true;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return false;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return false;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false;
}

}  // namespace

fs::path ReplacementTarget(const fs::path& file) {
    // Link by link rather than canonically: a link to a file not made yet has nothing to
    // canonicalise, and it must still be the file that gets written, not the link.
    // The path is never normalised, as ".." after a linked folder means the folder's real parent.
    std::error_code ec;
    fs::path p = file;
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return p;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return file;  // a ring of links, refused when it is opened
}

AtomicFile::AtomicFile(fs::path file) : file_(std::move(file)) {
    struct stat old {};
    const bool exists = ::stat(file_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) fail(errno);
    if (exists && S_ISDIR(old.st_mode)) fail(EISDIR);
    if (exists && (!S_ISREG(old.st_mode) || NamesAnOpenFile(file_))) {
        fd_ = ::open(file_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) fail(errno);
        return;
    }

    target_ = ReplacementTarget(file_);
    if (exists) {
        // A rename would replace a write-protected file without asking; the user who
        // protected it expects it to stay as it is.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) fail(errno);
        ::close(probe);
    }
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temp_ = TempName(target_);
        // Until it has the old file's permissions, the new one is its owner's alone.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        fail(err);
    }
    if (exists) {
        // Only root may give a file away, and some file systems (FAT on a stick) keep no
        // permissions at all; neither is a reason to give up the save, and a refusal leaves
        // the new file its owner's alone, never more open than the old one.
        [[maybe_unused]] const int owned = ::fchown(fd_, old.st_uid, old.st_gid);
        [[maybe_unused]] const int permitted = ::fchmod(fd_, old.st_mode & 07777);
    }
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temp_.empty()) ::unlink(std::exchange(temp_, {}).c_str());
    buffer_.clear();
}

void AtomicFile::fail(int errnoValue) {
    discard();
    throw MakeFileError(file_, "geschrieben", errnoValue);
}

void AtomicFile::writeOut(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = writeCall(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(EIO);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFile::flushBuffer() {
    writeOut(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) fail(EBADF);
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.append(bytes);
        return;
    }
    flushBuffer();
    if (bytes.size() >= kBufferSize) writeOut(bytes.data(), bytes.size());
    else buffer_.assign(bytes);
}

void AtomicFile::commit() {
    if (fd_ < 0) fail(EBADF);
    flushBuffer();
    // Some file systems (NFS among them) report a failed write only when the file is closed.
    if (::close(std::exchange(fd_, -1)) != 0) fail(errno);
    if (temp_.empty()) return;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
}

void ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    AtomicFile out(file);
    out.write(bytes);
    out.commit();
}

FileWriteCall SetFileWriteCall(FileWriteCall call) { return std::exchange(writeCall, call ? call : SystemWrite); }

}  // namespace fg
