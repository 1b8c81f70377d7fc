// The RAII handle of a C stream: closed when it goes, also when something throws on the way.
#include "platform/filehandle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "temp_dir.h"

namespace fg {
namespace {

// The number of open descriptors of this process.
int OpenDescriptors() {
    // Any descriptor the iteration itself holds shows up in every count alike. For that reason the
    // tests compare only differences between counts, never absolute numbers.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(FileHandle, ClosesWhenItGoesAlsoAfterAThrow) {
    test::TempDir dir;
    const auto file = dir.path() / "a.txt";
    const int before = OpenDescriptors();
    try {
        // The handle lives inside the try block, so unwinding from the throw must run its
        // destructor before the count after the catch is taken.
        FileHandle handle(file, "wb");
        ASSERT_TRUE(handle);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        throw std::runtime_error("append failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(FileHandle, CloseFlushesAndEmptiesTheHandle) {
    test::TempDir dir;
    const auto file = dir.path() / "b.txt";
    FileHandle handle(file, "wb");
    ASSERT_TRUE(handle);
    ASSERT_GE(std::fputs("Funktion", handle.get()), 0);
    // close reports 0 on success, as fclose does, and leaves the handle empty. A second close then
    // finds nothing to close and still gives 0.
    EXPECT_EQ(handle.close(), 0);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.close(), 0) << "closing twice is harmless";
    // The eight bytes of "Funktion" are counted only after close has flushed the stream.
    EXPECT_EQ(std::filesystem::file_size(file), 8u);
}

TEST(FileHandle, FailsLikeFopen) {
    test::TempDir dir;
    // errno is reset here, so the ENOENT checked below can only come from opening a file inside a
    // folder that does not exist.
    errno = 0;
    const FileHandle handle(dir.path() / "missing" / "c.txt", "rb");
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileHandle, MovesOwnership) {
    test::TempDir dir;
    const int before = OpenDescriptors();
    FileHandle a(dir.path() / "d.txt", "wb");
    // After the move only one descriptor is open for d.txt, and it now belongs to b.
    FileHandle b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    FileHandle c(dir.path() / "e.txt", "wb");
    EXPECT_EQ(OpenDescriptors(), before + 2);
    // The count drops from two extra descriptors to one because move assignment closes the stream
    // of e.txt before c takes over d.txt's.
    c = std::move(b);  // c's own stream is closed
    EXPECT_EQ(OpenDescriptors(), before + 1);
    EXPECT_TRUE(c);
}

}  // namespace
}  // namespace fg
