#include "shell/floatedit.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/numtext.h"
#include "platform/prompter.h"
#include "shell/decimalseparator.h"

namespace fg {

namespace {

const QString MinAboveMaxText = QStringLiteral("Min-Value has to be less than or equal to Max-Value !");
const QString MaxBelowMinText = QStringLiteral("Max-Value has to be greater than or equal to Min-Value !");

// The checks of a typed character look at no more text than this after the selection.
constexpr qsizetype KeyCheckTail = 500;


// Reads a number text in long double, so that "99999999,9" and the limit 99999999.9L are the
// same value.
std::optional<long double> ReadNumber(const QString& text, char separator) {
    return TextToLongDouble(text.toStdString(), separator);
}

// The fixed format of the number texts, in long double: `decimals` decimals, and beyond 18
// integer digits the general format with 18 significant digits (which is always scientific
// there).
std::string FixedText(long double value, int decimals, char separator) {
    if (!std::isfinite(value)) return FormatFixed(static_cast<double>(value), decimals, separator);
    char buf[128];
    std::string out;
    if (std::fabs(value) >= 1e18L) {
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 17);
        const std::string sci(buf, res.ptr);
        const std::size_t e = sci.find('e');
        std::string mantissa;
        for (std::size_t i = 0; i < e; ++i)
            if (sci[i] >= '0' && sci[i] <= '9') mantissa += sci[i];
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        if (value < 0) out += '-';
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += separator;
            out.append(mantissa, 1, std::string::npos);
        }
        out += 'E';
        int exponent = 0;
        const char* p = sci.data() + e + 1;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        std::from_chars(p, sci.data() + sci.size(), exponent);
        if (negative) out += '-';
        out += std::to_string(exponent);
        return out;
    }
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    out.assign(buf, res.ptr);
    if (value == 0 && !out.empty() && out[0] == '-') out.erase(0, 1);  // -0 is no negative value
    const auto point = out.find('.');
    if (point != std::string::npos) out[point] = separator;
    return out;
}

QString ValueText(long double value, int digits) {
    return QString::fromStdString(FixedText(value, digits, ShellDecimalSeparator()));
}

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

}  // namespace

// While one field takes the focus back after refusing its text, the field that loses it
// again must not refuse in turn, or two fields with bad text would hand the focus to and fro.
static TFloatEdit* focusReturning = nullptr;

TFloatEdit::TFloatEdit(QWidget* parent)
    : QLineEdit(parent), separator_(QLatin1Char(ShellDecimalSeparator())), qtPrompter_(this) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An input method would hand text past the key filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setValue(0);
}

Prompter& TFloatEdit::prompter() { return prompter_ ? *prompter_ : qtPrompter_; }

void TFloatEdit::showErrorMessage() {
    if (errorMessage_ != NoMessage) prompter().showMessage(std::string(), errorMessage_.toStdString());
}

void TFloatEdit::writeText(long double value) { setText(ValueText(value, digits_)); }

void TFloatEdit::setDigits(int digits) {
    if (digits == digits_) return;
    digits_ = std::clamp(digits, 0, MaxDigits);
    setValue(value());
}

long double TFloatEdit::value() const {
    const QString t = text();
    long double v = 0;
    if (!(t.isEmpty() || t == QStringLiteral("-") || t == QString(separator_)))
        v = ReadNumber(t, ShellDecimalSeparator()).value_or(min_);
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    return v;
}

void TFloatEdit::setValue(long double value) {
    if (value > max_) {
        showErrorMessage();
        value = max_;
    }
    if (value < min_ || std::isnan(value)) {
        showErrorMessage();
        value = min_;
    }
    writeText(value);
}

void TFloatEdit::setMinimum(long double min) {
    if (min == min_ || std::isnan(min)) return;
    if (min > max_) {
        prompter().showMessage(std::string(), MinAboveMaxText.toStdString());
        min = max_;
    }
    min_ = min;
    setValue(value());
}

void TFloatEdit::setMaximum(long double max) {
    if (max == max_ || std::isnan(max)) return;
    if (max < min_) {
        prompter().showMessage(std::string(), MaxBelowMinText.toStdString());
        max = min_;
    }
    max_ = max;
    setValue(value());
}

void TFloatEdit::restoreSavedValue() {
    setValue(savedValue_);
    selectAll();
}

std::optional<long double> TFloatEdit::acceptableText() const {
    const char separator = ShellDecimalSeparator();
    const auto number = ReadNumber(text(), separator);
    if (!number || *number < min_ || *number > max_) return std::nullopt;
    // Read back from its own text, the value carries exactly the decimals the field shows.
    return ReadNumber(ValueText(*number, digits_), separator);
}

bool TFloatEdit::validateInput() {
    if (const auto number = acceptableText()) {
        setValue(*number);
        return true;
    }
    if (rejecting_) return false;
    rejecting_ = true;
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    restoreSavedValue();
    showErrorMessage();
    selectAll();
    rejecting_ = false;
    return false;
}

void TFloatEdit::leave() {
    if (const auto number = acceptableText()) {
        setValue(*number);
        return;
    }
    if (focusReturning && focusReturning != this) {
        // The focus is only passing through on its way back to a field that refused its text.
        // Restore this one quietly and let it go.
        writeText(std::clamp(savedValue_, min_, max_));
        return;
    }
    // The saved value comes back at once, so that whatever the focus change started (a click
    // on a button that reads the fields) sees a valid text. Taking the focus back and the
    // message wait until that event is done: a message box opened inside the focus change
    // would swallow the button's release and leave it half pressed, and taking the focus back
    // before the click has finished would not stop the click.
    rejecting_ = true;
    setValue(savedValue_);
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) {
            focusReturning = this;
            setFocus(Qt::OtherFocusReason);
            focusReturning = nullptr;
            selectAll();
            showErrorMessage();
            selectAll();
        }
        // Closed meanwhile: the restored value stands, and a message about a window that is
        // gone would only puzzle.
        rejecting_ = false;
    });
}

void TFloatEdit::focusInEvent(QFocusEvent* event) {
    if (!entered_) {
        entered_ = true;
        savedValue_ = value();
    }
    QLineEdit::focusInEvent(event);
}

void TFloatEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (rejecting_) return;
    // Still the window's focus widget: the window lost the activation (to another program or
    // to a message box) or a popup opened. The focus will come back here; nothing was left.
    if (window()->focusWidget() == this) return;
    entered_ = false;
    leave();
}

void TFloatEdit::hideEvent(QHideEvent* event) {
    // When the window shows again, the focus arriving here is a fresh arrival.
    entered_ = false;
    QLineEdit::hideEvent(event);
}

void TFloatEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const int key = event->key();

    if (key == Qt::Key_Escape || typed == QStringLiteral("\x1b")) {
        restoreSavedValue();
        QLineEdit::keyPressEvent(event);  // leaves Escape to the parent: a dialog closes
        return;
    }

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QChar c(u'\r');
        if (onEnterPress_) onEnterPress_(*this, c);
        if (c == u'\r' || c == u'\n') {
            QLineEdit::keyPressEvent(event);
        } else {
            if (!c.isNull() && !IsControl(c) && filterCharacter(c) == KeyVerdict::Insert) insert(QString(c));
            event->accept();
        }
        return;
    }

    // Cursor keys, Delete, and the shortcuts (Ctrl+C, Ctrl+V, ...) are QLineEdit's business;
    // with AltGr (Ctrl+Alt on some systems) a key types a character and is checked.
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (typed.isEmpty() || shortcut) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.size() == 1) {
        if (IsControl(typed[0]) || filterCharacter(typed[0]) == KeyVerdict::Insert)
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    // Several characters from one key (a compose sequence): each one is checked by itself.
    for (const QChar c : typed)
        if (!IsControl(c) && filterCharacter(c) == KeyVerdict::Insert) insert(QString(c));
    event->accept();
}

TFloatEdit::KeyVerdict TFloatEdit::filterCharacter(QChar c) {
    const QString current = text();
    qsizetype start = cursorPosition();
    qsizetype length = 0;
    if (hasSelectedText()) {
        start = selectionStart();
        length = selectionLength();
    }
    const QString before = current.left(start);
    const QString after = current.mid(start + length, KeyCheckTail);
    const QString withoutSelection = before + after;       // the text if c deleted the selection
    const QString withC = before + c + after;              // the text if c replaced it
    const QChar minus(u'-');
    const bool digit = c >= u'0' && c <= u'9';

    if (!digit && c != separator_ && c != minus) return KeyVerdict::Consumed;
    if (c == separator_ && withoutSelection.contains(separator_)) return KeyVerdict::Consumed;
    if (c == minus && withoutSelection.contains(minus)) return KeyVerdict::Consumed;
    if (c == minus && min_ >= 0) return KeyVerdict::Consumed;
    if (c == separator_ && digits_ == 0) return KeyVerdict::Consumed;
    const qsizetype point = withC.indexOf(separator_);
    if (point >= 0 && withC.size() - (point + 1) > digits_) return KeyVerdict::Consumed;
    if (c == minus && withC.indexOf(minus) != 0) return KeyVerdict::Consumed;

    // A sign or a separator alone becomes a number at once, with the digit that the next key
    // replaces selected.
    if (withC == QString(minus)) {
        setText(QStringLiteral("-0"));
        setSelection(1, 1);
        return KeyVerdict::Consumed;
    }
    if (withC == QString(separator_)) {
        setText(QStringLiteral("0") + separator_ + QStringLiteral("0"));
        setSelection(2, 1);
        return KeyVerdict::Consumed;
    }
    return KeyVerdict::Insert;
}

}  // namespace fg
