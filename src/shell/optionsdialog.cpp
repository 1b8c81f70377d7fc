#include "shell/optionsdialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/prompter.h"

namespace fg {

namespace {

constexpr int kClientWidth = 486;
constexpr int kClientHeight = 388;
// Below the manual window's group (216 + 105) and above the step width's field (341).
constexpr int kKeepRatioTop = 323;

struct EditPlace {
    int group;  // 0: the dialog, 1: GroupBox1, 2: GroupBox2
    int x, y, width, height;
};
// Edit1 .. Edit8
constexpr PerField<EditPlace> kEditPlaces = {{{
    {1, 48, 32, 121, 24},
    {1, 48, 64, 121, 24},
    {1, 120, 101, 41, 24},
    {2, 56, 24, 65, 24},
    {2, 56, 64, 65, 24},
    {2, 208, 25, 65, 24},
    {2, 208, 65, 65, 24},
    {0, 224, 341, 73, 24},
}}};

struct LabelPlace {
    int group;
    int x, y;
    const char* text;
    std::optional<OptionsField> buddy;  // the field the label names
    int room;   // the label's text must end here: where the next control on its line begins
};
// Label1 .. Label9
constexpr std::array<LabelPlace, 9> kLabelPlaces = {{
    {1, 16, 40, "von", OptionsField::Von, 48},
    {1, 16, 72, "bis", OptionsField::Bis, 48},
    {1, 16, 112, "Genauigkeit", OptionsField::Genauigkeit, 96},
    {1, 96, 112, "10^", std::nullopt, 120},
    {2, 17, 32, "xmin", OptionsField::XMin, 56},
    {2, 17, 68, "xmax", OptionsField::XMax, 56},
    {2, 159, 32, "ymin", OptionsField::YMin, 208},
    {2, 159, 72, "ymax", OptionsField::YMax, 208},
    {0, 32, 344, "Schrittweite für Berechnungen: ", OptionsField::Schrittweite, 224},
}};

const QString kInvalidStyle = QStringLiteral("QLineEdit { border: 1px solid red; }");

}  // namespace

QString OptionsDialog::FieldLabel(OptionsField field) {
    const std::string_view label = OptionsFieldLabel(field);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

OptionsDialog::OptionsDialog(OptionsFields& fields, Prompter& prompter, QWidget* parent)
    : QDialog(parent), fields_(fields), prompter_(prompter) {
    setObjectName(QStringLiteral("Toptionenform"));
    setWindowTitle(QStringLiteral("Optionen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);

    buildControls();
    chooseFont();
    for (std::size_t i = 0; i < kLabelPlaces.size(); ++i) {
        const auto& place = kLabelPlaces[i];
        labels_[i]->setGeometry(place.x, place.y, labels_[i]->sizeHint().width(), labels_[i]->sizeHint().height());
    }

    previousTextChanged_ = std::move(fields_.onTextChanged);
    previousConversionError_ = std::move(fields_.onConversionError);
    fields_.onTextChanged = [this](OptionsField field) {
        if (previousTextChanged_) previousTextChanged_(field);
        // The field the user is changing already shows its text; setting it again would move
        // the cursor.
        if (field != editing_) showFieldText(field);
        updateValidity();
    };
    // A von or bis that is no number yet is what typing "-5" passes through: the red frame
    // says so, a box would interrupt every such keystroke.
    fields_.onConversionError = [](const std::string&) {};

    refreshFromFields();
}

OptionsDialog::~OptionsDialog() {
    fields_.onTextChanged = std::move(previousTextChanged_);
    fields_.onConversionError = std::move(previousConversionError_);
}

void OptionsDialog::buildControls() {
    // No control lies under another: CheckBox2 stands where the manual window's group does
    // and is shown only while the group is hidden; CheckBox3, shown always, goes below it.
    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setFrameShadow(QFrame::Sunken);
    bevel_->setGeometry(10, 10, 351, 367);

    generalGroup_ = new QGroupBox(QStringLiteral("Allgemeiner Betrachtungsraum"), this);
    generalGroup_->setObjectName(QStringLiteral("GroupBox1"));
    generalGroup_->setGeometry(32, 32, 201, 137);

    auto makeCheck = [this](OptionsCheck box, const char* name, const char* text, int x, int y, int w, int h) {
        auto* check = new QCheckBox(QString::fromUtf8(text), this);
        check->setObjectName(QString::fromLatin1(name));
        check->setGeometry(x, y, w, h);
        connect(check, &QCheckBox::toggled, this, [this, box](bool on) { checkToggled(box, on); });
        checks_[box] = check;
    };
    makeCheck(OptionsCheck::AutoZoom, "CheckBox1", "Automatische Anpassung der Zeichenfläche", 32, 192, 297, 17);
    makeCheck(OptionsCheck::CenterOrigin, "CheckBox2", "Nullpunkt mitteln", 32, 224, 129, 17);
    makeCheck(OptionsCheck::KeepRatio, "CheckBox3", "Verhältnisse wahren", 32, kKeepRatioTop, 201, 17);

    windowGroup_ = new QGroupBox(QStringLiteral("Bereich zeigen"), this);
    windowGroup_->setObjectName(QStringLiteral("GroupBox2"));
    windowGroup_->setGeometry(32, 216, 289, 105);
    windowGroup_->setAutoFillBackground(true);

    buildFields();

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setGeometry(369, 10, 93, 31);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::accept);

    cancelButton_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    cancelButton_->setGeometry(369, 47, 93, 31);
    connect(cancelButton_, &QPushButton::clicked, this, &OptionsDialog::reject);

    const std::array<QWidget*, 13> tabOrder = {
        edits_[OptionsField::Von],  edits_[OptionsField::Bis],  edits_[OptionsField::Genauigkeit],     checks_[OptionsCheck::AutoZoom],
        edits_[OptionsField::XMin], edits_[OptionsField::XMax], edits_[OptionsField::YMin],            edits_[OptionsField::YMax],
        checks_[OptionsCheck::CenterOrigin],        checks_[OptionsCheck::KeepRatio],      edits_[OptionsField::Schrittweite],
        okButton_,      cancelButton_,
    };
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

void OptionsDialog::buildFields() {
    auto groupWidget = [this](int group) -> QWidget* {
        if (group == 1) return generalGroup_;
        if (group == 2) return windowGroup_;
        return this;
    };
    for (OptionsField field : AllOptionsFields) {
        const auto& place = kEditPlaces[field];
        auto* edit = new QLineEdit(groupWidget(place.group));
        edit->setObjectName(QStringLiteral("Edit%1").arg(IndexOf(field) + 1));
        edit->setGeometry(place.x, place.y, place.width, place.height);
        edit->setAccessibleName(FieldLabel(field));
        // Every change counts, not only keystrokes: the clipboard, a screen reader or dictation
        // setting the text, and a program driving the window change it just as well.
        connect(edit, &QLineEdit::textChanged, this, [this, field] { fieldEdited(field); });
        edit->installEventFilter(this);
        edits_[field] = edit;
    }
    for (std::size_t i = 0; i < kLabelPlaces.size(); ++i) {
        const auto& place = kLabelPlaces[i];
        auto* label = new QLabel(QString::fromUtf8(place.text), groupWidget(place.group));
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        if (place.buddy) label->setBuddy(edits_[*place.buddy]);
        labels_[i] = label;
    }
}

// The layout wants a sans-serif with a character height of 14 pixels. The common sans faces
// run wider than the one it was drawn for, so the letters are narrowed until every caption
// fits its place, and only when that is not enough does the height go down.
void OptionsDialog::chooseFont() {
    auto fits = [this] {
        for (std::size_t i = 0; i < kLabelPlaces.size(); ++i)
            if (kLabelPlaces[i].x + labels_[i]->sizeHint().width() > kLabelPlaces[i].room) return false;
        for (QCheckBox* check : checks_)
            if (check->sizeHint().width() > check->width()) return false;
        for (QGroupBox* group : {generalGroup_, windowGroup_})
            if (group->minimumSizeHint().width() > group->width()) return false;
        for (QPushButton* button : {okButton_, cancelButton_})
            if (button->sizeHint().width() > button->width()) return false;
        return true;
    };
    QFont font = this->font();
    font.setStyleHint(QFont::SansSerif);
    for (int pixels = 14; pixels >= 9; --pixels) {
        for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed}) {
            font.setPixelSize(pixels);
            font.setStretch(stretch);
            setFont(font);
            if (fits()) return;
        }
    }
}

void OptionsDialog::refreshFromFields() {
    for (OptionsField field : AllOptionsFields) showFieldText(field);
    syncing_ = true;
    for (OptionsCheck box : AllOptionsChecks) checks_[box]->setChecked(fields_.checked(box));
    syncing_ = false;
    updateVisibility();
    updateValidity();
}

void OptionsDialog::showFieldText(OptionsField field) {
    QLineEdit* edit = edits_[field];
    const QString text = QString::fromStdString(fields_.text(field));
    if (edit->text() == text) return;
    showing_ = true;
    edit->setText(text);
    showing_ = false;
}

// The user's text goes into the fields as it is: a rule that rewrote it now would turn the
// "-" of "-5" into 0. What is wrong with it is marked, and "OK" refuses it.
void OptionsDialog::fieldEdited(OptionsField field) {
    if (showing_) return;
    editing_ = field;
    fields_.enterText(field, edits_[field]->text().toStdString());
    editing_.reset();
}

// Leaving a field whose number can be taken as it is lets the field's rule write it the way
// the rule does ("+5" as "5", "$A" as "10"); a text the rule would turn into another number
// stays, marked, for the user to correct.
void OptionsDialog::fieldLeft(OptionsField field) {
    if (TypedTextProblem(fields_, field)) return;
    fields_.applyRule(field);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (OptionsField field : AllOptionsFields)
            if (edits_[field] == watched) fieldLeft(field);
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::checkToggled(OptionsCheck box, bool on) {
    if (syncing_) return;
    fields_.setChecked(box, on);
    updateVisibility();
    updateValidity();
}

void OptionsDialog::updateVisibility() {
    const bool windowShown = fields_.manualWindowVisible();
    windowGroup_->setVisible(windowShown);
    checks_[OptionsCheck::CenterOrigin]->setVisible(fields_.centerOriginVisible());
}

std::vector<FieldProblem> OptionsDialog::problems() const { return OptionsProblems(fields_); }

QString OptionsDialog::problemText(const FieldProblem& problem) const {
    return QString::fromStdString(OptionsProblemText(fields_, problem));
}

void OptionsDialog::updateValidity() {
    const auto all = problems();
    for (OptionsField field : AllOptionsFields) {
        const auto problem =
            std::find_if(all.begin(), all.end(), [field](const FieldProblem& p) { return p.field == field; });
        const QString why = problem == all.end() ? QString() : problemText(*problem);
        QLineEdit* edit = edits_[field];
        if (edit->toolTip() == why) continue;
        edit->setToolTip(why);
        edit->setAccessibleDescription(why);
        edit->setStyleSheet(why.isEmpty() ? QString() : kInvalidStyle);
    }
}

void OptionsDialog::accept() {
    const auto all = problems();
    if (all.empty()) {
        QDialog::accept();
        return;
    }
    const FieldProblem& first = all.front();
    QPointer<OptionsDialog> self(this);
    prompter_.showError((problemText(first) + QStringLiteral("\nDie Einstellungen wurden nicht übernommen."))
                            .toStdString());
    if (!self) return;
    QLineEdit* edit = edits_[first.field];
    edit->setFocus();
    edit->selectAll();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    refreshFromFields();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

}  // namespace fg
