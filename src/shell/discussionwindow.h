#pragma once
// The curve discussion in a dialog beside the main window that is never modal: the
// sections as formatted text, kept to the current formula and settings by the main window,
// with "Drucken…" and "Kopieren".
#include <QDialog>

#include <functional>

#include "analysis/discussion.h"

class QPrinter;
class QPushButton;
class QTextBrowser;

namespace fg {

class DiscussionWindow : public QDialog {
    Q_OBJECT
public:
    explicit DiscussionWindow(QWidget* parent = nullptr);

    // Shows the discussion of f(x) = `formula`; an empty discussion says that there is no
    // function yet.
    void setDiscussion(const Discussion& discussion, const QString& formula);

    // The text as it is copied: plain, one line per line of the discussion.
    QString plainText() const { return plain_; }
    QTextBrowser* view() const { return view_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* copyButton() const { return copy_; }

    // The print dialog; true to print. Tests set up the printer themselves.
    using PrintAsker = std::function<bool(QPrinter&)>;
    void setPrintAsker(PrintAsker asker) { askPrint_ = std::move(asker); }

public slots:
    void printClick();
    void copyClick();

private:
    QTextBrowser* view_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;
    QString plain_;
    PrintAsker askPrint_;
};

}  // namespace fg
