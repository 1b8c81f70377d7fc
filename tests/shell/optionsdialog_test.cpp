#include "shell/optionsdialog.h"

#include <optional>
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
    QLineEdit* edit(OptionsField field) const {
        return child<QLineEdit>(("Edit" + std::to_string(IndexOf(field) + 1)).c_str());
    }
    QCheckBox* check(OptionsCheck box) const {
        return child<QCheckBox>(("CheckBox" + std::to_string(IndexOf(box) + 1)).c_str());
    }

    // Replaces the whole text of a field by keystrokes, one character at a time as a user
    // types it; an empty text is a Backspace over the selected text.
    void typeInto(OptionsField field, const std::string& text) {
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
        edit(OptionsField::Von)->setFocus();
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
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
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
    const char* names[] = {"von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite"};
    for (const auto& c : cases) {
        auto* label = child<QLabel>(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.label;
        EXPECT_EQ(label->pos(), c.place) << c.label;
        EXPECT_EQ(label->parentWidget()->objectName(), c.parent) << c.label;
        const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textEnd, child<QWidget>(c.next)->x()) << c.label << " runs into " << c.next;
        EXPECT_EQ(label->buddy(), c.field ? edit(*c.field) : nullptr) << c.label;
        if (c.field) {
            EXPECT_EQ(edit(*c.field)->accessibleName(), QString::fromUtf8(names[IndexOf(*c.field)])) << c.label;
            EXPECT_EQ(OptionsDialog::FieldLabel(*c.field), QString::fromUtf8(names[IndexOf(*c.field)]));
        }
    }
    for (OptionsCheck box : AllOptionsChecks)
        EXPECT_LE(check(box)->sizeHint().width(), check(box)->width()) << check(box)->text().toStdString();
    for (const char* group : {"GroupBox1", "GroupBox2"})
        EXPECT_LE(child<QGroupBox>(group)->minimumSizeHint().width(), child<QGroupBox>(group)->width()) << group;
}

// One field typed into by keystrokes, from a state of the fields set up before the dialog shows.
struct TypingCase {
    const char* name;
    std::optional<OptionsField> presetField;  // none: the designed texts
    const char* presetText;
    OptionsField field;
    const char* typed;
    const char* shown;  // the field's text afterwards, in the window and in the fields
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogTyping : public OptionsDialogTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(OptionsDialogTyping, GoesThroughTheFieldRules) {
    const auto& c = GetParam();
    if (c.presetField) fields.setText(*c.presetField, c.presetText);
    showDialog();
    typeInto(c.field, c.typed);
    EXPECT_EQ(edit(c.field)->text().toStdString(), c.shown);
    EXPECT_EQ(fields.text(c.field), c.shown);
    for (OptionsField f : AllOptionsFields) EXPECT_EQ(edit(f)->text().toStdString(), fields.text(f)) << IndexOf(f);
    EXPECT_TRUE(prompter.boxes.empty());
}

const TypingCase kTypingCases[] = {
    {"vonLetterBecomesZero", std::nullopt, "", OptionsField::Von, "a", "0"},
    {"vonLetterAfterDigits", std::nullopt, "", OptionsField::Von, "-5x", "0"},
    {"vonAboveBisTakesBis", std::nullopt, "", OptionsField::Von, "150", "100"},
    {"vonLetterComparedWithBis", OptionsField::Bis, "-5", OptionsField::Von, "x", "-5"},
    {"bisBelowVonTakesVon", OptionsField::Von, "20", OptionsField::Bis, "5", "20"},
    {"vonDecimal", std::nullopt, "", OptionsField::Von, "-2,5", "-2,5"},
    {"xminAboveXmax", std::nullopt, "", OptionsField::XMin, "11", "9"},
    {"xminEqualXmax", std::nullopt, "", OptionsField::XMin, "10", "10"},
    {"ymaxBelowYmin", OptionsField::YMin, "5", OptionsField::YMax, "3", "6"},
    {"xminLoneMinusIsZero", std::nullopt, "", OptionsField::XMin, "-", "0"},
    {"precisionClamped", std::nullopt, "", OptionsField::Genauigkeit, "-25", "-20"},
    // "-" becomes "-1" at once; the cursor stays at the end, so the next digit follows it.
    {"precisionTypedOn", std::nullopt, "", OptionsField::Genauigkeit, "-2", "-12"},
    {"stepLetter", std::nullopt, "", OptionsField::Schrittweite, "0,5a", "0"},
    {"stepNotYetANumber", std::nullopt, "", OptionsField::Schrittweite, "0,", "0,"},
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, CursorStaysWhereTheUserTypesWhenARuleRewrites) {
    showDialog();
    QLineEdit* xmin = edit(OptionsField::XMin);  // "-10"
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
    QCheckBox* centre = check(OptionsCheck::CenterOrigin);
    QCheckBox* ratio = check(OptionsCheck::KeepRatio);
    const QPoint ratioCentre = ratio->geometry().center();
    // Until CheckBox1 is first clicked, both are visible; the group lies over the two boxes.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(centre->isVisible());
    EXPECT_TRUE(window->isAncestorOf(dialog->childAt(ratioCentre)) || dialog->childAt(ratioCentre) == window);
    EXPECT_EQ(ratio->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(centre->isVisible());
    EXPECT_EQ(dialog->childAt(ratioCentre), ratio);
    EXPECT_NE(ratio->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(centre, Qt::LeftButton);
    QTest::mouseClick(ratio, Qt::LeftButton);
    EXPECT_TRUE(fields.checked(OptionsCheck::CenterOrigin));
    EXPECT_TRUE(fields.checked(OptionsCheck::KeepRatio));

    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_FALSE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(centre->isVisible());
    EXPECT_TRUE(ratio->isVisible());  // stays visible, beneath the group
    EXPECT_TRUE(fields.checked(OptionsCheck::CenterOrigin));

    // The keyboard works the check box as well.
    check(OptionsCheck::AutoZoom)->setFocus();
    QTest::keyClick(check(OptionsCheck::AutoZoom), Qt::Key_Space);
    EXPECT_TRUE(fields.checked(OptionsCheck::AutoZoom));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(OptionsDialogTest, RefreshShowsFieldsFilledBehindTheDialog) {
    test::TempDir dir;
    const auto file = dir / "fgraph.ini";
    test::WriteBytes(file, "[]\r\nvon=150\r\nbis=200\r\nautozoom=1\r\nratio=1\r\nxmin=15\r\nschrittweite=0,5\r\n");
    LoadSettings(file, fields);
    dialog->refreshFromFields();
    const char* expected[] = {"150", "200", "-8", "15", "16", "-10", "10", "0,5"};
    for (OptionsField f : AllOptionsFields) EXPECT_EQ(edit(f)->text().toStdString(), expected[IndexOf(f)]) << IndexOf(f);
    EXPECT_TRUE(check(OptionsCheck::AutoZoom)->isChecked());
    EXPECT_FALSE(check(OptionsCheck::CenterOrigin)->isChecked());
    EXPECT_TRUE(check(OptionsCheck::KeepRatio)->isChecked());
    EXPECT_TRUE(child<QGroupBox>("GroupBox2")->isHidden());
    EXPECT_FALSE(check(OptionsCheck::CenterOrigin)->isHidden());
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
    const char* name;
    OptionsField field;
    const char* typed;
    std::vector<OptionsField> framed;
    const char* reason;
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogFrames : public OptionsDialogTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(OptionsDialogFrames, MarkTheFieldWhileTyping) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    for (OptionsField f : AllOptionsFields) {
        const bool framed = std::find(c.framed.begin(), c.framed.end(), f) != c.framed.end();
        EXPECT_EQ(FramedRed(edit(f)), framed) << OptionsDialog::FieldLabel(f).toStdString();
        const std::string tip = edit(f)->toolTip().toStdString();
        if (!framed) {
            EXPECT_EQ(tip, "") << IndexOf(f);
            continue;
        }
        EXPECT_NE(tip.find("\"" + OptionsDialog::FieldLabel(f).toStdString() + "\""), std::string::npos) << tip;
        EXPECT_NE(tip.find(c.reason), std::string::npos) << tip;
    }
}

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

TEST_F(OptionsDialogTest, TypingANegativeVonShowsNoBoxAndTheFrameGoesWithTheNumber) {
    showDialog();
    QLineEdit* von = edit(OptionsField::Von);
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
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_FALSE(FramedRed(edit(OptionsField::XMin)));
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    EXPECT_TRUE(FramedRed(edit(OptionsField::XMin)));
}

// "OK" with a field that cannot be taken: one error box names the field and the reason, the
// dialog stays open and the field gets the focus.
struct RefusalCase {
    const char* name;
    std::optional<OptionsField> presetField;
    const char* presetText;
    OptionsField field;
    const char* typed;
    OptionsField problemField;  // the field the box names and that gets the focus
    const char* label;
    const char* reason;
    bool clickOk;  // else Enter in the field
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogRefusal : public OptionsDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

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
};
INSTANTIATE_TEST_SUITE_P(Fields, OptionsDialogRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(AnalysisSettingsFrom(fields).StepWidth, 0.25);
}

struct AcceptCase {
    const char* name;
    bool autoZoom;
    OptionsField field;
    const char* typed;
    bool clickOk;
};
void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }

class OptionsDialogAccept : public OptionsDialogTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(OptionsDialogAccept, ClosesWithOk) {
    const auto& c = GetParam();
    showDialog();
    typeInto(c.field, c.typed);
    if (c.autoZoom) QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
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
    {"vonNegative", false, OptionsField::Von, "-5", false},
    {"bisDecimal", false, OptionsField::Bis, "2,5", true},
    {"stepSmall", false, OptionsField::Schrittweite, "0,001", false},
    {"stepWithAMillionSamples", false, OptionsField::Schrittweite, "0,0002", true},
    {"xminOneBelowXmax", false, OptionsField::XMin, "9", false},
    // The manual window is not drawn with automatic zoom: its equal bounds do not matter.
    {"xminEqualXmaxWithAutoZoom", true, OptionsField::XMin, "10", false},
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
    typeInto(OptionsField::XMin, "5");
    typeInto(OptionsField::Von, "-");  // not a number: cancelling needs no valid fields
    QTest::mouseClick(check(OptionsCheck::AutoZoom), Qt::LeftButton);
    switch (c.how) {
    case RejectCase::Escape: QTest::keyClick(edit(OptionsField::Von), Qt::Key_Escape); break;
    case RejectCase::CancelButton: QTest::mouseClick(child<QPushButton>("CancelBtn"), Qt::LeftButton); break;
    case RejectCase::CloseWindow: dialog->close(); break;
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.boxes.empty());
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

TEST_F(OptionsDialogTest, ExecReturnsOnlyOnceTheFieldsCanBeTaken) {
    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(OptionsField::Bis, ",");
        QTest::keyClick(edit(OptionsField::Bis), Qt::Key_Return);  // refused: exec goes on
        typeInto(OptionsField::Bis, "7,5");
        QTest::keyClick(edit(OptionsField::Bis), Qt::Key_Return);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(AnalysisSettingsFrom(fields).XTo, 7.5);

    QTimer::singleShot(0, dialog.get(), [this] {
        typeInto(OptionsField::Schrittweite, "0");
        QTest::keyClick(edit(OptionsField::Schrittweite), Qt::Key_Return);  // refused
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(fields.text(OptionsField::Schrittweite), "0");
}

TEST_F(OptionsDialogTest, HandsTheFieldsCallbacksBack) {
    dialog.reset();
    std::vector<OptionsField> changes;
    std::vector<std::string> errors;
    fields.onTextChanged = [&](OptionsField field) { changes.push_back(field); };
    fields.onConversionError = [&](const std::string& message) { errors.push_back(message); };
    {
        OptionsDialog view(fields, prompter);
        fields.setText(OptionsField::XMax, "20");  // from elsewhere: the view follows, the earlier watcher still hears it
        EXPECT_EQ(view.findChild<QLineEdit*>("Edit5")->text(), "20");
        EXPECT_EQ(changes, std::vector<OptionsField>{OptionsField::XMax});
        fields.setText(OptionsField::Von, "-");
        EXPECT_TRUE(errors.empty());
    }
    fields.setText(OptionsField::Bis, ",");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(changes.back(), OptionsField::Bis);
}

}  // namespace
}  // namespace fg
