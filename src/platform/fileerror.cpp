#include "platform/fileerror.h"

#include <cerrno>
#include <system_error>

namespace fg {

namespace {
std::string Reason(int errnoValue) {
    switch (errnoValue) {
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case EISDIR: return "der Name gehört zu einem Ordner";
    case ENOENT: return "der Ordner existiert nicht";
    case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EROFS: return "das Dateisystem ist schreibgeschützt";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case EDQUOT: return "das Speicherkontingent ist erschöpft";
    case EFBIG: return "die Datei ist zu groß";
    case EIO: return "Ein-/Ausgabefehler";
    case 0: return "unbekannter Fehler";
    default: return std::generic_category().message(errnoValue);
    }
}
}  // namespace

FileError MakeFileError(const std::filesystem::path& file, const std::string& action, int errnoValue) {
    std::string message = "Die Datei \"" + file.string() + "\" kann nicht " + action +
                          " werden: " + Reason(errnoValue);
    return FileError(file, message);
}

}  // namespace fg
