// The numeric edit control driven through real key and focus events: the key filter, reading
// and writing the value, the limits and their messages, and the refusal of bad text on leaving.
#include "shell/floatedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "fake_prompter.h"
#include "widget_app.h"

// Readable failure messages for QString comparisons.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace fg {
namespace {

using test::FakePrompter;

// A window with the field, a plain line edit after it and a button, shown and active.
class FloatEditTest : public ::testing::Test {
protected:
    // Builds a dialog holding a TFloatEdit, a plain QLineEdit and a button, and exercises the
    // field through QTest key, mouse and focus events on a live, active window. The tests run with
    // a German default locale, so the separator is a comma, and every box the field raises is
    // recorded by FakePrompter instead of shown, except in the one test that sets the prompter to
    // null. SetUp leaves the focus on the plain edit so that each test decides when the field is
    // entered. The table-driven tests lower Min before setting Max and Min, because a limit that
    // conflicts with the other one is refused with a box.
    void SetUp() override {
        test::EnsureWidgetApp();
        window = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TFloatEdit(window.get());
        other = new QLineEdit(window.get());
        button = new QPushButton(QStringLiteral("Knopf"), window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(button);
        edit->setPrompter(&prompter);
        window->show();
        window->activateWindow();
        // The window must be active before any focus call, because widgets in an inactive window
        // do not report hasFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The field is entered only when a test says so.
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
    }

    void focusEdit() {
        // OtherFocusReason counts as a plain arrival, unlike the window-activation and popup
        // reasons, which the field treats as never having left (see the focus tests below).
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit->hasFocus());
    }

    // Lets queued work (the focus coming back, its message) run.
    static void settle() {
        // Several passes give chained queued work time to run, such as the focus coming back and
        // then the message it brings.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    // Selection as (start, length); without a selection (caret position, 0).
    std::pair<int, int> selection() const {
        // selectionStart is -1 without a selection, so the caret position is used instead, which
        // lets the tables compare both states as (start, length) pairs.
        if (edit->hasSelectedText()) return {int(edit->selectionStart()), int(edit->selectionLength())};
        return {int(edit->cursorPosition()), 0};
    }

    FakePrompter prompter;
    std::unique_ptr<QDialog> window;
    TFloatEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
};

// A fresh control shows the value 0 with one decimal and has Min 0, Max 99999999.9 and the error
// message [No Text], which the write tests below treat as no message at all.
TEST_F(FloatEditTest, NewControlShowsZeroWithOneDecimalRightAligned) {
    EXPECT_EQ(edit->text(), QStringLiteral("0,0"));
    EXPECT_EQ(edit->digits(), 1);
    EXPECT_EQ(edit->minimum(), 0.0L);
    EXPECT_EQ(edit->maximum(), 99999999.9L);
    EXPECT_EQ(edit->errorMessage(), QStringLiteral("[No Text]"));
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(edit->decimalSeparator(), QLatin1Char(','));
    EXPECT_TRUE(prompter.boxes.empty());
}

// ---- key filter -----------------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::string text;      // before typing
    int start, length;     // selection before typing; length 0 is the caret at start
    // min and digits are applied before the text because the filter consults both: minus needs Min
    // below 0, and decimals are capped at digits.
    long double min;
    int digits;
    const char* typed;     // typed one after the other
    std::string expected;  // text afterwards
    int expectedStart, expectedLength;
};

// With digits 1, the existing ",55" already has two decimals, so any key is refused if both are
// seen. With 497 ones, the decimals sit at indexes 498 and 499, inside the first 500 characters,
// and the key is refused. With 498 ones, the second 5 falls at index 500, only one decimal is
// counted, and the key passes.
const std::string Ones497(497, '1');
const std::string Ones498(498, '1');

// Example: typing ",5" on empty text first yields 0,0 with the last 0 selected, so the 5 replaces
// that 0, giving 0,5 with the caret at 3.
const KeyCase KeyCases[] = {
    {"minus on empty text becomes -0 with the 0 selected", "", 0, 0, -10, 1, "-", "-0", 1, 1},
    {"a digit after the lone minus replaces its 0", "", 0, 0, -10, 1, "-5", "-5", 2, 0},
    {"separator on empty text becomes 0,0 with the last 0 selected", "", 0, 0, 0, 1, ",", "0,0", 2, 1},
    {"a digit after the lone separator replaces the last 0", "", 0, 0, 0, 2, ",5", "0,5", 3, 0},
    {"separator replacing the whole text", "1,5", 0, 3, 0, 1, ",", "0,0", 2, 1},
    {"minus replacing the whole text", "12", 0, 2, -10, 1, "-", "-0", 1, 1},
    {"no more decimals than Digits", "5,0", 3, 0, 0, 1, "1", "5,0", 3, 0},
    {"a decimal replacing the selected one", "1,23", 3, 1, 0, 2, "4", "1,24", 4, 0},
    {"digits before the separator are not counted", "1,23", 1, 0, 0, 2, "9", "19,23", 2, 0},
    {"separator refused with Digits 0", "5", 1, 0, 0, 0, ",", "5", 1, 0},
    {"separator that would leave too many decimals", "12345", 2, 0, 0, 2, ",", "12345", 2, 0},
    {"separator that leaves exactly Digits decimals", "12345", 3, 0, 0, 2, ",", "123,45", 4, 0},
    {"second separator refused", "1,5", 1, 0, 0, 3, ",", "1,5", 1, 0},
    {"minus refused when Min is 0", "", 0, 0, 0, 1, "-", "", 0, 0},
    {"minus refused when Min is positive", "2", 0, 0, 1, 1, "-", "2", 0, 0},
    {"minus before the first digit", "2", 0, 0, -1, 1, "-", "-2", 1, 0},
    {"minus after the first digit refused", "2", 1, 0, -1, 1, "-", "2", 1, 0},
    {"second minus refused", "-3", 2, 0, -10, 1, "-", "-3", 2, 0},
    {"minus replacing the selected minus", "-3", 0, 1, -10, 1, "-", "-3", 1, 0},
    {"a digit before the minus is let through", "-3", 0, 0, -10, 1, "7", "7-3", 1, 0},
    {"letters, blanks and the point refused", "4", 1, 0, -10, 3, "a .E+", "4", 1, 0},
    {"digits typed in a row", "", 0, 0, 0, 2, "12,345", "12,34", 5, 0},
    // The decimals check looks no further than 500 characters past the selection.
    {"a decimal beyond 500 characters goes unseen", Ones498 + ",55", 0, 0, 0, 1, "2", "2" + Ones498 + ",55", 1, 0},
    {"decimals within 500 characters are seen", Ones497 + ",55", 0, 0, 0, 1, "2", Ones497 + ",55", 0, 0},
};

TEST_F(FloatEditTest, KeyFilter) {
    focusEdit();
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.name);
        edit->setMinimum(-1e9L);  // lets setMinimum below take effect in any order
        edit->setDigits(c.digits);
        edit->setMinimum(c.min);
        edit->setText(QString::fromStdString(c.text));
        if (c.length > 0)
            edit->setSelection(c.start, c.length);
        else
            edit->setCursorPosition(c.start);
        // Each character is its own key press, so a refused key is dropped before the next one is
        // tried, as in "12,345" with two digits, where the 5 after 12,34 is lost.
        for (const char* p = c.typed; *p; ++p) QTest::keyClick(edit, *p);
        EXPECT_EQ(edit->text().toStdString(), c.expected);
        EXPECT_EQ(selection(), std::make_pair(c.expectedStart, c.expectedLength));
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

struct ControlKeyCase {
    const char* name;
    const char* text;
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
    int expectedStart, expectedLength;
};

// These keys behave as in a plain QLineEdit; for example, shift+left from caret 4 selects the 5,
// giving start 3 and length 1.
const ControlKeyCase ControlKeyCases[] = {
    {"backspace", "12,5", 4, Qt::Key_Backspace, Qt::NoModifier, "12,", 3, 0},
    {"delete", "12,5", 0, Qt::Key_Delete, Qt::NoModifier, "2,5", 0, 0},
    {"left", "12,5", 4, Qt::Key_Left, Qt::NoModifier, "12,5", 3, 0},
    {"home", "12,5", 4, Qt::Key_Home, Qt::NoModifier, "12,5", 0, 0},
    {"shift+left selects", "12,5", 4, Qt::Key_Left, Qt::ShiftModifier, "12,5", 3, 1},
    {"ctrl+a selects all", "12,5", 1, Qt::Key_A, Qt::ControlModifier, "12,5", 0, 4},
    // Pasted text is not filtered; leaving the field checks it.
    {"ctrl+v pastes unfiltered", "12,5", 4, Qt::Key_V, Qt::ControlModifier, "12,5x-.", 7, 0},
};

TEST_F(FloatEditTest, ControlKeysAndShortcutsPassUnfiltered) {
    focusEdit();
    // The clipboard holds characters the filter would refuse, so the paste case shows that Ctrl+V
    // bypasses the filter.
    QGuiApplication::clipboard()->setText(QStringLiteral("x-."));
    for (const ControlKeyCase& c : ControlKeyCases) {
        SCOPED_TRACE(c.name);
        edit->setText(QString::fromLatin1(c.text));
        edit->setCursorPosition(c.caret);
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(selection(), std::make_pair(c.expectedStart, c.expectedLength));
    }
}

TEST_F(FloatEditTest, KeySeparatorIsTheOneOfCreation) {
    // The separator is taken from the default locale when the control is constructed, so restoring
    // the locale afterwards leaves this control using the point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFloatEdit pointEdit(window.get());
    test::EnsureWidgetApp();  // back to the German locale
    EXPECT_EQ(pointEdit.decimalSeparator(), QLatin1Char('.'));
    pointEdit.setText(QString());
    // On this control the comma is refused and the point acts as the separator, giving 0.0 on
    // empty text.
    QTest::keyClick(&pointEdit, ',');
    EXPECT_EQ(pointEdit.text(), QString());
    QTest::keyClick(&pointEdit, '.');
    EXPECT_EQ(pointEdit.text(), QStringLiteral("0.0"));
}

// ---- Enter and Escape -------------------------------------------------------------------

TEST_F(FloatEditTest, EnterGoesToTheDefaultButtonWithoutHandler) {
    int clicks = 0;
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    focusEdit();
    edit->setText(QStringLiteral("1,5"));
    // With no Enter handler, Return is passed on to the dialog, which clicks its default button
    // and leaves the text as it was.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1,5"));
}

TEST_F(FloatEditTest, EnterHandlerSeesTheFieldAndDecidesWhatTheKeyBecomes) {
    struct Case {
        const char* name;
        QChar replacement;  // what the handler makes of the character; '\r' leaves it
        const char* expectedText;
        int expectedClicks;
    };
    const Case cases[] = {
        {"left alone: the default button takes it", QChar(u'\r'), "1,5", 1},
        {"null: swallowed", QChar(), "1,5", 0},
        {"a digit: typed", QChar(u'7'), "17,5", 0},
        {"a second separator: refused by the filter", QChar(u','), "1,5", 0},
    };
    int clicks = 0;
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    focusEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        std::vector<std::pair<TFloatEdit*, QChar>> calls;
        // The handler receives the field and the key as a carriage return. Whatever it leaves in
        // key is then handled as the typed character: a carriage return is passed on, a null
        // character is dropped, and anything else goes through the key filter.
        edit->setOnEnterPress([&](TFloatEdit& field, QChar& key) {
            calls.emplace_back(&field, key);
            key = c.replacement;
        });
        edit->setText(QStringLiteral("1,5"));
        edit->setCursorPosition(1);
        // The keypad Enter key also reaches the handler as a carriage return.
        QTest::keyClick(edit, Qt::Key_Enter);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, edit);
        EXPECT_EQ(calls[0].second, QChar(u'\r'));
        // The caret at 1 puts a typed digit before the separator, so 1,5 becomes 17,5, while a
        // second separator is refused wherever it lands.
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expectedText));
        EXPECT_EQ(clicks, c.expectedClicks);
    }
}

TEST_F(FloatEditTest, EscapeRestoresTheValueOfFocusArrivalAndReachesTheDialog) {
    edit->setValue(2);
    focusEdit();
    edit->setText(QString());
    // The value saved on focus arrival, 2, is what Escape brings back, formatted with one decimal
    // and selected.
    QTest::keyClicks(edit, "55");
    ASSERT_EQ(edit->text(), QStringLiteral("55"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("2,0"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("2,0"));
    // Escape is passed on as well, so the dialog rejects and hides.
    EXPECT_FALSE(window->isVisible());  // the dialog got Escape and closed
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.boxes.empty());
}

// ---- reading and writing the value ----------------------------------------------------

TEST_F(FloatEditTest, ReadingTheValue) {
    struct Case {
        const char* text;
        long double min, max;
        long double expected;
    };
    const Case cases[] = {
        {"", -10, 10, 0},
        {"-", -10, 10, 0},
        {",", -10, 10, 0},
        {"", 3, 10, 3},             // the 0 of an empty text is clamped too
        {"abc", -10, 10, -10},      // unreadable text reads as Min
        {"1,2,3", -10, 10, -10},
        {"1.5", -10, 10, -10},      // the point is not the separator here
        {"1,5", -10, 10, 1.5L},
        {"0,1", -10, 10, 0.1L},     // read in long double, not via double
        {"-2,25", -10, 10, -2.25L},
        {" 7 ", -10, 10, 7},
        {"1E1", -10, 100, 10},
        {"200", -10, 99.9L, 99.9L},
        {"-5", -1, 10, -1},
        {"99999999,9", 0, 99999999.9L, 99999999.9L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Min is lowered first so that setMaximum never conflicts with a Min left over from the
        // previous case, which would be refused with a box.
        edit->setMinimum(-1e9L);
        edit->setMaximum(c.max);
        edit->setMinimum(c.min);
        edit->setText(QString::fromLatin1(c.text));
        // value parses with the comma separator and clamps the result into [Min, Max]. Empty text,
        // a lone minus or a lone separator reads as 0, and unreadable text reads as Min. For
        // example, "200" with Max 99.9 gives 99.9, and "-5" with Min -1 gives -1.
        EXPECT_EQ(edit->value(), c.expected);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));  // reading changes nothing
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, WritingTheValue) {
    struct Case {
        long double value, min, max;
        int digits;
        const char* message;
        const char* expectedText;
        bool expectMessage;
    };
    const Case cases[] = {
        {200, 0, 99.9L, 1, "Nur Zahlen bitte", "99,9", true},
        {200, 0, 99.9L, 1, "[No Text]", "99,9", false},
        {-5, 0, 10, 1, "Zu klein", "0,0", true},
        {-5, -10, 10, 1, "Zu klein", "-5,0", false},
        {0.001L, 0, 99.9L, 10, "x", "0,0010000000", false},
        {1.26L, 0, 10, 1, "x", "1,3", false},
        {1.25L, 0, 10, 1, "x", "1,2", false},  // a tie goes to the even neighbour
        {2.5L, 0, 10, 0, "x", "2", false},
        {-0.04L, -1, 10, 1, "x", "-0,0", false},
        {-0.0L, -1, 10, 1, "x", "0,0", false},
        {99999999.9L, 0, 99999999.9L, 1, "x", "99999999,9", false},
        {1.5e19L, 0, 1e20L, 2, "x", "1,5E19", false},  // beyond 18 integer digits
        {-12345678901234567890.0L, -1e20L, 0, 2, "x", "-1,23456789012345679E19", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedText);
        // Min starts at -1e30 so that no Max in the table, from 0 up to 1e20, is refused.
        edit->setMinimum(-1e30L);
        edit->setMaximum(c.max);
        edit->setMinimum(c.min);
        edit->setDigits(c.digits);
        edit->setErrorMessage(QString::fromLatin1(c.message));
        // Boxes are cleared after the limits are set, so only what setValue raises is counted.
        prompter.clear();
        // An out-of-range value is clamped and the error message is shown, unless it is [No Text].
        // The text is rounded half to even, so 1.25 with one decimal gives 1,2. Values with more
        // than 18 integer digits switch to exponent form, as in 1,5E19. A negative value that
        // rounds to zero keeps its minus, while -0.0 does not.
        edit->setValue(c.value);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.expectedText));
        if (c.expectMessage) {
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Message);
            EXPECT_EQ(prompter.boxes[0].caption, "");
            EXPECT_EQ(prompter.boxes[0].text, c.message);
        } else {
            EXPECT_TRUE(prompter.boxes.empty());
        }
    }
}

TEST_F(FloatEditTest, DigitsReformatTheTextAndStopAt18) {
    edit->setValue(1.5L);
    // Changing digits reformats the current value: 25 is capped at 18, and 0 digits rounds 1.5
    // half to even, giving 2.
    edit->setDigits(3);
    EXPECT_EQ(edit->text(), QStringLiteral("1,500"));
    edit->setDigits(25);
    EXPECT_EQ(edit->digits(), 18);
    EXPECT_EQ(edit->text(), QStringLiteral("1,500000000000000000"));
    edit->setDigits(0);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, InconsistentLimitsAreRefusedWithTheirOwnMessage) {
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    edit->setMaximum(10);
    edit->setValue(5);
    // Min 50 above Max 10 is refused, and Min ends at 10. The value 5 is clamped up to 10 without
    // the error message, and the fixed limit message is shown instead.
    edit->setMinimum(50);
    EXPECT_EQ(edit->minimum(), 10.0L);
    EXPECT_EQ(edit->text(), QStringLiteral("10,0"));  // clamped silently to the new limits
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "");
    EXPECT_EQ(prompter.boxes[0].text, "Min-Value has to be less than or equal to Max-Value !");

    prompter.clear();
    edit->setErrorMessage(TFloatEdit::NoMessage);  // the limit messages do not depend on it
    // Max 3 below Min 10 is refused the same way, and Max stays at 10.
    edit->setMaximum(3);
    EXPECT_EQ(edit->maximum(), 10.0L);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Max-Value has to be greater than or equal to Min-Value !");

    prompter.clear();
    edit->setMaximum(10);  // unchanged: nothing happens
    edit->setMinimum(10);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, ChangedLimitsClampTheValueSilently) {
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    edit->setValue(50);
    // Narrowing a limit clamps the shown value without a box, unlike setValue given a value out of
    // range.
    edit->setMaximum(10);
    EXPECT_EQ(edit->text(), QStringLiteral("10,0"));
    edit->setMinimum(-20);
    edit->setValue(-15);
    edit->setMinimum(-5);
    EXPECT_EQ(edit->text(), QStringLiteral("-5,0"));
    EXPECT_TRUE(prompter.boxes.empty());
}

// ---- focus arrival and leaving ----------------------------------------------------------

struct LeaveCase {
    const char* text;
    long double min, max;
    int digits;
    const char* expected;  // nullptr: refused
};

// On leaving, accepted text is rounded and formatted to digits decimals. Empty text, a lone minus
// or separator, trailing junk and out-of-range numbers are refused, even though value() would read
// them as 0, Min or a clamped number.
const LeaveCase LeaveCases[] = {
    {"1,26", -10, 10, 1, "1,3"},
    {"1,25", -10, 10, 1, "1,2"},
    {"5", -10, 10, 1, "5,0"},
    {"-7,5", -10, 10, 1, "-7,5"},
    {" 7 ", -10, 10, 2, "7,00"},
    {"1E1", -10, 100, 1, "10,0"},
    {"99,9", 0, 99.9L, 1, "99,9"},
    {"99999999,9", 0, 99999999.9L, 1, "99999999,9"},  // the limit itself, read in long double
    {"", -10, 10, 1, nullptr},                         // stricter than reading the value
    {"-", -10, 10, 1, nullptr},
    {",", -10, 10, 1, nullptr},
    {"abc", -10, 10, 1, nullptr},
    {"1x", -10, 10, 1, nullptr},
    {"200", 0, 99.9L, 1, nullptr},
    {"-1", 0, 10, 1, nullptr},
};

TEST_F(FloatEditTest, LeavingChecksTheText) {
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    for (const LeaveCase& c : LeaveCases) {
        SCOPED_TRACE(c.text);
        edit->setMinimum(-1e9L);
        edit->setMaximum(c.max);
        edit->setMinimum(c.min);
        edit->setDigits(c.digits);
        // Setting 3 before the field is focused makes 3 the saved value that replaces any refused
        // text.
        edit->setValue(3);
        focusEdit();
        EXPECT_EQ(edit->savedValue(), 3.0L);
        prompter.clear();
        edit->setText(QString::fromLatin1(c.text));
        // Tab moves the focus to the plain edit. On a refusal the focus comes back to the field
        // once queued events run, which settle allows.
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
        if (c.expected) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.expected));
            EXPECT_TRUE(other->hasFocus());
            EXPECT_TRUE(prompter.boxes.empty());
        } else {
            // The restored text is the saved 3 formatted with digits decimals, for example 3,0 for
            // one digit, and it is left selected.
            const QString restored = QStringLiteral("3,") + QString(c.digits, QLatin1Char('0'));
            EXPECT_EQ(edit->text(), restored);
            EXPECT_EQ(edit->selectedText(), restored);
            EXPECT_TRUE(edit->hasFocus());
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Message);
            EXPECT_EQ(prompter.boxes[0].caption, "");
            EXPECT_EQ(prompter.boxes[0].text, "Nur Zahlen bitte");
        }
        // The focus goes back to the plain edit so that the next case's focusEdit is a fresh
        // arrival that saves 3 again.
        other->setFocus();
        settle();
    }
}

TEST_F(FloatEditTest, RefusalWithoutMessageStillKeepsTheFocus) {
    edit->setValue(4);
    focusEdit();
    edit->setText(QStringLiteral("abc"));
    // With the default [No Text] message no box appears, yet the bad text is still replaced and
    // the focus still returns, here after a mouse focus change.
    other->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("4,0"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("4,0"));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, RefusedTextIsReplacedBeforeTheClickThatTookTheFocusIsHandled) {
    // A button click reads the field while handling its press; it must not see the bad text.
    QString seen;
    QObject::connect(button, &QPushButton::pressed, [&] { seen = edit->text(); });
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    edit->setValue(4);
    focusEdit();
    edit->setText(QStringLiteral("abc"));
    QTest::mousePress(button, Qt::LeftButton);
    // The press handler already sees the saved 4,0, so the replacement happened before the button
    // handled its press.
    EXPECT_EQ(seen, QStringLiteral("4,0"));
    settle();  // the focus comes back before the button is released
    QTest::mouseRelease(button, Qt::LeftButton);
    // No click is counted because the field has taken the focus back before the release, and the
    // button is no longer down.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(FloatEditTest, FocusArrivalSavesTheValueOnlyOncePerVisit) {
    edit->setMinimum(-100);
    edit->setValue(2);
    focusEdit();
    EXPECT_EQ(edit->savedValue(), 2.0L);
    edit->setText(QStringLiteral("77"));

    // Another window takes the activation and gives it back: the field was never left.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(edit->hasFocus());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("77"));
    EXPECT_EQ(edit->savedValue(), 2.0L);

    // So does a popup.
    QMenu menu;
    menu.addAction(QStringLiteral("Eintrag"));
    menu.popup(edit->mapToGlobal(QPoint(0, 0)));
    // The short wait lets the popup actually open and take the focus before it is closed.
    QTest::qWait(20);
    menu.close();
    settle();
    EXPECT_EQ(edit->savedValue(), 2.0L);
    EXPECT_EQ(edit->text(), QStringLiteral("77"));
    // Both the window switch and the popup kept the visit open: 77 was never checked and the saved
    // 2 remains, so Escape still restores 2,0.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("2,0"));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, FocusLostToAnotherWindowOrAPopupDoesNotCheck) {
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    focusEdit();
    edit->setText(QStringLiteral("abc"));
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        // Focus-out events sent directly with these reasons leave the bad text in place and raise
        // no box.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit, &out);
        settle();
        EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(FloatEditTest, ShowingTheWindowAgainIsAFreshArrival) {
    edit->setMinimum(-100);
    edit->setValue(2);
    focusEdit();
    window->hide();
    // A value set while the window is hidden is what the next arrival saves.
    edit->setValue(8);
    // A dialog hands the focus to its focus widget as it shows.
    window->show();
    settle();
    EXPECT_EQ(window->focusWidget(), edit);
    // Showing the dialog again counts as a new arrival, so 8 is saved and Escape restores 8,0
    // rather than 2,0.
    EXPECT_EQ(edit->savedValue(), 8.0L);
    edit->setText(QStringLiteral("-"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("8,0"));
}

TEST_F(FloatEditTest, TwoFieldsWithBadTextDoNotPassTheFocusToAndFro) {
    auto* second = new TFloatEdit(window.get());
    window->layout()->addWidget(second);
    second->setPrompter(&prompter);
    second->setErrorMessage(QStringLiteral("Zweites Feld"));
    second->setValue(6);
    settle();  // a widget added to a shown window shows a moment later
    ASSERT_TRUE(second->isVisible());
    edit->setErrorMessage(QStringLiteral("Erstes Feld"));
    edit->setValue(4);
    focusEdit();
    edit->setText(QStringLiteral("abc"));
    second->setFocus(Qt::MouseFocusReason);
    second->setText(QStringLiteral("xyz"));  // bad text arriving while the first one refuses
    // Repeated settling gives the two fields room to refuse each other back and forth. Only the
    // first field's refusal takes effect: it keeps the focus, and the second field is reset to 6,0
    // without a box of its own.
    for (int i = 0; i < 20; ++i) settle();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("4,0"));
    EXPECT_EQ(second->text(), QStringLiteral("6,0"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Erstes Feld");
}

// Without a prompter the field opens real message boxes. Such a box takes the activation and
// with it the focus; that must not count as leaving the field again.
TEST_F(FloatEditTest, RealMessageBoxShowsOnceAndTheFocusComesBack) {
    // With a null prompter, the field opens real QMessageBox windows.
    edit->setPrompter(nullptr);
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    edit->setValue(4);
    focusEdit();
    QStringList shown;
    QTimer closer;
    // The timer polls for the modal box, records each visible one and clicks its first button, so
    // a box shown twice would be recorded twice.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!box->isVisible()) return;
            shown << box->text();
            box->buttons().first()->click();
        }
    });
    closer.start(10);
    edit->setText(QString());
    QTest::keyClick(edit, Qt::Key_Tab);
    // The wait gives the box time to open and close, along with any focus change that follows.
    QTest::qWait(300);
    closer.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Nur Zahlen bitte")});
    EXPECT_EQ(edit->text(), QStringLiteral("4,0"));
    // The offscreen platform does not hand the activation back when a box closes; a window
    // manager does, and the window's focus widget gets the focus.
    EXPECT_EQ(window->focusWidget(), edit);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("4,0"));
}

TEST_F(FloatEditTest, ValidateInputChecksWithoutAFocusChange) {
    edit->setErrorMessage(QStringLiteral("Nur Zahlen bitte"));
    edit->setValue(4);
    focusEdit();
    edit->setText(QStringLiteral("1,26"));
    // validateInput runs the leaving check in place. Accepted text is rounded and true is
    // returned. Refused text is replaced by the saved value and selected, the message is shown,
    // and false is returned, while the focus stays on the field.
    EXPECT_TRUE(edit->validateInput());
    EXPECT_EQ(edit->text(), QStringLiteral("1,3"));
    EXPECT_TRUE(prompter.boxes.empty());

    edit->setText(QStringLiteral("-"));
    EXPECT_FALSE(edit->validateInput());
    EXPECT_EQ(edit->text(), QStringLiteral("4,0"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("4,0"));
    EXPECT_TRUE(edit->hasFocus());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nur Zahlen bitte");
}

}  // namespace
}  // namespace fg
