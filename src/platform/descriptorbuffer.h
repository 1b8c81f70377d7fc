#pragma once
// Standard output as a stream that knows why it could not be written. std::cout only learns
// that a write failed, so a message could say no more than "Ein-/Ausgabefehler"; a user whose
// output went to a full disk needs to read "kein Platz mehr auf dem Datenträger", as the
// message about a file on that disk says.
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace fg {

class DescriptorBuffer : public std::streambuf {
public:
    // Writes to `fd`, which stays open. On a terminal every line goes out at its end, so that
    // it shows up in order with the messages on standard error.
    explicit DescriptorBuffer(int fd);
    // Writes what is left, quietly.
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // The errno of the write that failed, 0 while none has. After a failure nothing more is
    // written: the rest would only tear a gap into the output.
    int error() const { return error_; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    int fd_;
    bool lineBuffered_;
    int error_ = 0;
    std::string pending_;
};

// Why writing to `stream` failed: the errno its DescriptorBuffer saw, else EIO, all that a
// stream over anything else can say.
int StreamWriteError(const std::ostream& stream);

}  // namespace fg
