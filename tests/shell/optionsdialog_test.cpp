#include "shell/optionsdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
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

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureWidgetApp();
        dialog = std::make_unique<OptionsDialog>(fields, prompter);
    }

    template <typename T>
    T* child(const char* name) const {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* edit(int field) const {
        return child<QLineEdit>(("Edit" + std::to_string(field + 1)).c_str());
    }
    QCheckBox* check(int box) const {
        return child<QCheckBox>(("CheckBox" + std::to_string(box + 1)).c_str());
    }

    // Replaces the whole text of a field by keystrokes, one character at a time as a user
    // types it; an empty text is a Backspace over the selected text.
    void typeInto(int field, const std::string& text) {
        QLineEdit* e = edit(field);
        e->setFocus();
        e->selectAll();
        if (text.empty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, QString::fromStdString(text));
    }

    void showDialog() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The line edit's left border, as the screen shows it.
    static bool FramedRed(QLineEdit* e) {
        const QImage image = e->grab().toImage();
        return image.pixelColor(0, image.height() / 2) == QColor(Qt::red);
    }

    OptionsFields fields;
    FakePrompter prompter;
    std::unique_ptr<OptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, WindowAndFont) {
    EXPECT_EQ(dialog->windowTitle(), "Optionen");
    EXPECT_EQ(dialog->size(), QSize(486, 388));
    EXPECT_EQ(dialog->minimumSize(), QSize(486, 388));
    EXPECT_EQ(dialog->maximumSize(), QSize(486, 388));
    EXPECT_EQ(dialog->font().pixelSize(), 14);
    // The controls take the dialog's font.
    for (const char* name : {"Edit1", "Label9", "CheckBox1", "GroupBox2", "OKBtn"})
        EXPECT_EQ(child<QWidget>(name)->font().pixelSize(), 14) << name;
    EXPECT_TRUE(child<QPushButton>("OKBtn")->isDefault());
    EXPECT_FALSE(child<QPushButton>("CancelBtn")->isDefault());
    EXPECT_EQ(child<QPushButton>("OKBtn")->text(), "OK");
    EXPECT_EQ(child<QPushButton>("CancelBtn")->text(), "Abbrechen");
}

TEST_F(OptionsDialogTest, OpensCentredOnTheScreen) {
    showDialog();
    const QRect screen = dialog->screen()->availableGeometry();
    const QPoint offset = dialog->frameGeometry().center() - screen.center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(OptionsDialogTest, TabGoesThroughTheControlsItCanReach) {
    showDialog();
    QApplication::setActiveWindow(dialog.get());
    auto tabOrder = [&] {
        std::vector<std::string> order;
        edit(ofVon)->setFocus();
        for (int i = 0; i < 14; ++i) {
            order.push_back(dialog->focusWidget()->objectName().toStdString());
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        return order;
    };
    // Beneath the shown manual window, CheckBox2 and CheckBox3 are out of reach.
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "CheckBox1", "Edit4", "Edit5", "Edit6",
                                                    "Edit7", "Edit8", "OKBtn", "CancelBtn", "Edit1", "Edit2",
                                                    "Edit3"}));
    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    EXPECT_EQ(tabOrder(), (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "CheckBox1", "CheckBox2", "CheckBox3",
                                                    "Edit8", "OKBtn", "CancelBtn", "Edit1", "Edit2", "Edit3",
                                                    "CheckBox1", "CheckBox2"}));
}

TEST_F(OptionsDialogTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        const char* parent;
        QRect geometry;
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
        {"CheckBox3", "Toptionenform", {32, 248, 201, 17}, "Verhältnisse wahren"},
        {"Edit8", "Toptionenform", {224, 341, 73, 24}, "1"},
        {"OKBtn", "Toptionenform", {369, 10, 93, 31}, "OK"},
        {"CancelBtn", "Toptionenform", {369, 47, 93, 31}, "Abbrechen"},
    };
    for (const auto& c : cases) {
        QWidget* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        EXPECT_EQ(w->parentWidget()->objectName(), c.parent) << c.name;
        if (!c.text) continue;
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    auto* bevel = child<QFrame>("Bevel1");
    EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
    EXPECT_NE(bevel->frameShape(), QFrame::NoFrame);
}

TEST_F(OptionsDialogTest, LabelsNameTheirFieldsAndFitBeforeThem) {
    struct Case {
        const char* label;
        const char* parent;
        QPoint place;
        const char* text;
        int field;         // the buddy, -1 for none
        const char* next;  // the control the text must end before
    } cases[] = {
        {"Label1", "GroupBox1", {16, 40}, "von", ofVon, "Edit1"},
        {"Label2", "GroupBox1", {16, 72}, "bis", ofBis, "Edit2"},
        {"Label3", "GroupBox1", {16, 112}, "Genauigkeit", ofGenauigkeit, "Label4"},
        {"Label4", "GroupBox1", {96, 112}, "10^", -1, "Edit3"},
        {"Label5", "GroupBox2", {17, 32}, "xmin", ofXMin, "Edit4"},
        {"Label6", "GroupBox2", {17, 68}, "xmax", ofXMax, "Edit5"},
        {"Label7", "GroupBox2", {159, 32}, "ymin", ofYMin, "Edit6"},
        {"Label8", "GroupBox2", {159, 72}, "ymax", ofYMax, "Edit7"},
        {"Label9", "Toptionenform", {32, 344}, "Schrittweite für Berechnungen: ", ofSchrittweite, "Edit8"},
    };
    const char* names[] = {"von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite"};
    for (const auto& c : cases) {
        auto* label = child<QLabel>(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.label;
        EXPECT_EQ(label->pos(), c.place) << c.label;
        EXPECT_EQ(label->parentWidget()->objectName(), c.parent) << c.label;
        const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textEnd, child<QWidget>(c.next)->x()) << c.label << " runs into " << c.next;
        EXPECT_EQ(label->buddy(), c.field < 0 ? nullptr : edit(c.field)) << c.label;
        if (c.field >= 0) {
            EXPECT_EQ(edit(c.field)->accessibleName(), QString::fromUtf8(names[c.field])) << c.label;
            EXPECT_EQ(OptionsDialog::FieldLabel(c.field), QString::fromUtf8(names[c.field]));
        }
    }
    for (int box = 0; box < OptionsCheckCount; ++box)
        EXPECT_LE(check(box)->sizeHint().width(), check(box)->width()) << check(box)->text().toStdString();
    for (const char* group : {"GroupBox1", "GroupBox2"})
        EXPECT_LE(child<QGroupBox>(group)->minimumSizeHint().width(), child<QGroupBox>(group)->width()) << group;
}

// One field typed into by keystrokes, from a state of the fields set up before the dialog shows.
struct TypingCase {
    const char* name;
    int presetField;  // -1: the designed texts
    const char* presetText;
    int field;
    const char* typed;
    const char* shown;  // the field's text afterwards, in the window and in the fields
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogTyping : public OptionsDialogTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(OptionsDialogTyping, GoesThroughTheFieldRules) {
    const auto& c = GetParam();
    if (c.presetField >= 0) fields.setText(c.presetField, c.presetText);
    showDialog();
    typeInto(c.field, c.typed);
    EXPECT_EQ(edit(c.field)->text().toStdString(), c.shown);
    EXPECT_EQ(fields.text(c.field), c.shown);
    for (int f = 0; f < OptionsFieldCount; ++f) EXPECT_EQ(edit(f)->text().toStdString(), fields.text(f)) << f;
    EXPECT_TRUE(prompter.boxes.empty());
}

const TypingCase kTypingCases[] = {
    {"vonLetterBecomesZero", -1, "", ofVon, "a", "0"},
    {"vonLetterAfterDigits", -1, "", ofVon, "-5x", "0"},
    {"vonAboveBisTakesBis", -1, "", ofVon, "150", "100"},
    {"vonLetterComparedWithBis", ofBis, "-5", ofVon, "x", "-5"},
    {"bisBelowVonTakesVon", ofVon, "20", ofBis, "5", "20"},
    {"vonDecimal", -1, "", ofVon, "-2,5", "-2,5"},
    {"xminAboveXmax", -1, "", ofXMin, "11", "9"},
    {"xminEqualXmax", -1, "", ofXMin, "10", "10"},
    {"ymaxBelowYmin", ofYMin, "5", ofYMax, "3", "6"},
    {"xminLoneMinusIsZero", -1, "", ofXMin, "-", "0"},
    {"precisionClamped", -1, "", ofGenauigkeit, "-25", "-20"},
    // "-" becomes "-1" at once; the cursor stays at the end, so the next digit follows it.
    {"precisionTypedOn", -1, "", ofGenauigkeit, "-2", "-12"},
    {"stepLetter", -1, "", ofSchrittweite, "0,5a", "0"},
    {"stepNotYetANumber", -1, "", ofSchrittweite, "0,", "0,"},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, CursorStaysWhereTheUserTypesWhenARuleRewrites) {
    showDialog();
    QLineEdit* xmin = edit(ofXMin);  // "-10"
    xmin->setFocus();
    xmin->setCursorPosition(1);
    QTest::keyClick(xmin, Qt::Key_0);  // "-010" reads as -10 and is written "-10"
    EXPECT_EQ(xmin->text(), "-10");
    EXPECT_EQ(xmin->cursorPosition(), 1);
    QTest::keyClick(xmin, Qt::Key_2);  // "-210"
    EXPECT_EQ(xmin->text(), "-210");
    EXPECT_EQ(xmin->cursorPosition(), 2);
}

TEST_F(OptionsDialogTest, AutoZoomSwitchesBetweenManualWindowAndCentring) {
    showDialog();
    QGroupBox* window = child<QGroupBox>("GroupBox2");
    QCheckBox* centre = check(ocCenterOrigin);
    QCheckBox* ratio = check(ocKeepRatio);
    const QPoint ratioCentre = ratio->geometry().center();
    // Until CheckBox1 is first clicked, both are visible; the group lies over the two boxes.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(centre->isVisible());
    EXPECT_TRUE(window->isAncestorOf(dialog->childAt(ratioCentre)) || dialog->childAt(ratioCentre) == window);
    EXPECT_EQ(ratio->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    EXPECT_TRUE(fields.checked(ocAutoZoom));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(centre->isVisible());
    EXPECT_EQ(dialog->childAt(ratioCentre), ratio);
    EXPECT_NE(ratio->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(centre, Qt::LeftButton);
    QTest::mouseClick(ratio, Qt::LeftButton);
    EXPECT_TRUE(fields.checked(ocCenterOrigin));
    EXPECT_TRUE(fields.checked(ocKeepRatio));

    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    EXPECT_FALSE(fields.checked(ocAutoZoom));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(centre->isVisible());
    EXPECT_TRUE(ratio->isVisible());  // stays visible, beneath the group
    EXPECT_TRUE(fields.checked(ocCenterOrigin));

    // The keyboard works the check box as well.
    check(ocAutoZoom)->setFocus();
    QTest::keyClick(check(ocAutoZoom), Qt::Key_Space);
    EXPECT_TRUE(fields.checked(ocAutoZoom));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(OptionsDialogTest, RefreshShowsFieldsFilledBehindTheDialog) {
    test::TempDir dir;
    const auto file = dir / "fgraph.ini";
    test::WriteBytes(file, "[]\r\nvon=150\r\nbis=200\r\nautozoom=1\r\nratio=1\r\nxmin=15\r\nschrittweite=0,5\r\n");
    LoadSettings(file, fields);
    dialog->refreshFromFields();
    const char* expected[] = {"100", "200", "-8", "9", "10", "-10", "10", "0,5"};
    for (int f = 0; f < OptionsFieldCount; ++f) EXPECT_EQ(edit(f)->text().toStdString(), expected[f]) << f;
    EXPECT_TRUE(check(ocAutoZoom)->isChecked());
    EXPECT_FALSE(check(ocCenterOrigin)->isChecked());
    EXPECT_TRUE(check(ocKeepRatio)->isChecked());
    EXPECT_TRUE(child<QGroupBox>("GroupBox2")->isHidden());
    EXPECT_FALSE(check(ocCenterOrigin)->isHidden());
    // Setting the boxes from the fields is no click: the fields stay as loaded.
    EXPECT_TRUE(fields.checked(ocAutoZoom));
    EXPECT_TRUE(fields.checked(ocKeepRatio));

    // Showing the dialog refreshes it as well.
    fields.setChecked(ocAutoZoom, false);
    showDialog();
    EXPECT_FALSE(check(ocAutoZoom)->isChecked());
    EXPECT_TRUE(child<QGroupBox>("GroupBox2")->isVisible());
    EXPECT_FALSE(check(ocCenterOrigin)->isVisible());
}

// A text that cannot be taken is framed in red with the reason as tooltip, and no box opens.
struct FrameCase {
    const char* name;
    int field;
    const char* typed;
    std::vector<int> framed;
    const char* reason;
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogFrames : public OptionsDialogTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(OptionsDialogFrames, MarkTheFieldWhileTyping) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    for (int f = 0; f < OptionsFieldCount; ++f) {
        const bool framed = std::find(c.framed.begin(), c.framed.end(), f) != c.framed.end();
        EXPECT_EQ(FramedRed(edit(f)), framed) << OptionsDialog::FieldLabel(f).toStdString();
        const std::string tip = edit(f)->toolTip().toStdString();
        if (!framed) {
            EXPECT_EQ(tip, "") << f;
            continue;
        }
        EXPECT_NE(tip.find("\"" + OptionsDialog::FieldLabel(f).toStdString() + "\""), std::string::npos) << tip;
        EXPECT_NE(tip.find(c.reason), std::string::npos) << tip;
    }
}

const FrameCase kFrameCases[] = {
    {"vonLoneMinus", ofVon, "-", {ofVon}, "kein Dezimalwert"},
    {"vonEmpty", ofVon, "", {ofVon}, "kein Dezimalwert"},
    {"bisLoneComma", ofBis, ",", {ofBis}, "kein Dezimalwert"},
    {"bisTwoCommas", ofBis, "1,2,3", {ofBis}, "kein Dezimalwert"},
    {"stepZero", ofSchrittweite, "0", {ofSchrittweite}, "größer als 0"},
    {"stepNegative", ofSchrittweite, "-1", {ofSchrittweite}, "größer als 0"},
    {"stepTooManySamples", ofSchrittweite, "0,00001", {ofSchrittweite}, "20.000.001 Stützstellen"},
    {"xminEqualXmax", ofXMin, "10", {ofXMin, ofXMax}, "sind beide 10"},
    {"yminEqualYmax", ofYMin, "10", {ofYMin, ofYMax}, "sind beide 10"},
    {"vonValid", ofVon, "-5", {}, ""},
    {"stepValid", ofSchrittweite, "0,001", {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogFrames, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, TypingANegativeVonShowsNoBoxAndTheFrameGoesWithTheNumber) {
    showDialog();
    QLineEdit* von = edit(ofVon);
    typeInto(ofVon, "-");
    EXPECT_EQ(von->text(), "-");
    EXPECT_TRUE(FramedRed(von));
    QTest::keyClick(von, Qt::Key_5);
    EXPECT_EQ(von->text(), "-5");
    EXPECT_EQ(fields.text(ofVon), "-5");
    EXPECT_FALSE(FramedRed(von));
    EXPECT_TRUE(von->toolTip().isEmpty());
    EXPECT_TRUE(prompter.boxes.empty());

    // The equal bounds only matter while the manual window is drawn.
    typeInto(ofXMin, "10");
    EXPECT_TRUE(FramedRed(edit(ofXMin)));
    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    EXPECT_FALSE(FramedRed(edit(ofXMin)));
    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    EXPECT_TRUE(FramedRed(edit(ofXMin)));
}

// "OK" with a field that cannot be taken: one error box names the field and the reason, the
// dialog stays open and the field gets the focus.
struct RefusalCase {
    const char* name;
    int presetField;  // -1: none
    const char* presetText;
    int field;
    const char* typed;
    int problemField;  // the field the box names and that gets the focus
    const char* label;
    const char* reason;
    bool clickOk;  // else Enter in the field
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogRefusal : public OptionsDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(OptionsDialogRefusal, KeepsTheDialogOpen) {
    const auto& c = GetParam();
    if (c.presetField >= 0) fields.setText(c.presetField, c.presetText);
    showDialog();
    typeInto(c.field, c.typed);
    if (c.clickOk)
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    else
        QTest::keyClick(edit(c.field), Qt::Key_Return);

    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, FakePrompter::Kind::Error);
    const std::string& text = prompter.boxes[0].text;
    EXPECT_NE(text.find(std::string("für \"") + c.label + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("nicht übernommen"), std::string::npos) << text;
    EXPECT_EQ(dialog->focusWidget(), edit(c.problemField));
    EXPECT_EQ(edit(c.problemField)->selectedText(), edit(c.problemField)->text());
    EXPECT_EQ(fields.text(c.field), edit(c.field)->text().toStdString());  // nothing taken back
}

const RefusalCase kRefusalCases[] = {
    {"vonLoneMinus", -1, "", ofVon, "-", ofVon, "von", "kein Dezimalwert", false},
    {"vonEmpty", -1, "", ofVon, "", ofVon, "von", "kein Dezimalwert", true},
    {"bisTwoCommas", -1, "", ofBis, "1,,", ofBis, "bis", "kein Dezimalwert", false},
    {"stepNoNumber", -1, "", ofSchrittweite, ",", ofSchrittweite, "Schrittweite", "kein Dezimalwert", false},
    {"stepZero", -1, "", ofSchrittweite, "0", ofSchrittweite, "Schrittweite",
     "die Schrittweite muss größer als 0 sein", true},
    {"stepNegative", -1, "", ofSchrittweite, "-0,5", ofSchrittweite, "Schrittweite",
     "die Schrittweite muss größer als 0 sein", false},
    {"stepTooManySamples", -1, "", ofSchrittweite, "0,00001", ofSchrittweite, "Schrittweite",
     "die Schrittweite ergibt 20.000.001 Stützstellen von -100 bis 100, höchstens 10.000.000 sind möglich", false},
    // A wider range makes the same step too small: the step is what has to change.
    {"rangeTooWideForStep", ofBis, "10000000", ofVon, "-10000000", ofSchrittweite, "Schrittweite",
     "20.000.001 Stützstellen von -10000000 bis 10000000", false},
    {"xminEqualXmax", -1, "", ofXMin, "10", ofXMin, "xmin", "xmin und xmax sind beide 10", false},
    {"ymaxEqualYmin", ofYMin, "4", ofYMax, "4", ofYMin, "ymin", "ymin und ymax sind beide 4", true},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, RefusedThenCorrectedIsAccepted) {
    showDialog();
    typeInto(ofSchrittweite, "0");
    QTest::keyClick(edit(ofSchrittweite), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    typeInto(ofSchrittweite, "0,25");
    QTest::keyClick(edit(ofSchrittweite), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(AnalysisSettingsFrom(fields).StepWidth, 0.25);
}

struct AcceptCase {
    const char* name;
    bool autoZoom;
    int field;
    const char* typed;
    bool clickOk;
};
void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogAccept : public OptionsDialogTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(OptionsDialogAccept, ClosesWithOk) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    if (c.autoZoom) QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    if (c.clickOk)
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    else
        QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    EXPECT_EQ(fields.text(c.field), c.typed);
    EXPECT_NO_THROW(AnalysisSettingsFrom(fields));
}

const AcceptCase kAcceptCases[] = {
    {"vonNegative", false, ofVon, "-5", false},
    {"bisDecimal", false, ofBis, "2,5", true},
    {"stepSmall", false, ofSchrittweite, "0,001", false},
    {"stepWithAMillionSamples", false, ofSchrittweite, "0,0002", true},
    {"xminOneBelowXmax", false, ofXMin, "9", false},
    // The manual window is not drawn with automatic zoom: its equal bounds do not matter.
    {"xminEqualXmaxWithAutoZoom", true, ofXMin, "10", false},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogAccept, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    enum How { Escape, CancelButton, CloseWindow } how;
};
void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogReject : public OptionsDialogTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(OptionsDialogReject, ClosesAndKeepsTheEdits) {
    const auto& c = GetParam();
    showDialog();
    typeInto(ofXMin, "5");
    typeInto(ofVon, "-");  // not a number: cancelling needs no valid fields
    QTest::mouseClick(check(ocAutoZoom), Qt::LeftButton);
    switch (c.how) {
    case RejectCase::Escape: QTest::keyClick(edit(ofVon), Qt::Key_Escape); break;
    case RejectCase::CancelButton: QTest::mouseClick(child<QPushButton>("CancelBtn"), Qt::LeftButton); break;
    case RejectCase::CloseWindow: dialog->close(); break;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(fields.text(ofXMin), "5");
    EXPECT_EQ(fields.text(ofVon), "-");
    EXPECT_TRUE(fields.checked(ocAutoZoom));
}

const RejectCase kRejectCases[] = {
    {"escape", RejectCase::Escape},
    {"cancelButton", RejectCase::CancelButton},
    {"closeWindow", RejectCase::CloseWindow},
};
INSTANTIATE_TEST_SUITE_P(Ways, OptionsDialogReject, ::testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, ExecReturnsOnlyOnceTheFieldsCanBeTaken) {
    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(ofBis, ",");
        QTest::keyClick(edit(ofBis), Qt::Key_Return);  // refused: exec goes on
        typeInto(ofBis, "7,5");
        QTest::keyClick(edit(ofBis), Qt::Key_Return);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(AnalysisSettingsFrom(fields).XTo, 7.5);

    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(ofSchrittweite, "0");
        QTest::keyClick(edit(ofSchrittweite), Qt::Key_Return);  // refused
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(fields.text(ofSchrittweite), "0");
}

TEST_F(OptionsDialogTest, HandsTheFieldsCallbacksBack) {
    dialog.reset();
    std::vector<int> changes;
    std::vector<std::string> errors;
    fields.onTextChanged = [&](int field) { changes.push_back(field); };
    fields.onConversionError = [&](const std::string& message) { errors.push_back(message); };
    {
        OptionsDialog view(fields, prompter);
        fields.setText(ofXMax, "20");  // from elsewhere: the view follows, the earlier watcher still hears it
        EXPECT_EQ(view.findChild<QLineEdit*>("Edit5")->text(), "20");
        EXPECT_EQ(changes, std::vector<int>{ofXMax});
        fields.setText(ofVon, "-");
        EXPECT_TRUE(errors.empty());
    }
    fields.setText(ofBis, ",");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(changes.back(), ofBis);
}

}  // namespace
}  // namespace fg
