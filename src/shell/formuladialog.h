#pragma once
// The formula dialog: one field for the formula and "OK". It does nothing with the text; the
// formula cycle shows it until a text compiles.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "shell/session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace fg {

class FormulaDialog : public QDialog, public FormulaAsker {
    Q_OBJECT
public:
    explicit FormulaDialog(QWidget* parent = nullptr);

    // The field's text as it was at the last "OK" (or Enter); empty before the first one.
    const QString& enteredFormula() const { return enteredFormula_; }

    // Shows the dialog modally and returns the text confirmed last. After a refused formula
    // the caret stands where the compiler's message pointed (1-based; 0 leaves it alone).
    std::string askFormula(int errorPosition) override;
    // Up steps to older accepted formulas, Down back to newer ones and at last to the text
    // that was typed before.
    void setHistory(const std::vector<std::string>& history) override;

    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return okButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* okButton_;
    QString enteredFormula_;
    int caretAfterShow_ = -1;  // where the caret goes once the dialog shows
    QStringList history_;
    int historyIndex_ = -1;  // -1: the typed text, not a formula of the history
    QString typed_;          // the text typed before stepping into the history
};

}  // namespace fg
