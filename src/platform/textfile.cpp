/*
 * Converts between the program's UTF-8 strings and Windows-1252 bytes, and writes text in that
 * code page with CR LF line ends. A TextFile writes either to an AtomicFile, which replaces the
 * named file only on close(), or to a borrowed stream as the text goes. write() converts the text
 * and writeBytes() passes bytes through, both to whichever target is set.
 */
#include "platform/textfile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <ostream>
#include <utility>

#include "platform/descriptorbuffer.h"
#include "platform/fileerror.h"

namespace fg {

namespace {

// Code points of the bytes 0x80..0x9F of Windows-1252; 0 where the code page has a hole.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// ASCII and 0xA0..0xFF keep their value; other code points are looked up by position in
// kHighControls, where a zero slot stands for the code point equal to its own byte; anything else
// becomes '?'.
char ToWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // The holes of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) carry their own C1 controls.
        if (kHighControls[i] == cp || (kHighControls[i] == 0 && cp == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length;
        char32_t cp;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool valid = i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not characters.
        if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            valid = false;
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        // Example: C3 A9 gives cp (0x03 << 6) | 0x29 = 0xE9, written as the byte 0xE9.
        out += ToWindows1252(cp);
        i += length;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        char32_t cp = byte;
        // Only bytes 0x80..0x9F with a nonzero slot change; the holes and 0xA0..0xFF keep their
        // own value as code point.
        if (byte < 0xA0 && kHighControls[byte - 0x80] != 0) cp = kHighControls[byte - 0x80];
        // Example: 0xE9 gives 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29); code points from 0x800
        // take three bytes.
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    return std::string(width - text.size(), ' ') + std::string(text);
}

TextFile::TextFile(const std::filesystem::path& file) : path_(file) { file_.emplace(file); }

TextFile::TextFile(std::ostream& stream, std::string name) : path_(std::move(name)), stream_(&stream) {}

TextFile::~TextFile() {
    if (stream_) stream_->flush();
}

void TextFile::fail(int errnoValue) { throw MakeFileError(path_, "geschrieben", errnoValue); }

void TextFile::write(std::string_view utf8) { writeBytes(Utf8ToWindows1252(utf8)); }

void TextFile::writeBytes(std::string_view bytes) {
    if (file_) {
        file_->write(bytes);
    } else if (stream_) {
        stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The state is checked after every write, so a failing stream throws at the first text it
        // loses.
        if (!*stream_) fail(StreamWriteError(*stream_));
    } else {
        // Reached after close(), which leaves neither target.
        fail(EBADF);
    }
}

void TextFile::writeFixed(double value, int width, int decimals) {
    writeBytes(PadLeft(FormatFixedPoint(value, decimals), static_cast<std::size_t>(width)));
}

void TextFile::endLine() { writeBytes("\r\n"); }

void TextFile::close() {
    if (file_) {
        // If commit throws, file_ is still held and the destructor drops it.
        file_->commit();
        file_.reset();
    } else if (stream_) {
        // The stream is detached before the flush, so the destructor does not flush it again and
        // later writes fail with EBADF.
        std::ostream* s = std::exchange(stream_, nullptr);
        s->flush();
        if (!*s) fail(StreamWriteError(*s));
    }
}

}  // namespace fg
