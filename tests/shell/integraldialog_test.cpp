// The integral dialog: its fields as the program starts them, the tab order, "Berechnen"
// ordering the bounds, closing without it, and the kind of integral.
#include "shell/integraldialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "fake_prompter.h"
#include "shell/floatedit.h"
#include "widget_app.h"

// Lets gtest print a QString in quotes when a comparison fails, instead of its bytes.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace fg {
namespace {

using test::FakePrompter;

// Each test gets a fresh dialog, shown and active, whose message boxes go to a FakePrompter that
// records them in prompter.boxes, so no box can block a test.
class IntegralDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApp();
        dialog = std::make_unique<IntegralDialog>();
        // Set before the dialog is shown, so every box from the first event on is recorded.
        dialog->setPrompter(&prompter);
        showDialog();
    }

    // The dialog must be the active window for the key clicks and focus changes of the tests to
    // reach its fields; tests also call this to show the same dialog again after it has closed.
    void showDialog() {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Maps 1 and 2 to the first two fields; any other number gives the third.
    TFloatEdit* field(int i) const {
        return i == 1 ? dialog->floatEdit1() : i == 2 ? dialog->floatEdit2() : dialog->floatEdit3();
    }

    // Focus comes as if by Tab, and everything is selected so that the typed text replaces the
    // old; the text arrives as key events, so the field checks it as it would a user's typing.
    void typeInto(TFloatEdit* edit, const char* text) {
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Declared before the dialog, so the dialog, which holds a pointer to it, is destroyed first.
    FakePrompter prompter;
    std::unique_ptr<IntegralDialog> dialog;
};

TEST_F(IntegralDialogTest, FieldsStartAsTheProgramNeedsThem) {
    struct Case {
        TFloatEdit* edit;
        const char* name;
        const char* label;
        const char* accessible;
        const char* text;
        int digits;
        long double min, max;
        const char* message;
    };
    // The start values, limits and messages; only the first field has a message of its own.
    const Case cases[] = {
        {dialog->floatEdit1(), "FloatEdit1", "von:", "von", "-5,0", 1, -9999999, 99999999.9L, "Nur Zahlen bitte"},
        {dialog->floatEdit2(), "FloatEdit2", "bis:", "bis", "5,0", 1, -9999999, 99999999.9L, "[No Text]"},
        {dialog->floatEdit3(), "FloatEdit3", "Genauigkeit", "Genauigkeit", "0,0010000000", 10, 0, 99.9L, "[No Text]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.edit, nullptr);
        EXPECT_EQ(c.edit->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.edit->text(), QLatin1String(c.text));
        EXPECT_EQ(c.edit->digits(), c.digits);
        EXPECT_EQ(c.edit->minimum(), c.min);
        EXPECT_EQ(c.edit->maximum(), c.max);
        EXPECT_EQ(c.edit->errorMessage(), QLatin1String(c.message));
        // Only the horizontal bits are compared; the vertical alignment is left free.
        EXPECT_EQ(c.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(c.edit->accessibleName(), QLatin1String(c.accessible));
        // Each field has its label as buddy, to the left of it on the same line.
        QLabel* label = nullptr;
        // The label is found by its buddy, not by its name; if several matched, the last would
        // count.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->buddy() == c.edit) label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        EXPECT_LE(label->geometry().right(), c.edit->geometry().left());
        // The two boxes overlap vertically, which is what being on the same line means here.
        EXPECT_TRUE(label->geometry().top() < c.edit->geometry().bottom() &&
                    c.edit->geometry().top() < label->geometry().bottom());
        // The longest texts the field takes fit into it.
        const int room = c.edit->contentsRect().width();
        // The widest texts any of the fields takes: the tolerance with ten digits, and the minimum
        // and maximum with one; each field must hold all three.
        for (const char* longest : {"0,0010000000", "-9999999,0", "99999999,9"})
            EXPECT_LT(c.edit->fontMetrics().horizontalAdvance(QLatin1String(longest)), room) << longest;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Integral berechnen"));
    // Building and showing the dialog raises no message box.
    EXPECT_TRUE(prompter.boxes.empty());
}

// Checks the group of kinds, which kind starts checked, and the button, which is the default so
// that Enter reaches it.
TEST_F(IntegralDialogTest, KindsAndButton) {
    EXPECT_EQ(dialog->artGroup()->objectName(), QStringLiteral("Artgroup1"));
    EXPECT_EQ(dialog->artGroup()->title(), QStringLiteral("Art"));
    EXPECT_EQ(dialog->artGroup()->accessibleName(), QStringLiteral("Art"));
    const std::pair<IntegralKind, const char*> kinds[] = {{IntegralKind::Area, "Fläche"},
                                                          {IntegralKind::Volume, "Rotationsvolumen"},
                                                          {IntegralKind::Surface, "Mantelfläche"},
                                                          {IntegralKind::ArcLength, "Bogenlänge"}};
    for (const auto& [kind, text] : kinds) {
        ASSERT_NE(dialog->kindButton(kind), nullptr);
        EXPECT_EQ(dialog->kindButton(kind)->text(), QString::fromUtf8(text));
        EXPECT_EQ(dialog->kindButton(kind)->isChecked(), kind == IntegralKind::Area);
    }
    EXPECT_EQ(dialog->kind(), IntegralKind::Area);
    EXPECT_EQ(dialog->button1()->objectName(), QStringLiteral("Button1"));
    EXPECT_EQ(dialog->button1()->text(), QStringLiteral("Berechnen"));
    EXPECT_TRUE(dialog->button1()->isDefault());
    // Everything stands inside the dialog, the button below the fields and the kinds.
    const QRect inside = dialog->rect();
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(dialog->floatEdit1()), static_cast<QWidget*>(dialog->floatEdit3()),
                       static_cast<QWidget*>(dialog->artGroup()), static_cast<QWidget*>(dialog->button1())})
        EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_GT(dialog->button1()->geometry().top(), dialog->floatEdit3()->geometry().bottom());
    EXPECT_GT(dialog->button1()->geometry().top(), dialog->artGroup()->geometry().bottom());
}

// The clicks end on ArcLength again after other kinds; rejecting and showing the dialog again must
// keep that choice.
TEST_F(IntegralDialogTest, KindFollowsTheRadioButtonsAndStays) {
    for (IntegralKind k : {IntegralKind::Surface, IntegralKind::ArcLength, IntegralKind::Volume, IntegralKind::Area,
                           IntegralKind::ArcLength}) {
        // On the indicator: a radio button takes clicks on its circle and text only.
        QRadioButton* b = dialog->kindButton(k);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        EXPECT_EQ(dialog->kind(), k);
    }
    // Reject hides the dialog without accepting; the kind must survive it.
    dialog->reject();
    showDialog();
    EXPECT_EQ(dialog->kind(), IntegralKind::ArcLength);
    EXPECT_TRUE(dialog->kindButton(IntegralKind::ArcLength)->isChecked());
}

// From the first field, Tab goes to the button first, then to the other two fields, then to the
// Area radio button.
TEST_F(IntegralDialogTest, TabOrder) {
    dialog->floatEdit1()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(dialog->floatEdit1()->hasFocus());
    const QWidget* expected[] = {dialog->button1(), dialog->floatEdit2(), dialog->floatEdit3(), dialog->kindButton(IntegralKind::Area)};
    for (const QWidget* next : expected) {
        // Each Tab goes to whichever widget holds the focus now, so the test follows the order one
        // step at a time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(IntegralDialogTest, ReadsTheFieldsValues) {
    EXPECT_EQ(dialog->from(), -5.0);
    EXPECT_EQ(dialog->to(), 5.0);
    // Compared exactly with the double 0.001, so the field must read its text back to the same
    // double.
    EXPECT_EQ(dialog->tolerance(), 0.001);
    dialog->floatEdit1()->setValue(-2.5L);
    dialog->floatEdit2()->setText(QStringLiteral("abc"));  // unreadable: the field's minimum
    dialog->floatEdit3()->setText(QString());              // empty: 0
    EXPECT_EQ(dialog->from(), -2.5);
    EXPECT_EQ(dialog->to(), -9999999.0);
    EXPECT_EQ(dialog->tolerance(), 0.0);
}

// Berechnen swaps the bounds when from is greater than to, shows them with one decimal and a
// comma, and accepts, which hides the dialog.
TEST_F(IntegralDialogTest, BerechnenOrdersTheBoundsAndAccepts) {
    struct Case {
        long double from, to;
        const char* expectedFrom;
        const char* expectedTo;
    };
    // Reversed, ordered and equal bounds, and a reversed pair of very different size: 7.5 and
    // -1234567.5 come out as from "-1234567,5" and to "7,5".
    const Case cases[] = {
        {5, -5, "-5,0", "5,0"},
        {-5, 5, "-5,0", "5,0"},
        {3, 3, "3,0", "3,0"},
        {7.5L, -1234567.5L, "-1234567,5", "7,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFrom);
        // Each accept hides the dialog, so it is shown again before every case after the first.
        if (!dialog->isVisible()) showDialog();
        dialog->floatEdit1()->setValue(c.from);
        dialog->floatEdit2()->setValue(c.to);
        QTest::mouseClick(dialog->button1(), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->floatEdit1()->text(), QLatin1String(c.expectedFrom));
        EXPECT_EQ(dialog->floatEdit2()->text(), QLatin1String(c.expectedTo));
        EXPECT_LE(dialog->from(), dialog->to());
    }
    // Kept for the next showing.
    showDialog();
    EXPECT_EQ(dialog->floatEdit1()->text(), QStringLiteral("-1234567,5"));
    EXPECT_TRUE(prompter.boxes.empty());
}

// Typing "7,25" stops at "7,2", one decimal; Return accepts and orders the bounds, so 7.2 against
// 1 leaves from "1,0" and to "7,2", with no box.
TEST_F(IntegralDialogTest, EnterInAFieldChecksItThenComputes) {
    dialog->floatEdit2()->setValue(1);
    typeInto(dialog->floatEdit1(), "7,25");
    ASSERT_EQ(dialog->floatEdit1()->text(), QStringLiteral("7,2"));  // one decimal only
    QTest::keyClick(dialog->floatEdit1(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->floatEdit1()->text(), QStringLiteral("1,0"));
    EXPECT_EQ(dialog->floatEdit2()->text(), QStringLiteral("7,2"));
    EXPECT_TRUE(prompter.boxes.empty());
}

// Typed alone, "-" becomes "-0", so setText then puts the bare "-" into the field; Return keeps
// the dialog open, puts back the start value "-5,0", keeps the focus there and shows the field's
// message once.
TEST_F(IntegralDialogTest, EnterInAFieldWithBadTextStaysInTheDialog) {
    typeInto(dialog->floatEdit1(), "-");
    ASSERT_EQ(dialog->floatEdit1()->text(), QStringLiteral("-0"));
    dialog->floatEdit1()->setText(QStringLiteral("-"));
    QTest::keyClick(dialog->floatEdit1(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->floatEdit1()->text(), QStringLiteral("-5,0"));
    EXPECT_TRUE(dialog->floatEdit1()->hasFocus());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nur Zahlen bitte");
}

// The bounds are set out of order, then "99" is typed into the second field; Escape rejects,
// undoes the typing and does not order the bounds.
TEST_F(IntegralDialogTest, EscapeRejectsAndChangesNothing) {
    dialog->floatEdit1()->setValue(8);
    dialog->floatEdit2()->setValue(2);
    typeInto(dialog->floatEdit2(), "99");
    QTest::keyClick(dialog->floatEdit2(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->floatEdit1()->text(), QStringLiteral("8,0"));  // not ordered
    EXPECT_EQ(dialog->floatEdit2()->text(), QStringLiteral("2,0"));  // typing undone
    EXPECT_EQ(dialog->tolerance(), 0.001);
    EXPECT_TRUE(prompter.boxes.empty());
}

// For each field, bad text is left in it before the dialog closes; close succeeds, the result is
// Rejected, and showing the dialog again gives the text the field had before.
TEST_F(IntegralDialogTest, ClosingWithBadTextShowsValidTextNextTime) {
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        if (!dialog->isVisible()) showDialog();
        const QString before = field(i)->text();
        // Typing first makes the field focused and edited; setText then puts in a text that typing
        // could not.
        typeInto(field(i), ",");
        field(i)->setText(QStringLiteral("x"));  // as if pasted
        EXPECT_TRUE(dialog->close());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        showDialog();
        EXPECT_EQ(field(i)->text(), before);
    }
    EXPECT_TRUE(prompter.boxes.empty());
}

// Leaving the first field by Tab with unreadable text keeps the focus there, puts back "-5,0" and
// shows one box with an empty caption and the field's message.
TEST_F(IntegralDialogTest, LeavingAFieldWithBadTextGoesThroughTheDialogsPrompter) {
    typeInto(dialog->floatEdit1(), "-");
    dialog->floatEdit1()->setText(QStringLiteral("abc"));
    QTest::keyClick(dialog->floatEdit1(), Qt::Key_Tab);
    // Gives any posted handling of the focus change a chance to run before the checks.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->floatEdit1()->hasFocus());
    EXPECT_EQ(dialog->floatEdit1()->text(), QStringLiteral("-5,0"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "");
    EXPECT_EQ(prompter.boxes[0].text, "Nur Zahlen bitte");
    // The other fields have no message.
    typeInto(dialog->floatEdit3(), "1");
    // 200 is above this field's maximum of 99.9.
    dialog->floatEdit3()->setText(QStringLiteral("200"));
    QTest::keyClick(dialog->floatEdit3(), Qt::Key_Tab);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialog->floatEdit3()->text(), QStringLiteral("0,0010000000"));
    // The count stays at one: the tolerance field is set back to its last valid text without a
    // box.
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

}  // namespace
}  // namespace fg
