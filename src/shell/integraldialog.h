#pragma once
// The integral dialog: the bounds "von" and "bis", the precision, the kind of integral and
// "Berechnen". It computes nothing; the main window integrates when it was closed with
// "Berechnen" (Accepted) and reads the fields through kind(), from(), to() and tolerance().
// Created once, it keeps what was entered between showings.
#include <QDialog>

#include "analysis/integrals.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fg {

class Prompter;
class TFloatEdit;

class IntegralDialog : public QDialog {
    Q_OBJECT
public:
    explicit IntegralDialog(QWidget* parent = nullptr);

    // The selected kind: "Fläche", "Rotationsvolumen", "Mantelfläche" or "Bogenlänge".
    IntegralKind kind() const;
    // The fields' values (read as the field reads them: clamped to its limits, unreadable text
    // as its minimum), converted to double.
    double from() const;
    double to() const;
    double tolerance() const;

    // The fields' messages go through `prompter`; nullptr means real Qt message boxes.
    void setPrompter(Prompter* prompter);

    TFloatEdit* floatEdit1() const { return floatEdit1_; }
    TFloatEdit* floatEdit2() const { return floatEdit2_; }
    TFloatEdit* floatEdit3() const { return floatEdit3_; }
    QGroupBox* artGroup() const { return artGroup_; }
    QRadioButton* kindButton(IntegralKind kind) const;
    QPushButton* button1() const { return button1_; }

    // Closing without "Berechnen" (Escape, the close button) changes nothing: the field being
    // edited gets back the value it had when the focus arrived, so the next showing never
    // starts with half-typed or invalid text.
    void reject() override;

private:
    void Button1Click();
    void buildFields();
    void buildKinds();
    void layOut();

    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    TFloatEdit* floatEdit1_;
    TFloatEdit* floatEdit2_;
    TFloatEdit* floatEdit3_;
    QGroupBox* artGroup_;
    QButtonGroup* kinds_;
    QPushButton* button1_;
};

}  // namespace fg
