/*
 * Checks that FileErrorReason turns errno values into German reasons and falls back to a text
 * naming the number for values it has no reason for. It also checks that MakeFileError builds the
 * whole message from path, verb and reason. A second test runs the values 1 to 255 against the
 * standard library's English messages, so that none reaches the user, either whole or inside a
 * reason.
 */
#include "platform/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace fg {
namespace {

TEST(FileError, ReasonsAreGerman) {
    struct Case {
        int value;
        const char* reason;
    } cases[] = {
        {ENOSPC, "kein Platz mehr auf dem Datenträger"},
        {EFBIG, "die Datei ist zu groß"},
        {ELOOP, "zu viele symbolische Verknüpfungen hintereinander"},
        {EBADF, "die Datei ist nicht (mehr) geöffnet"},
        {EXDEV, "die Datei liegt auf einem anderen Dateisystem"},
        {ENXIO, "das Gerät ist nicht erreichbar"},
        {0, "unbekannter Fehler"},
        {9999, "Systemfehler Nr. 9999"},
        {-3, "Systemfehler Nr. -3"},
    };
    // Each reason is checked twice: on its own, and embedded after the fixed message prefix with a
    // path that contains a blank.
    for (const auto& c : cases) {
        EXPECT_EQ(FileErrorReason(c.value), c.reason) << c.value;
        EXPECT_EQ(std::string(MakeFileError("/tmp/a b.txt", "geschrieben", c.value).what()),
                  std::string("Die Datei \"/tmp/a b.txt\" kann nicht geschrieben werden: ") + c.reason);
    }
}

// Whatever the system reports, its English text never reaches the user.
TEST(FileError, NoSystemTextGetsThrough) {
    // The English text may neither equal the reason nor appear inside it, so a reason that only
    // wraps the system message also fails.
    for (int value = 1; value < 256; ++value) {
        const std::string english = std::generic_category().message(value);
        const std::string reason = FileErrorReason(value);
        EXPECT_NE(reason, english) << value;
        EXPECT_EQ(reason.find(english), std::string::npos) << value;
    }
}

}  // namespace
}  // namespace fg
