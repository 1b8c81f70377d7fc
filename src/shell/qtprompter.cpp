/*
 * Shows the Prompter's boxes as QMessageBox dialogs with German buttons. Each public method turns
 * the engine's text into Qt line breaks with DisplayText, picks a parent with parentWidget, and
 * runs the box with exec while a NormalCursor swaps any busy override cursor for the arrow. The
 * boxes with only "OK" share RunOkBox; the error question builds its own box so it can tell which
 * button closed it.
 */
#include "shell/qtprompter.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

namespace fg {

namespace {

// A box that comes up during a long computation shows the normal cursor, not the busy one.
class NormalCursor {
public:
    // An arrow is pushed only over an override already in place, and the destructor pops just that
    // one, so the busy cursor comes back when the box closes; with no override, nothing is pushed
    // or popped.
    NormalCursor() : busy_(QApplication::overrideCursor() != nullptr) {
        if (busy_) QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalCursor() {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool busy_;
};

// An empty caption falls back to the program's name.
QString Caption(const std::string& caption) {
    return caption.empty() ? QStringLiteral("Funktiograph") : QString::fromStdString(caption);
}

void RunOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    NormalCursor cursor;
    box.exec();
}

}  // namespace

QString QtPrompter::DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // "\n\r" must go first: the lone-"\r" step on "a\n\rb" would give "a\n\nb", two breaks, where
    // this order gives "a\nb".
    s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QWidget* QtPrompter::parentWidget() const {
    // When no window was given, or the given one has been destroyed (the QPointer is then null),
    // the box stands over the active window, which may be none.
    if (parent_) return parent_.data();
    return QApplication::activeWindow();
}

void QtPrompter::showMessage(const std::string& caption, const std::string& text) {
    RunOkBox(parentWidget(), QMessageBox::NoIcon, Caption(caption), DisplayText(text));
}

bool QtPrompter::askErrorQuestion(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), DisplayText(text), QMessageBox::NoButton,
                    parentWidget());
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    // Enter means "Ja"; Escape or closing the box counts as "Nein", so anything but "Ja" returns
    // false.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    NormalCursor cursor;
    box.exec();
    return box.clickedButton() == yes;
}

void QtPrompter::showInformation(const std::string& caption, const std::string& text) {
    RunOkBox(parentWidget(), QMessageBox::Information, Caption(caption), DisplayText(text));
}

void QtPrompter::showError(const std::string& text) {
    RunOkBox(parentWidget(), QMessageBox::Critical, QStringLiteral("Fehler"), DisplayText(text));
}

}  // namespace fg
