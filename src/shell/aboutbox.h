#pragma once
// The about box: credits and "Ok", which only hides it. It does not block the main window.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace fg {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* okButton() const { return okButton_; }

private:
    QPlainTextEdit* memo_;
    QPushButton* okButton_;
};

}  // namespace fg
