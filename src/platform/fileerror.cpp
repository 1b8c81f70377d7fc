/*
 * Turns an errno into a German reason and builds the FileError message from a file name, a past
 * participle and that reason. The reason comes from a fixed table that is searched in order, and
 * codes missing from the table are named by their number.
 */
#include "platform/fileerror.h"

#include <cerrno>
#include <string>

namespace fg {

namespace {

// Every reason the file calls of this program (open, read, write, close, rename, stat, mkdir,
// readlink) can give; the system's own texts are English.
struct ErrnoText {
    int value;
    const char* text;
};
// The table is searched front to back and the first match wins. EACCES and EPERM share one text,
// and 0 has an entry of its own.
constexpr ErrnoText kReasons[] = {
    {0, "unbekannter Fehler"},
    {EACCES, "Zugriff verweigert"},
    {EPERM, "Zugriff verweigert"},
    {EISDIR, "der Name gehört zu einem Ordner"},
    {ENOENT, "der Ordner existiert nicht"},
    {ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
    {ENOSPC, "kein Platz mehr auf dem Datenträger"},
    {EROFS, "das Dateisystem ist schreibgeschützt"},
    {ENAMETOOLONG, "der Name ist zu lang"},
    {EDQUOT, "das Speicherkontingent ist erschöpft"},
    {EFBIG, "die Datei ist zu groß"},
    {EIO, "Ein-/Ausgabefehler"},
    {ELOOP, "zu viele symbolische Verknüpfungen hintereinander"},
    {EBADF, "die Datei ist nicht (mehr) geöffnet"},
    {EEXIST, "die Datei existiert bereits"},
    {EBUSY, "die Datei oder das Gerät ist belegt"},
    {ETXTBSY, "die Datei wird gerade ausgeführt"},
    {EMLINK, "zu viele Verknüpfungen"},
    {EXDEV, "die Datei liegt auf einem anderen Dateisystem"},
    {EINVAL, "ungültiges Argument"},
    {ENXIO, "das Gerät ist nicht erreichbar"},
    {ENODEV, "kein passendes Gerät"},
    {EAGAIN, "die Datei ist vorübergehend nicht verfügbar"},
    {EINTR, "der Vorgang wurde unterbrochen"},
    {ENOMEM, "nicht genug Arbeitsspeicher"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EOVERFLOW, "die Datei ist zu groß für diesen Zugriff"},
    {EPIPE, "der Empfänger hat die Verbindung geschlossen"},
    {ESTALE, "die Datei auf dem Netzlaufwerk ist nicht mehr gültig"},
    {ENOTEMPTY, "der Ordner ist nicht leer"},
    {EOPNOTSUPP, "der Vorgang wird vom Dateisystem nicht unterstützt"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {ENOLCK, "keine Sperre verfügbar"},
    {ESPIPE, "die Datei erlaubt keinen wahlfreien Zugriff"},
    {ENOTCONN, "keine Verbindung"},
    {ECONNRESET, "die Verbindung wurde zurückgesetzt"},
    {EHOSTDOWN, "der Rechner ist nicht erreichbar"},
    {ENOTSOCK, "keine Netzwerkverbindung"},
};

}  // namespace

std::string FileErrorReason(int errnoValue) {
    for (const auto& reason : kReasons)
        if (reason.value == errnoValue) return reason.text;
    // An unlisted value such as 123 gives "Systemfehler Nr. 123".
    return "Systemfehler Nr. " + std::to_string(errnoValue);
}

// Returns the error instead of throwing it; AtomicFile::fail throws what it gets from here.
FileError MakeFileError(const std::filesystem::path& file, const std::string& action, int errnoValue) {
    // For the file "a.txt", the action "geschrieben" and ENOSPC, this gives: Die Datei "a.txt"
    // kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger. The name goes in as
    // file.string(), unescaped.
    std::string message = "Die Datei \"" + file.string() + "\" kann nicht " + action +
                          " werden: " + FileErrorReason(errnoValue);
    return FileError(file, message);
}

}  // namespace fg
