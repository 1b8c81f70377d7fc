#include "shell/formuladialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "formula/compiler.h"

namespace fg {

FormulaDialog::FormulaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Formeleingabe"));
    setFixedSize(365, 90);

    label_ = new QLabel(QStringLiteral("f(x)="), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(3, 29, 36, 16);

    edit_ = new QLineEdit(QStringLiteral("x^2"), this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setGeometry(40, 24, 313, 24);
    // One character more than the compiler takes: a longer paste is cut there, and the compiler
    // then names its limit instead of finding a fault where the paste was cut.
    edit_->setMaxLength(static_cast<int>(MaxFormulaLength) + 1);
    label_->setBuddy(edit_);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(64, 56, 177, 25);
    // Enter in the field confirms through the default button, exactly as a click does.
    okButton_->setDefault(true);
    okButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &FormulaDialog::confirm);

    edit_->setFocus();
    edit_->installEventFilter(this);
}

void FormulaDialog::setHistory(const std::vector<std::string>& history) {
    history_.clear();
    for (const std::string& formula : history) history_ << QString::fromStdString(formula);
    historyIndex_ = -1;
}

bool FormulaDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int next = historyIndex_ + (key == Qt::Key_Up ? 1 : -1);
            if (next >= -1 && next < history_.size()) {
                if (historyIndex_ == -1) typed_ = edit_->text();
                historyIndex_ = next;
                edit_->setText(next == -1 ? typed_ : history_[next]);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormulaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The field's own focus handling may select the text when the dialog comes up; the caret
    // is placed once that is over.
    if (caretAfterShow_ >= 0) {
        QTimer::singleShot(0, this, [this] {
            if (caretAfterShow_ < 0) return;
            edit_->deselect();
            edit_->setCursorPosition(caretAfterShow_);
            caretAfterShow_ = -1;
        });
    }
}

void FormulaDialog::confirm() {
    enteredFormula_ = edit_->text();
    accept();
}

std::string FormulaDialog::askFormula(int errorPosition) {
    caretAfterShow_ = -1;
    historyIndex_ = -1;
    if (errorPosition > 0) {
        // The compiler counts bytes of the UTF-8 text; the field counts characters.
        const QByteArray bytes = edit_->text().toUtf8();
        const auto before = std::min<qsizetype>(errorPosition - 1, bytes.size());
        caretAfterShow_ = static_cast<int>(QString::fromUtf8(bytes.left(before)).size());
    }
    edit_->setFocus();
    exec();
    return enteredFormula_.toStdString();
}

}  // namespace fg
