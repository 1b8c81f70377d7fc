#pragma once
// A one-line field for one real number: it lets through only keys that keep the text a
// plausible number, keeps its value between two limits, shows it with a fixed number of
// decimals, and refuses to be left with text it cannot accept.
//
// The value lives in the text; value() reads it, setValue() writes it. Both work in long double
// so that a limit such as 99999999.9 and the same number read back from the text are the same
// value (in double they would differ in the last bit and the field would refuse its own limit).
#include <QChar>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

#include "shell/qtprompter.h"

class QFocusEvent;
class QHideEvent;
class QKeyEvent;

namespace fg {

class Prompter;

class TFloatEdit : public QLineEdit {
    Q_OBJECT
public:
    // The error message that stands for "show no message".
    static inline const QString NoMessage = QStringLiteral("[No Text]");
    static constexpr int MaxDigits = 18;

    // Called when Enter is typed, with the field and the typed character ('\r'), which the
    // handler may change:
    //  - left as '\r' (or '\n'): the key goes on to QLineEdit, which emits returnPressed()
    //    and leaves the key to the parent, so a dialog's default button takes it;
    //  - QChar() (null): the key is swallowed;
    //  - a printable character: it is handled as if it had been typed (the key filter decides).
    // Without a handler Enter goes on to QLineEdit. Enter never inserts anything.
    using EnterPressHandler = std::function<void(TFloatEdit&, QChar&)>;

    // Starts right-aligned with one decimal, the limits 0 and 99999999.9, no error message,
    // showing 0 ("0,0" with a comma). The decimal separator the keys are checked against is the
    // shell's separator at this moment.
    explicit TFloatEdit(QWidget* parent = nullptr);

    // Decimals shown and allowed while typing, 0..18. Changing them re-formats the text;
    // more than 18 is stored as 18, less than 0 as 0.
    int digits() const { return digits_; }
    void setDigits(int digits);

    // The text's value: empty text, a lone "-" or a lone separator read as 0, unreadable text
    // as minimum(); then clamped to the limits. Never shows a message.
    long double value() const;
    // Writes `value` with digits() decimals; a value outside the limits shows errorMessage()
    // (unless it is NoMessage) and is clamped.
    void setValue(long double value);

    // Changing a limit re-writes the current value, clamped silently to the new limits.
    // A minimum above the maximum shows "Min-Value has to be less than or equal to Max-Value !"
    // and becomes the maximum; a maximum below the minimum shows "Max-Value has to be greater
    // than or equal to Min-Value !" and becomes the minimum (whatever errorMessage() holds).
    long double minimum() const { return min_; }
    void setMinimum(long double min);
    long double maximum() const { return max_; }
    void setMaximum(long double max);

    // Shown for an out-of-range value and for text refused on leaving; NoMessage shows nothing.
    const QString& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const QString& message) { errorMessage_ = message; }

    // The alignment is QLineEdit's alignment(): right by default.

    const EnterPressHandler& onEnterPress() const { return onEnterPress_; }
    void setOnEnterPress(EnterPressHandler handler) { onEnterPress_ = std::move(handler); }

    // The separator the key filter and the empty-text rule use, fixed at creation.
    QChar decimalSeparator() const { return separator_; }

    // The value the field had when it last received the focus; Escape and a refused text
    // bring it back.
    long double savedValue() const { return savedValue_; }

    // The messages go through `prompter`; nullptr (the default) means real Qt message boxes.
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    // Checks the text as leaving the field does: a number within the limits is rounded to
    // digits() decimals and true is returned; anything else is refused: errorMessage() is
    // shown, the saved value comes back, the text is selected, the focus stays here, and the
    // result is false. A dialog whose default button takes Enter calls this for the field
    // that still has the focus, since no focus change has checked it.
    bool validateInput();

    // Writes the saved value back and selects the text (what Escape does).
    void restoreSavedValue();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class KeyVerdict { Insert, Consumed };

    Prompter& prompter();
    void showErrorMessage();
    void writeText(long double value);
    // The key filter for one typed character of the blank or above; on Consumed the field has
    // already done what the character asked for (or nothing).
    KeyVerdict filterCharacter(QChar c);
    // Parses the text strictly (no empty-text rule) and checks the limits: the text's number
    // rounded to digits() decimals, or nothing.
    std::optional<long double> acceptableText() const;
    void leave();

    QChar separator_;
    int digits_ = 1;
    long double min_ = 0;
    long double max_ = 99999999.9L;
    QString errorMessage_ = NoMessage;
    EnterPressHandler onEnterPress_;
    long double savedValue_ = 0;
    // True from the focus's arrival until it really moves on to another widget; a window that
    // loses the activation, or a popup such as the context menu, does not end it.
    bool entered_ = false;
    // True while a refusal is under way (its message may open a box that takes the focus).
    bool rejecting_ = false;
    Prompter* prompter_ = nullptr;
    QtPrompter qtPrompter_;
};

}  // namespace fg
