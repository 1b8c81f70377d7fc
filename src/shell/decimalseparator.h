#pragma once
// The decimal separator the windows show numbers with: the one of the default QLocale,
// which is the user's locale unless a test pins another. "." when that separator is not a
// single ASCII character.
#include <QLocale>

namespace fg {

inline char ShellDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
    return '.';
}

}  // namespace fg
