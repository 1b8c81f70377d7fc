/*
 * Builds the integral dialog's three number fields with their labels, the group of kind radio
 * buttons and the "Berechnen" button, places them in a fixed-size window, and reads them back for
 * the caller. The constructor creates every widget before layOut, which puts them into layouts and
 * the tab chain. Pressing "Berechnen" checks the focused field, puts the bounds in order and
 * accepts; reject restores the focused field before closing.
 */
#include "shell/integraldialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/floatedit.h"

namespace fg {

namespace {

// In the order of IntegralKind.
const char* const KindTexts[AllIntegralKinds.size()] = {"Fläche", "Rotationsvolumen", "Mantelfläche", "Bogenlänge"};

}  // namespace

IntegralDialog::IntegralDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tintegralform"));
    setWindowTitle(QStringLiteral("Integral berechnen"));

    buildFields();
    buildKinds();
    // Made before layOut runs, since layOut adds this button to its row and to the tab chain.
    button1_ = new QPushButton(QStringLiteral("Berechnen"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    // Enter in a field presses "Berechnen"; Button1Click checks that field first, since no
    // focus change has done it.
    button1_->setDefault(true);
    connect(button1_, &QPushButton::clicked, this, &IntegralDialog::Button1Click);
    layOut();
    // "von" starts with the focus, so Enter at once runs Button1Click with that field checked.
    floatEdit1_->setFocus();
}

void IntegralDialog::buildFields() {
    // Each field gets its limits before its first value, so that the value is not clamped
    // to the defaults on the way.
    auto makeField = [this](const char* name, const char* accessible, int digits, long double min,
                            long double max, const QString& message, long double value) {
        auto* field = new TFloatEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setAccessibleName(QString::fromUtf8(accessible));
        field->setDigits(digits);
        field->setMinimum(min);
        field->setMaximum(max);
        field->setErrorMessage(message);
        field->setValue(value);
        // The longest texts are "99,9000000000" and "-9999999,0"; a little to spare.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-99,99999999999")) + 12);
        return field;
    };
    // "von" and "bis" share the range -9999999 to 99999999.9 with 1 as digits; only "von" carries
    // its own error message. "Genauigkeit" takes 10 as digits, the range 0 to 99.9, and starts at
    // 0.001.
    floatEdit1_ = makeField("FloatEdit1", "von", 1, -9999999.0L, 99999999.9L, QStringLiteral("Nur Zahlen bitte"), -5.0L);
    floatEdit2_ = makeField("FloatEdit2", "bis", 1, -9999999.0L, 99999999.9L, TFloatEdit::NoMessage, 5.0L);
    floatEdit3_ = makeField("FloatEdit3", "Genauigkeit", 10, 0.0L, 99.9L, TFloatEdit::NoMessage, 0.001L);

    auto makeLabel = [this](const char* name, const char* text, TFloatEdit* buddy) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(buddy);
        return label;
    };
    label1_ = makeLabel("Label1", "von:", floatEdit1_);
    label2_ = makeLabel("Label2", "bis:", floatEdit2_);
    label3_ = makeLabel("Label3", "Genauigkeit", floatEdit3_);
}

void IntegralDialog::buildKinds() {
    artGroup_ = new QGroupBox(QStringLiteral("Art"), this);
    artGroup_->setObjectName(QStringLiteral("Artgroup1"));
    artGroup_->setAccessibleName(QStringLiteral("Art"));
    kinds_ = new QButtonGroup(this);
    auto* kindLayout = new QVBoxLayout(artGroup_);
    // Each radio's id is the kind's integer value, so KindTexts[k], kinds_->button(k) and
    // checkedId() all map straight back to IntegralKind without a lookup table.
    for (IntegralKind kind : AllIntegralKinds) {
        const int k = static_cast<int>(kind);
        auto* button = new QRadioButton(QString::fromUtf8(KindTexts[k]), artGroup_);
        button->setObjectName(QStringLiteral("Artgroup1Item%1").arg(k));
        kinds_->addButton(button, k);
        kindLayout->addWidget(button);
    }
    // Checking the button with id 0 at once means checkedId() is valid from the first showing on.
    kinds_->button(0)->setChecked(true);
}

void IntegralDialog::layOut() {
    auto* fields = new QGridLayout;
    fields->addWidget(label1_, 0, 0);
    fields->addWidget(floatEdit1_, 0, 1);
    fields->addWidget(label2_, 1, 0);
    fields->addWidget(floatEdit2_, 1, 1);
    fields->addWidget(label3_, 2, 0);
    fields->addWidget(floatEdit3_, 2, 1);
    fields->setRowStretch(3, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(fields);
    upper->addSpacing(12);
    upper->addWidget(artGroup_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addStretch(1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(upper);
    main->addSpacing(8);
    main->addLayout(buttons);
    // The window takes the layout's size hint and cannot be resized; the stretch in row 3 of the
    // field grid only absorbs extra height when the kind group is taller.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // "von", "Berechnen", "bis", "Genauigkeit", then the kinds.
    setTabOrder(floatEdit1_, button1_);
    setTabOrder(button1_, floatEdit2_);
    setTabOrder(floatEdit2_, floatEdit3_);
    QWidget* previous = floatEdit3_;
    // Each kind button follows the previous one, so Tab runs from "Genauigkeit" through the kinds.
    for (QAbstractButton* kind : kinds_->buttons()) {
        setTabOrder(previous, kind);
        previous = kind;
    }
}

QRadioButton* IntegralDialog::kindButton(IntegralKind kind) const {
    return qobject_cast<QRadioButton*>(kinds_->button(static_cast<int>(kind)));
}

// checkedId() is -1 when no button is checked; qMax turns that into 0, so the result is always a
// valid IntegralKind value.
IntegralKind IntegralDialog::kind() const { return static_cast<IntegralKind>(qMax(kinds_->checkedId(), 0)); }

double IntegralDialog::from() const { return static_cast<double>(floatEdit1_->value()); }

double IntegralDialog::to() const { return static_cast<double>(floatEdit2_->value()); }

double IntegralDialog::tolerance() const { return static_cast<double>(floatEdit3_->value()); }

void IntegralDialog::setPrompter(Prompter* prompter) {
    floatEdit1_->setPrompter(prompter);
    floatEdit2_->setPrompter(prompter);
    floatEdit3_->setPrompter(prompter);
}

void IntegralDialog::Button1Click() {
    // A failed check keeps the dialog open with the field as it is. With the focus on the button
    // or a radio, the cast yields null and no field is checked.
    if (auto* field = qobject_cast<TFloatEdit*>(focusWidget()))
        if (!field->validateInput()) return;
    const long double from = floatEdit1_->value();
    const long double to = floatEdit2_->value();
    // With "von" 5 and "bis" -5 the fields become -5 and 5, so from() never exceeds to() after
    // acceptance.
    if (from > to) {
        floatEdit1_->setValue(to);
        floatEdit2_->setValue(from);
    }
    accept();
}

void IntegralDialog::reject() {
    // Only the field holding the focus is restored; the other fields keep what was entered.
    if (auto* field = qobject_cast<TFloatEdit*>(focusWidget())) field->restoreSavedValue();
    QDialog::reject();
}

}  // namespace fg
