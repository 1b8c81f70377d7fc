/*
 * Exercises the options dialog against an OptionsFields model and a FakePrompter, covering layout,
 * fonts, tab order, red framing with tooltips for texts that cannot be taken, and the OK, Enter,
 * Escape and close paths. SetUp builds a fresh dialog over the fixture's fields and prompter, so
 * every test starts from the designed texts unless it sets fields first. Controls are found by
 * object name, fields and check boxes mapping to "EditN" and "CheckBoxN" through IndexOf plus one.
 * Error boxes are observed only through prompter.boxes, which lets a test tell a refusal from an
 * acceptance by counting them.
 */
#include "shell/optionsdialog.h"

#include <optional>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "fake_prompter.h"
#include "settings/settingsfile.h"
#include "temp_dir.h"
#include "widget_app.h"

namespace fg {
namespace {

using test::FakePrompter;

// Fixture shared by the plain tests and, as a base class, by every parameterised suite below.
class OptionsDialogTest : public ::testing::Test {
protected:
    // A widget application must exist before any widget is built, so EnsureWidgetApp runs before
    // the dialog is constructed.
    void SetUp() override {
        test::EnsureWidgetApp();
        // Runs after the fixture's fields and prompter are constructed, so each test may change
        // fields either before showing the dialog or through refreshFromFields.
        dialog = std::make_unique<OptionsDialog>(fields, prompter);
    }

    // findChild searches all descendants, so a name inside a group box is found as well. A missing
    // name records a nonfatal failure carrying the name but still returns nullptr, so callers that
    // go on to dereference need an ASSERT first.
    template <typename T>
    T* child(const char* name) const {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The edit's object name is one above the field's index: a field with IndexOf 0 is "Edit1",
    // one with IndexOf 7 is "Edit8".
    QLineEdit* edit(OptionsField field) const {
        return child<QLineEdit>(("Edit" + std::to_string(IndexOf(field) + 1)).c_str());
    }
    // Same numbering for check boxes: IndexOf 0 maps to "CheckBox1".
    QCheckBox* check(OptionsCheck box) const {
        return child<QCheckBox>(("CheckBox" + std::to_string(IndexOf(box) + 1)).c_str());
    }

    // Replaces the whole text of a field by keystrokes, one character at a time as a user
    // types it; an empty text is a Backspace over the selected text.
    void typeInto(OptionsField field, const std::string& text) {
        // Focus first, so the key events reach this edit as a user's typing would.
        QLineEdit* e = edit(field);
        e->setFocus();
        // Selecting everything makes the first keystroke replace the old text instead of adding to
        // it.
        e->selectAll();
        // keyClicks with an empty string would send no key at all and leave the old text standing,
        // hence the Backspace.
        if (text.empty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, QString::fromStdString(text));
    }

    // Waiting for exposure lets tests that read geometry, focus or pixels see a laid-out, painted
    // window.
    void showDialog() {
        dialog->show();
        // ASSERT inside a void helper only leaves the helper; the calling test goes on after the
        // failure is recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The line edit's left border, as the screen shows it.
    static bool FramedRed(QLineEdit* e) {
        const QImage image = e->grab().toImage();
        return image.pixelColor(0, image.height() / 2) == QColor(Qt::red);
    }

    // Declared before the dialog, so the fields and prompter outlive it: members are destroyed in
    // reverse order, dialog first.
    OptionsFields fields;
    // Collects every box the dialog asks for; tests read prompter.boxes for their count, kind and
    // text.
    FakePrompter prompter;
    std::unique_ptr<OptionsDialog> dialog;
};

// Fixes the window's title, size, font and button texts.
TEST_F(OptionsDialogTest, WindowAndFont) {
    EXPECT_EQ(dialog->windowTitle(), "Optionen");
    // Equal minimum and maximum sizes keep the dialog from being resized by the user.
    EXPECT_EQ(dialog->size(), QSize(486, 388));
    EXPECT_EQ(dialog->minimumSize(), QSize(486, 388));
    EXPECT_EQ(dialog->maximumSize(), QSize(486, 388));
    EXPECT_EQ(dialog->font().pixelSize(), 14);
    // The controls take the dialog's font.
    for (const char* name : {"Edit1", "Label9", "CheckBox1", "GroupBox2", "OKBtn"})
        EXPECT_EQ(child<QWidget>(name)->font().pixelSize(), 14) << name;
    // OK as the default button is what lets Enter on the dialog accept it in the Accept suite.
    EXPECT_TRUE(child<QPushButton>("OKBtn")->isDefault());
    EXPECT_FALSE(child<QPushButton>("CancelBtn")->isDefault());
    EXPECT_EQ(child<QPushButton>("OKBtn")->text(), "OK");
    EXPECT_EQ(child<QPushButton>("CancelBtn")->text(), "Abbrechen");
}

// Checks the window opens centred on the available screen area.
TEST_F(OptionsDialogTest, OpensCentredOnTheScreen) {
    showDialog();
    const QRect screen = dialog->screen()->availableGeometry();
    // frameGeometry includes the window decoration, so the whole window is centred, not just its
    // client area.
    const QPoint offset = dialog->frameGeometry().center() - screen.center();
    // Two pixels of Manhattan distance allow for rounding when the free space has an odd width or
    // height.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// Tab visits only visible, enabled controls, so the order changes when automatic zoom hides the
// manual window.
TEST_F(OptionsDialogTest, TabGoesThroughTheControlsItCanReach) {
    showDialog();
    // Without an active window the Tab key events would not move keyboard focus.
    QApplication::setActiveWindow(dialog.get());
    // Each call restarts at Edit1 and records 14 focus owners, pressing Tab after each, so the
    // wrap back to Edit1 shows up in the list.
    auto tabOrder = [&] {
        std::vector<std::string> order;
        edit(OptionsField::Von)->setFocus();
        for (int i = 0; i < 14; ++i) {
            order.push_back(dialog->focusWidget()->objectName().toStdString());
            // Tab goes to whatever widget holds focus now, which is where the previous Tab left
            // it.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        return order;
    };
    // While the manual window is shown, CheckBox2 is hidden; CheckBox3 stands below the window.
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "CheckBox1", "Edit4", "Edit5", "Edit6",
                                                    "Edit7", "CheckBox3", "Edit8", "OKBtn", "CancelBtn", "Edit1",
                                                    "Edit2"}));
    // Turning automatic zoom on hides Edit4 to Edit7 with their group box and shows CheckBox2.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    // Nine stops this time, so after CancelBtn the list repeats the first five.
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "CheckBox1", "CheckBox2", "CheckBox3",
                                                    "Edit8", "OKBtn", "CancelBtn", "Edit1", "Edit2", "Edit3",
                                                    "CheckBox1", "CheckBox2"}));
}

// Pins each control's rectangle relative to its parent, the parent's object name and the designed
// text.
TEST_F(OptionsDialogTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        const char* parent;
        QRect geometry;
        // Bevel1 is a frame with no text, so its entry leaves text unset and the loop skips the
        // text check.
        const char* text;  // nullptr: none to compare
    } cases[] = {
        {"Bevel1", "Toptionenform", {10, 10, 351, 367}, nullptr},
        {"GroupBox1", "Toptionenform", {32, 32, 201, 137}, "Allgemeiner Betrachtungsraum"},
        {"Edit1", "GroupBox1", {48, 32, 121, 24}, "-100"},
        {"Edit2", "GroupBox1", {48, 64, 121, 24}, "100"},
        {"Edit3", "GroupBox1", {120, 101, 41, 24}, "-8"},
        {"CheckBox1", "Toptionenform", {32, 192, 297, 17}, "Automatische Anpassung der Zeichenfläche"},
        {"GroupBox2", "Toptionenform", {32, 216, 289, 105}, "Bereich zeigen"},
        {"Edit4", "GroupBox2", {56, 24, 65, 24}, "-10"},
        {"Edit5", "GroupBox2", {56, 64, 65, 24}, "10"},
        {"Edit6", "GroupBox2", {208, 25, 65, 24}, "-10"},
        {"Edit7", "GroupBox2", {208, 65, 65, 24}, "10"},
        {"CheckBox2", "Toptionenform", {32, 224, 129, 17}, "Nullpunkt mitteln"},
        {"CheckBox3", "Toptionenform", {32, 323, 201, 17}, "Verhältnisse wahren"},
        {"Edit8", "Toptionenform", {224, 341, 73, 24}, "1"},
        {"OKBtn", "Toptionenform", {369, 10, 93, 31}, "OK"},
        {"CancelBtn", "Toptionenform", {369, 47, 93, 31}, "Abbrechen"},
    };
    for (const auto& c : cases) {
        QWidget* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        // "Toptionenform" is the dialog's own object name, so these controls sit directly in the
        // dialog and not in a group box.
        EXPECT_EQ(w->parentWidget()->objectName(), c.parent) << c.name;
        if (!c.text) continue;
        // Each control matches at most one of the casts below, so text takes the edit's text, the
        // button's text or the group box's title.
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    // The bevel must draw a visible sunken frame, not merely exist.
    auto* bevel = child<QFrame>("Bevel1");
    EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
    EXPECT_NE(bevel->frameShape(), QFrame::NoFrame);
}

// Checks each label's text, position, parent and buddy, that its text ends before the control to
// its right, and that check boxes and group boxes are wide enough for their contents.
TEST_F(OptionsDialogTest, LabelsNameTheirFieldsAndFitBeforeThem) {
    struct Case {
        const char* label;
        const char* parent;
        QPoint place;
        const char* text;
        // Left empty for Label4 ("10^"), which stands between Label3 and Edit3 and names no field
        // of its own.
        std::optional<OptionsField> field;  // the buddy
        const char* next;  // the control the text must end before
    } cases[] = {
        {"Label1", "GroupBox1", {16, 40}, "von", OptionsField::Von, "Edit1"},
        {"Label2", "GroupBox1", {16, 72}, "bis", OptionsField::Bis, "Edit2"},
        {"Label3", "GroupBox1", {16, 112}, "Genauigkeit", OptionsField::Genauigkeit, "Label4"},
        {"Label4", "GroupBox1", {96, 112}, "10^", std::nullopt, "Edit3"},
        {"Label5", "GroupBox2", {17, 32}, "xmin", OptionsField::XMin, "Edit4"},
        {"Label6", "GroupBox2", {17, 68}, "xmax", OptionsField::XMax, "Edit5"},
        {"Label7", "GroupBox2", {159, 32}, "ymin", OptionsField::YMin, "Edit6"},
        {"Label8", "GroupBox2", {159, 72}, "ymax", OptionsField::YMax, "Edit7"},
        {"Label9", "Toptionenform", {32, 344}, "Schrittweite für Berechnungen: ", OptionsField::Schrittweite, "Edit8"},
    };
    // Indexed by IndexOf, so the order must follow the fields' index order: IndexOf of Genauigkeit
    // is 2 and picks "Genauigkeit". Label9 shows "Schrittweite für Berechnungen: ", yet its
    // field's accessible name is only "Schrittweite".
    const char* names[] = {"von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite"};
    for (const auto& c : cases) {
        auto* label = child<QLabel>(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.label;
        EXPECT_EQ(label->pos(), c.place) << c.label;
        EXPECT_EQ(label->parentWidget()->objectName(), c.parent) << c.label;
        // The painted end of the text in the label's parent coordinates; each label and its next
        // control share a parent in the table, so the two x values compare directly.
        const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textEnd, child<QWidget>(c.next)->x()) << c.label << " runs into " << c.next;
        // A label without a field must have no buddy at all.
        EXPECT_EQ(label->buddy(), c.field ? edit(*c.field) : nullptr) << c.label;
        if (c.field) {
            // The accessible name and the dialog's FieldLabel both use the short name, which the
            // tooltips and error boxes below quote.
            EXPECT_EQ(edit(*c.field)->accessibleName(), QString::fromUtf8(names[IndexOf(*c.field)])) << c.label;
            EXPECT_EQ(OptionsDialog::FieldLabel(*c.field), QString::fromUtf8(names[IndexOf(*c.field)]));
        }
    }
    // A check box narrower than its size hint would cut off its text.
    for (OptionsCheck box : AllOptionsChecks)
        EXPECT_LE(check(box)->sizeHint().width(), check(box)->width()) << check(box)->text().toStdString();
    // A group box narrower than its minimum size hint would cut off its title or contents.
    for (const char* group : {"GroupBox1", "GroupBox2"})
        EXPECT_LE(child<QGroupBox>(group)->minimumSizeHint().width(), child<QGroupBox>(group)->width()) << group;
}

// One field typed into by keystrokes, from a state of the fields set up before the dialog shows.
// What the user types stays as typed, however far it is from a number that can be taken: a
// text that is not (yet) one is framed, with a tooltip saying what the field expects.
struct TypingCase {
    // Used as the test's name suffix through the generator at INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Set in the fields before the dialog is shown, so showing carries it into the window.
    std::optional<OptionsField> presetField;  // none: the designed texts
    const char* presetText;
    OptionsField field;
    const char* typed;
    const char* shown;   // the field's text afterwards, in the window and in the fields
    const char* reason;  // part of the tooltip of the framed field; nullptr: not framed
};
// Lets gtest print a failing parameter by its name instead of raw bytes.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogTyping : public OptionsDialogTest, public ::testing::WithParamInterface<TypingCase> {};

// Typing never changes the text, whatever it is, and no box opens; only the frame and tooltip
// report a problem.
TEST_P(OptionsDialogTyping, KeepsWhatWasTypedAndMarksWhatCannotBeTaken) {
    const auto& c = GetParam();
    // Must come before showDialog, because showing the dialog copies the fields into the edits.
    if (c.presetField) fields.setText(*c.presetField, c.presetText);
    showDialog();
    typeInto(c.field, c.typed);
    EXPECT_EQ(edit(c.field)->text().toStdString(), c.shown);
    // The fields follow each keystroke, not just the end of editing.
    EXPECT_EQ(fields.text(c.field), c.shown);
    // Typing into one field leaves every other edit equal to its field.
    for (OptionsField f : AllOptionsFields) EXPECT_EQ(edit(f)->text().toStdString(), fields.text(f)) << IndexOf(f);
    EXPECT_TRUE(prompter.boxes.empty());
    // The frame appears exactly when the case gives a reason.
    EXPECT_EQ(FramedRed(edit(c.field)), c.reason != nullptr);
    const std::string tip = edit(c.field)->toolTip().toStdString();
    if (c.reason) {
        // Only a part of the tooltip is compared, so the wording around the reason may change.
        EXPECT_NE(tip.find(c.reason), std::string::npos) << tip;
    } else {
        EXPECT_EQ(tip, "");
    }
}

// Whole-number fields are the four bounds; von and Schrittweite take a decimal comma; Genauigkeit
// takes whole numbers from -20 to -1, so -12 passes while -25 and 5 are framed. "-0" is refused
// both as a whole number and as a decimal. For a bound beyond its partner, the tooltip quotes both
// values.
const TypingCase kTypingCases[] = {
    {"xminNegative", std::nullopt, "", OptionsField::XMin, "-5", "-5", nullptr},
    {"xmaxNegative", std::nullopt, "", OptionsField::XMax, "-5", "-5", nullptr},
    {"yminNegative", std::nullopt, "", OptionsField::YMin, "-5", "-5", nullptr},
    {"ymaxNegative", std::nullopt, "", OptionsField::YMax, "-5", "-5", nullptr},
    {"vonNegative", std::nullopt, "", OptionsField::Von, "-5", "-5", nullptr},
    {"vonDecimal", std::nullopt, "", OptionsField::Von, "-2,5", "-2,5", nullptr},
    {"precisionTwoDigits", std::nullopt, "", OptionsField::Genauigkeit, "-12", "-12", nullptr},
    {"precisionOutOfRange", std::nullopt, "", OptionsField::Genauigkeit, "-25", "-25", "von -20 bis -1"},
    {"precisionPositive", std::nullopt, "", OptionsField::Genauigkeit, "5", "5", "von -20 bis -1"},
    {"xminLoneMinus", std::nullopt, "", OptionsField::XMin, "-", "-", "keine ganze Zahl"},
    {"yminEmpty", std::nullopt, "", OptionsField::YMin, "", "", "keine ganze Zahl"},
    {"xmaxMinusZero", std::nullopt, "", OptionsField::XMax, "-0", "-0", "keine ganze Zahl"},
    {"yminDecimal", std::nullopt, "", OptionsField::YMin, "1,5", "1,5", "keine ganze Zahl"},
    {"vonCommaLast", std::nullopt, "", OptionsField::Von, "1,", "1,", "kein Dezimalwert"},
    {"vonMinusZero", std::nullopt, "", OptionsField::Von, "-0", "-0", "kein Dezimalwert"},
    {"vonLetter", std::nullopt, "", OptionsField::Von, "a", "a", "kein Dezimalwert"},
    {"stepLetter", std::nullopt, "", OptionsField::Schrittweite, "0,5a", "0,5a", "kein Dezimalwert"},
    {"stepNotYetANumber", std::nullopt, "", OptionsField::Schrittweite, "0,", "0,", "kein Dezimalwert"},
    // A bound beyond its partner stays as typed: the user may be about to move the partner.
    {"xminAboveXmax", std::nullopt, "", OptionsField::XMin, "11", "11", "xmin (11) darf nicht größer als xmax (10) sein"},
    {"ymaxBelowYmin", OptionsField::YMin, "5", OptionsField::YMax, "3", "3", "ymin (5) darf nicht größer als ymax (3) sein"},
    {"vonAboveBis", std::nullopt, "", OptionsField::Von, "150", "150", "von (150) darf nicht größer als bis (100) sein"},
    {"bisBelowVon", OptionsField::Von, "20", OptionsField::Bis, "5", "5", "von (20) darf nicht größer als bis (5) sein"},
};
// The generator names each instance after its case, so names must be unique and made of letters,
// digits and underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// However the text arrives, the fields hold what the window shows and "OK" judges that text.
struct SourceCase {
    const char* name;
    // Paste uses the clipboard and Ctrl+V, Program calls setText, and Accessibility edits through
    // the accessible text interface.
    enum How { Paste, Program, Accessibility } how;
    OptionsField field;
    const char* text;
    bool accepted;
};
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogSources : public OptionsDialogTest, public ::testing::WithParamInterface<SourceCase> {};

// Whatever way the text arrives, the fields follow it at once, the frame reflects it, and OK
// accepts it or shows exactly one box.
TEST_P(OptionsDialogSources, EveryChangeCountsAndOkJudgesWhatIsShown) {
    const auto& c = GetParam();
    showDialog();
    QLineEdit* e = edit(c.field);
    const QString text = QString::fromUtf8(c.text);
    switch (c.how) {
    case SourceCase::Paste:
        QApplication::clipboard()->setText(text);
        e->setFocus();
        e->selectAll();
        // Ctrl+V replaces the selection, so the pasted text becomes the whole text.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        break;
    // A programmatic setText must reach the fields just as typing does.
    case SourceCase::Program: e->setText(text); break;
    case SourceCase::Accessibility: {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->editableTextInterface(), nullptr);
        // Replacing from 0 to the current length swaps out the whole text, as a screen reader
        // would.
        a->editableTextInterface()->replaceText(0, static_cast<int>(e->text().size()), text);
        break;
    }
    }
    EXPECT_EQ(e->text(), text);
    EXPECT_EQ(fields.text(c.field), c.text);
    // The frame applies to text from every source, not only to keystrokes.
    EXPECT_EQ(FramedRed(e), !c.accepted);

    QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
    // A refused OK opens exactly one box; an accepted one opens none.
    EXPECT_EQ(prompter.boxes.size(), c.accepted ? 0u : 1u);
    // Whether accepted or refused, OK leaves the fields holding what the window shows.
    EXPECT_EQ(fields.text(c.field), e->text().toStdString());
    if (c.accepted) {
        EXPECT_EQ(fields.text(c.field), c.text);
    }
}

// The precision case shows that a well-formed number outside -20 to -1 is refused too.
const SourceCase kSourceCases[] = {
    {"pastedLetters", SourceCase::Paste, OptionsField::Von, "abc", false},
    {"pastedNegative", SourceCase::Paste, OptionsField::YMin, "-7", true},
    {"programLetters", SourceCase::Program, OptionsField::Bis, "abc", false},
    {"programNumber", SourceCase::Program, OptionsField::XMin, "-3", true},
    {"accessibilityLetters", SourceCase::Accessibility, OptionsField::Von, "abc", false},
    {"accessibilityPrecision", SourceCase::Accessibility, OptionsField::Genauigkeit, "-25", false},
    {"accessibilityNumber", SourceCase::Accessibility, OptionsField::Schrittweite, "0,5", true},
};
INSTANTIATE_TEST_SUITE_P(Ways, OptionsDialogSources, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On leaving a field the dialog may rewrite a text that converts, such as "+05" to "5", but leaves
// texts that do not convert, or that break a rule, as typed.
TEST_F(OptionsDialogTest, LeavingAFieldLetsItsRuleWriteANumberItKeeps) {
    showDialog();
    // Focus moves between widgets only inside an active window, and the rewrite depends on focus
    // leaving the edit.
    QApplication::setActiveWindow(dialog.get());
    struct Case {
        OptionsField field;
        const char* typed;
        const char* left;  // the text once the focus has gone on
    } cases[] = {
        {OptionsField::XMin, "+05", "5"},
        {OptionsField::XMax, "$1F", "31"},
        {OptionsField::Genauigkeit, "-08", "-8"},
        {OptionsField::Genauigkeit, "-25", "-25"},  // another number: stays for "OK" to refuse
        {OptionsField::YMin, "-", "-"},
        {OptionsField::YMin, "20", "20"},  // beyond ymax
    };
    for (const auto& c : cases) {
        typeInto(c.field, c.typed);
        // Moving focus to the Cancel button is what makes the edit finish; no click follows.
        child<QPushButton>("CancelBtn")->setFocus();
        EXPECT_EQ(edit(c.field)->text().toStdString(), c.left) << c.typed;
        EXPECT_EQ(fields.text(c.field), c.left) << c.typed;
        // Restores the designed text so each case starts from the designed state; the YMin "20"
        // case therefore meets ymax at its designed value.
        fields.setText(c.field, DesignedFieldTexts[c.field]);
    }
}

// Automatic zoom swaps the manual window for "Nullpunkt mitteln" in the same place, while
// "Verhältnisse wahren" stays usable in both states.
TEST_F(OptionsDialogTest, AutoZoomSwitchesBetweenManualWindowAndCentring) {
    showDialog();
    QGroupBox* window = child<QGroupBox>("GroupBox2");
    QCheckBox* centre = check(OptionsCheck::CenterOrigin);
    QCheckBox* ratio = check(OptionsCheck::KeepRatio);
    // childAt takes dialog coordinates and geometry is relative to the parent, which matches here
    // because both check boxes sit directly in the dialog.
    auto clickable = [this](QWidget* w) { return dialog->childAt(w->geometry().center()) == w; };
    // The manual window takes the room of "Nullpunkt mitteln"; "Verhältnisse wahren" stays.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(centre->isVisible());
    EXPECT_TRUE(clickable(ratio));

    // A real click both checks the box and writes the field.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(clickable(centre));
    EXPECT_TRUE(clickable(ratio));

    QTest::mouseClick(centre, Qt::LeftButton);
    QTest::mouseClick(ratio, Qt::LeftButton);
    EXPECT_TRUE(fields.checked(OptionsCheck::CenterOrigin));
    EXPECT_TRUE(fields.checked(OptionsCheck::KeepRatio));

    // Turning automatic zoom off again hides "Nullpunkt mitteln" but keeps its checked state in
    // the fields.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_FALSE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(centre->isVisible());
    EXPECT_TRUE(fields.checked(OptionsCheck::CenterOrigin));
    QTest::mouseClick(ratio, Qt::LeftButton);  // reachable beside the manual window
    EXPECT_FALSE(fields.checked(OptionsCheck::KeepRatio));

    // The keyboard works the check box as well.
    check(OptionsCheck::AutoZoom)->setFocus();
    // Space on a focused check box toggles it just like a click, with the same effect on the
    // fields and the window.
    QTest::keyClick(check(OptionsCheck::AutoZoom), Qt::Key_Space);
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_FALSE(window->isVisible());
}

// With automatic zoom off and on, no shown control lies over another, and what is hidden is
// hidden for the accessibility interface too.
TEST_F(OptionsDialogTest, NoControlCoversAnother) {
    // Checks both states of automatic zoom: no two visible controls overlap, and accessibility
    // reports exactly the hidden ones as invisible.
    showDialog();
    for (bool autoZoom : {false, true}) {
        // Clicks only when the state differs, so the first pass keeps the designed state and the
        // second turns zoom on.
        if (check(OptionsCheck::AutoZoom)->isChecked() != autoZoom)
            QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
        std::vector<QWidget*> shown;
        // The search is recursive, so edits and labels inside group boxes are checked too.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            // Unnamed widgets, such as parts a control creates for itself, are skipped along with
            // the bevel.
            if (w->objectName() == "Bevel1" || w->objectName().isEmpty()) continue;  // the frame around all
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->state().invisible, !w->isVisible()) << w->objectName().toStdString();
            if (w->isVisible()) shown.push_back(w);
        }
        for (QWidget* a : shown) {
            for (QWidget* b : shown) {
                // A group box contains its own edits and labels, so ancestor pairs are left out;
                // each other pair is checked twice, once in each order.
                if (a == b || a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
                // Both rectangles are mapped to dialog coordinates so children of different group
                // boxes can be compared.
                const QRect ra(a->mapTo(dialog.get(), QPoint(0, 0)), a->size());
                const QRect rb(b->mapTo(dialog.get(), QPoint(0, 0)), b->size());
                EXPECT_FALSE(ra.intersects(rb)) << autoZoom << ": " << a->objectName().toStdString() << " and "
                                                << b->objectName().toStdString();
            }
        }
    }
}

// refreshFromFields copies fields changed behind the dialog, here by loading a file, into the
// edits and check boxes without writing anything back.
TEST_F(OptionsDialogTest, RefreshShowsFieldsFilledBehindTheDialog) {
    test::TempDir dir;
    const auto file = dir / "fgraph.ini";
    // The CRLF line ends and comma decimal are written byte for byte as a settings file holds
    // them.
    test::WriteBytes(file, "[]\r\nvon=150\r\nbis=200\r\nautozoom=1\r\nratio=1\r\nxmin=15\r\nschrittweite=0,5\r\n");
    LoadSettings(file, fields);
    dialog->refreshFromFields();
    // Pins what LoadSettings makes of this file: von stays "100" rather than 150 and xmin becomes
    // "9" rather than 15, while bis and schrittweite take the file's values.
    const char* expected[] = {"100", "200", "-8", "9", "10", "-10", "10", "0,5"};
    for (OptionsField f : AllOptionsFields) EXPECT_EQ(edit(f)->text().toStdString(), expected[IndexOf(f)]) << IndexOf(f);
    EXPECT_TRUE(check(OptionsCheck::AutoZoom)->isChecked());
    EXPECT_FALSE(check(OptionsCheck::CenterOrigin)->isChecked());
    EXPECT_TRUE(check(OptionsCheck::KeepRatio)->isChecked());
    // isHidden rather than isVisible, since before show every child of the window reports not
    // visible; isHidden tells whether the widget itself was hidden.
    EXPECT_TRUE(child<QGroupBox>("GroupBox2")->isHidden());
    EXPECT_FALSE(check(OptionsCheck::CenterOrigin)->isHidden());
    EXPECT_FALSE(check(OptionsCheck::KeepRatio)->isHidden());
    // Setting the boxes from the fields is no click: the fields stay as loaded.
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_TRUE(fields.checked(OptionsCheck::KeepRatio));

    // Showing the dialog refreshes it as well.
    fields.setChecked(OptionsCheck::AutoZoom, false);
    showDialog();
    EXPECT_FALSE(check(OptionsCheck::AutoZoom)->isChecked());
    EXPECT_TRUE(child<QGroupBox>("GroupBox2")->isVisible());
    EXPECT_FALSE(check(OptionsCheck::CenterOrigin)->isVisible());
}

// A text that cannot be taken is framed in red with the reason as tooltip, and no box opens.
struct FrameCase {
    // Lists every field expected to be framed after typing into one field; an empty list means
    // none.
    const char* name;
    OptionsField field;
    const char* typed;
    std::vector<OptionsField> framed;
    const char* reason;
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogFrames : public OptionsDialogTest, public ::testing::WithParamInterface<FrameCase> {};

// Every field is checked, so a case also proves that the fields it does not list stay unframed
// with an empty tooltip.
TEST_P(OptionsDialogFrames, MarkTheFieldWhileTyping) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    // gtest evaluates the streamed message only on failure, so front() is reached only when boxes
    // holds at least one entry.
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    for (OptionsField f : AllOptionsFields) {
        const bool framed = std::find(c.framed.begin(), c.framed.end(), f) != c.framed.end();
        EXPECT_EQ(FramedRed(edit(f)), framed) << OptionsDialog::FieldLabel(f).toStdString();
        const std::string tip = edit(f)->toolTip().toStdString();
        if (!framed) {
            EXPECT_EQ(tip, "") << IndexOf(f);
            continue;
        }
        // A framed field's tooltip names that field's label in double quotes as well as the
        // reason.
        EXPECT_NE(tip.find("\"" + OptionsDialog::FieldLabel(f).toStdString() + "\""), std::string::npos) << tip;
        EXPECT_NE(tip.find(c.reason), std::string::npos) << tip;
    }
}

// Equal bounds frame both partners. "0,00001" from -100 to 100 gives 200 / 0.00001 = 20,000,000
// steps, plus one endpoint, 20,000,001 samples; "0,001" gives 200,001 and passes.
const FrameCase kFrameCases[] = {
    {"vonLoneMinus", OptionsField::Von, "-", {OptionsField::Von}, "kein Dezimalwert"},
    {"vonEmpty", OptionsField::Von, "", {OptionsField::Von}, "kein Dezimalwert"},
    {"bisLoneComma", OptionsField::Bis, ",", {OptionsField::Bis}, "kein Dezimalwert"},
    {"bisTwoCommas", OptionsField::Bis, "1,2,3", {OptionsField::Bis}, "kein Dezimalwert"},
    {"stepZero", OptionsField::Schrittweite, "0", {OptionsField::Schrittweite}, "größer als 0"},
    {"stepNegative", OptionsField::Schrittweite, "-1", {OptionsField::Schrittweite}, "größer als 0"},
    {"stepTooManySamples", OptionsField::Schrittweite, "0,00001", {OptionsField::Schrittweite}, "20.000.001 Stützstellen"},
    {"xminEqualXmax", OptionsField::XMin, "10", {OptionsField::XMin, OptionsField::XMax}, "sind beide 10"},
    {"yminEqualYmax", OptionsField::YMin, "10", {OptionsField::YMin, OptionsField::YMax}, "sind beide 10"},
    {"vonValid", OptionsField::Von, "-5", {}, ""},
    {"stepValid", OptionsField::Schrittweite, "0,001", {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogFrames, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame follows each keystroke in both directions, and equal bounds are framed only while the
// manual window is in use.
TEST_F(OptionsDialogTest, TypingANegativeVonShowsNoBoxAndTheFrameGoesWithTheNumber) {
    showDialog();
    QLineEdit* von = edit(OptionsField::Von);
    // A lone minus sign is framed; the next digit makes "-5", which takes the frame and tooltip
    // away.
    typeInto(OptionsField::Von, "-");
    EXPECT_EQ(von->text(), "-");
    EXPECT_TRUE(FramedRed(von));
    QTest::keyClick(von, Qt::Key_5);
    EXPECT_EQ(von->text(), "-5");
    EXPECT_EQ(fields.text(OptionsField::Von), "-5");
    EXPECT_FALSE(FramedRed(von));
    EXPECT_TRUE(von->toolTip().isEmpty());
    EXPECT_TRUE(prompter.boxes.empty());

    // The equal bounds only matter while the manual window is drawn.
    typeInto(OptionsField::XMin, "10");
    EXPECT_TRUE(FramedRed(edit(OptionsField::XMin)));
    // With automatic zoom on the manual window is not drawn, so xmin equal to xmax is no longer
    // framed.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_FALSE(FramedRed(edit(OptionsField::XMin)));
    // Turning zoom off again brings the frame back with no new typing.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_TRUE(FramedRed(edit(OptionsField::XMin)));
}

// "OK" with a field that cannot be taken: one error box names the field and the reason, the
// dialog stays open and the field gets the focus.
struct RefusalCase {
    // Used as the test's name suffix through the generator at INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::optional<OptionsField> presetField;
    const char* presetText;
    OptionsField field;
    const char* typed;
    // May differ from the typed field: a too-wide range typed into von makes the step the field to
    // change.
    OptionsField problemField;  // the field the box names and that gets the focus
    const char* label;
    const char* reason;
    bool clickOk;  // else Enter in the field
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogRefusal : public OptionsDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused OK, by click or by Return in the field, keeps the dialog open, shows one error box
// naming the field and reason, and hands the field the focus with all its text selected.
TEST_P(OptionsDialogRefusal, KeepsTheDialogOpen) {
    const auto& c = GetParam();
    if (c.presetField) fields.setText(*c.presetField, c.presetText);
    showDialog();
    typeInto(c.field, c.typed);
    if (c.clickOk)
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    else
        QTest::keyClick(edit(c.field), Qt::Key_Return);

    EXPECT_TRUE(dialog->isVisible());
    // Not Accepted, since result() stays unchanged while the dialog is open.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Error);
    const std::string& text = prompter.boxes[0].text;
    // The field is quoted after "für", so the box names it by its short label.
    EXPECT_NE(text.find(std::string("für \"") + c.label + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("nicht übernommen"), std::string::npos) << text;
    EXPECT_EQ(dialog->focusWidget(), edit(c.problemField));
    // Selecting the whole text lets the user's next keystroke replace it.
    EXPECT_EQ(edit(c.problemField)->selectedText(), edit(c.problemField)->text());
    // A refusal leaves the fields as typed; the dialog does not undo the edit.
    EXPECT_EQ(fields.text(c.field), edit(c.field)->text().toStdString());  // nothing taken back
}

// The step limit is 10,000,000 samples: from -10000000 to 10000000 with the designed step "1",
// 20,000,000 / 1 + 1 gives 20,000,001. For ymax typed equal to a preset ymin, the box names ymin
// and ymin gets the focus.
const RefusalCase kRefusalCases[] = {
    {"vonLoneMinus", std::nullopt, "", OptionsField::Von, "-", OptionsField::Von, "von", "kein Dezimalwert", false},
    {"vonEmpty", std::nullopt, "", OptionsField::Von, "", OptionsField::Von, "von", "kein Dezimalwert", true},
    {"bisTwoCommas", std::nullopt, "", OptionsField::Bis, "1,,", OptionsField::Bis, "bis", "kein Dezimalwert", false},
    {"stepNoNumber", std::nullopt, "", OptionsField::Schrittweite, ",", OptionsField::Schrittweite, "Schrittweite", "kein Dezimalwert", false},
    {"stepZero", std::nullopt, "", OptionsField::Schrittweite, "0", OptionsField::Schrittweite, "Schrittweite",
     "die Schrittweite muss größer als 0 sein", true},
    {"stepNegative", std::nullopt, "", OptionsField::Schrittweite, "-0,5", OptionsField::Schrittweite, "Schrittweite",
     "die Schrittweite muss größer als 0 sein", false},
    {"stepTooManySamples", std::nullopt, "", OptionsField::Schrittweite, "0,00001", OptionsField::Schrittweite, "Schrittweite",
     "die Schrittweite ergibt 20.000.001 Stützstellen von -100 bis 100, höchstens 10.000.000 sind möglich", false},
    // A wider range makes the same step too small: the step is what has to change.
    {"rangeTooWideForStep", OptionsField::Bis, "10000000", OptionsField::Von, "-10000000", OptionsField::Schrittweite, "Schrittweite",
     "20.000.001 Stützstellen von -10000000 bis 10000000", false},
    {"xminEqualXmax", std::nullopt, "", OptionsField::XMin, "10", OptionsField::XMin, "xmin", "xmin und xmax sind beide 10", false},
    {"ymaxEqualYmin", OptionsField::YMin, "4", OptionsField::YMax, "4", OptionsField::YMin, "ymin", "ymin und ymax sind beide 4", true},
    {"precisionBelowRange", std::nullopt, "", OptionsField::Genauigkeit, "-25", OptionsField::Genauigkeit, "Genauigkeit",
     "erlaubt sind die ganzen Zahlen von -20 bis -1", true},
    {"precisionLoneMinus", std::nullopt, "", OptionsField::Genauigkeit, "-", OptionsField::Genauigkeit, "Genauigkeit",
     "von -20 bis -1", false},
    {"xminLoneMinus", std::nullopt, "", OptionsField::XMin, "-", OptionsField::XMin, "xmin", "keine ganze Zahl", false},
    {"yminCommaNumber", std::nullopt, "", OptionsField::YMin, "1,5", OptionsField::YMin, "ymin", "keine ganze Zahl", true},
    {"xminAboveXmax", std::nullopt, "", OptionsField::XMin, "11", OptionsField::XMin, "xmin",
     "xmin (11) darf nicht größer als xmax (10) sein", true},
    {"vonAboveBis", std::nullopt, "", OptionsField::Von, "150", OptionsField::Von, "von",
     "von (150) darf nicht größer als bis (100) sein", false},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first Return is refused with one box; the corrected second one closes the dialog, and the
// count stays 1.
TEST_F(OptionsDialogTest, RefusedThenCorrectedIsAccepted) {
    showDialog();
    typeInto(OptionsField::Schrittweite, "0");
    QTest::keyClick(edit(OptionsField::Schrittweite), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    typeInto(OptionsField::Schrittweite, "0,25");
    QTest::keyClick(edit(OptionsField::Schrittweite), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    // 0.25 is exact in binary, so comparing with == is sound.
    EXPECT_EQ(AnalysisSettingsFrom(fields).StepWidth, 0.25);
}

// Typed text that must be accepted, with automatic zoom optionally turned on after typing.
struct AcceptCase {
    const char* name;
    bool autoZoom;
    OptionsField field;
    const char* typed;
    bool clickOk;
};
void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogAccept : public OptionsDialogTest, public ::testing::WithParamInterface<AcceptCase> {};

// OK, or Enter on the dialog, closes it as accepted with no box and with the typed text kept.
TEST_P(OptionsDialogAccept, ClosesWithOk) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    // Clicked after typing, so the equal-bounds case is typed into the manual window before zoom
    // hides it.
    if (c.autoZoom) QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    if (c.clickOk)
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    else
        QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    EXPECT_EQ(fields.text(c.field), c.typed);
    // Accepted fields must also convert into analysis settings without throwing.
    EXPECT_NO_THROW(AnalysisSettingsFrom(fields));
}

// "0,0002" from -100 to 100 gives 200 / 0.0002 + 1 = 1,000,001 samples, well below the 10,000,000
// limit.
const AcceptCase kAcceptCases[] = {
    {"vonNegative", false, OptionsField::Von, "-5", false},
    {"bisDecimal", false, OptionsField::Bis, "2,5", true},
    {"stepSmall", false, OptionsField::Schrittweite, "0,001", false},
    {"stepWithAMillionSamples", false, OptionsField::Schrittweite, "0,0002", true},
    {"xminOneBelowXmax", false, OptionsField::XMin, "9", false},
    {"xminNegative", false, OptionsField::XMin, "-5", true},
    {"yminNegative", false, OptionsField::YMin, "-5", false},
    {"precisionTwoDigits", false, OptionsField::Genauigkeit, "-12", true},
    // The manual window is not drawn with automatic zoom: its equal bounds do not matter.
    {"xminEqualXmaxWithAutoZoom", true, OptionsField::XMin, "10", false},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogAccept, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    // Escape sends the key to an edit, CancelButton clicks the button, and CloseWindow calls
    // close() on the dialog.
    enum How { Escape, CancelButton, CloseWindow } how;
};
void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogReject : public OptionsDialogTest, public ::testing::WithParamInterface<RejectCase> {};

// Every way of cancelling closes as rejected without checking the fields, and leaves the fields
// holding what was typed and clicked.
TEST_P(OptionsDialogReject, ClosesAndKeepsTheEdits) {
    const auto& c = GetParam();
    showDialog();
    typeInto(OptionsField::XMin, "5");
    typeInto(OptionsField::Von, "-");  // not a number: cancelling needs no valid fields
    // A check box change before cancelling must survive it as well.
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    switch (c.how) {
    case RejectCase::Escape: QTest::keyClick(edit(OptionsField::Von), Qt::Key_Escape); break;
    case RejectCase::CancelButton: QTest::mouseClick(child<QPushButton>("CancelBtn"), Qt::LeftButton); break;
    case RejectCase::CloseWindow: dialog->close(); break;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.boxes.empty());
    // The fields follow edits as they happen, so rejecting the dialog does not restore the old
    // values.
    EXPECT_EQ(fields.text(OptionsField::XMin), "5");
    EXPECT_EQ(fields.text(OptionsField::Von), "-");
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
}

const RejectCase kRejectCases[] = {
    {"escape", RejectCase::Escape},
    {"cancelButton", RejectCase::CancelButton},
    {"closeWindow", RejectCase::CloseWindow},
};
INSTANTIATE_TEST_SUITE_P(Ways, OptionsDialogReject, ::testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// exec() blocks in its own event loop, so the typing is queued with a zero-delay timer and runs
// inside that loop.
TEST_F(OptionsDialogTest, ExecReturnsOnlyOnceTheFieldsCanBeTaken) {
    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(OptionsField::Bis, ",");
        // A lone comma in bis is refused, so exec keeps running and the next lines run while it
        // waits.
        QTest::keyClick(edit(OptionsField::Bis), Qt::Key_Return);  // refused: exec goes on
        typeInto(OptionsField::Bis, "7,5");
        QTest::keyClick(edit(OptionsField::Bis), Qt::Key_Return);
    });
    // exec returns only after the corrected "7,5" is accepted.
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(AnalysisSettingsFrom(fields).XTo, 7.5);

    // The same dialog object can run exec again; the box count goes on from the first run.
    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(OptionsField::Schrittweite, "0");
        QTest::keyClick(edit(OptionsField::Schrittweite), Qt::Key_Return);  // refused
        // Escape after a refusal rejects, and exec returns Rejected.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(prompter.boxes.size(), 2u);
    // The refused "0" stays in the fields after the rejection.
    EXPECT_EQ(fields.text(OptionsField::Schrittweite), "0");
}

// The fields' callbacks installed before the dialog exists are still called while it is alive and
// remain in place once it is gone.
TEST_F(OptionsDialogTest, HandsTheFieldsCallbacksBack) {
    // Drops the fixture's dialog so the view below is the only one attached to the fields.
    dialog.reset();
    std::vector<OptionsField> changes;
    std::vector<std::string> errors;
    // Installed before the view is built, so the view has to keep passing changes on to this
    // callback.
    fields.onTextChanged = [&](OptionsField field) { changes.push_back(field); };
    fields.onConversionError = [&](const std::string& message) { errors.push_back(message); };
    {
        // Lives only in this block, so its destruction happens before the checks that follow.
        OptionsDialog view(fields, prompter);
        fields.setText(OptionsField::XMax, "20");  // from elsewhere: the view follows, the earlier watcher still hears it
        EXPECT_EQ(view.findChild<QLineEdit*>("Edit5")->text(), "20");
        EXPECT_EQ(changes, std::vector<OptionsField>{OptionsField::XMax});
        // A lone minus sign in von reaches no conversion-error callback while the view is
        // attached.
        fields.setText(OptionsField::Von, "-");
        EXPECT_TRUE(errors.empty());
    }
    // With the view destroyed, an unconvertible text again reaches the original error callback
    // once, and the change callback still hears of it.
    fields.setText(OptionsField::Bis, ",");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(changes.back(), OptionsField::Bis);
}

}  // namespace
}  // namespace fg
