/*
 * Builds the about box as a fixed-size, non-modal dialog that holds a read-only text describing
 * the program and its licence, plus an Ok button. The button hides the dialog instead of
 * destroying it, so the same object can be shown again with its text unchanged.
 */
#include "shell/aboutbox.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace fg {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutform"));
    setWindowTitle(QStringLiteral("Aboutform"));
    // Non-modal, so the main window stays usable while the about box is open.
    setModal(false);
    // The children below are placed at absolute pixel positions that fit this size: the memo ends
    // at 473 by 265, and the button ends at 345 by 313.
    setFixedSize(481, 321);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setGeometry(8, 8, 465, 257);
    memo_->setReadOnly(true);
    memo_->setAccessibleName(QStringLiteral("Über Funktiograph"));
    memo_->setPlainText(QStringLiteral(
        "Funktiograph\n"
        "\n"
        "Kurvendiskussion einer reellen Funktion y = f(x):\n"
        "f, f', f'' und f''' symbolisch abgeleitet, Wertetabelle, Nullstellen,\n"
        "Monotonie mit Extrema, Krümmung mit Wendepunkten, Symmetrie,\n"
        "der Graph mit den Ableitungen und vier Arten bestimmter Integrale.\n"
        "\n"
        "Formeln werden mit X geschrieben, zum Beispiel x^3-3*x oder sin(x)/x.\n"
        "\n"
        "Ohne Fenster rechnet funktiograph-cli dasselbe.\n"
        "\n"
        "Freie Software unter der GNU General Public License, Version 3 oder\n"
        "(nach Ihrer Wahl) jeder späteren Version; ohne jede Gewährleistung.\n"
        "Der Lizenztext liegt in /usr/share/common-licenses/GPL-3."));

    okButton_ = new QPushButton(QStringLiteral("Ok"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(104, 272, 241, 41);
    // Hiding keeps the dialog and its text alive for the next time it is shown.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::hide);
}

}  // namespace fg
