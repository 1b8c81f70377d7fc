/*
 * Shows a curve discussion as HTML in a non-modal dialog, with buttons to print, copy and close.
 * setDiscussion builds the HTML for the view and a plain-text copy at the same time. Whether that
 * plain copy is empty decides whether printing and copying are enabled. printClick asks for a
 * printer either through the askPrint_ hook, when one is set, or through a QPrintDialog, and then
 * prints the view's document. copyClick puts the plain copy on the clipboard.
 */
#include "shell/discussionwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace fg {

DiscussionWindow::DiscussionWindow(QWidget* parent) : QDialog(parent) {
    // Shown with show(), never exec(): the main window stays usable beside it.
    setModal(false);
    setObjectName(QStringLiteral("Kurvendiskussion"));
    setWindowTitle(QStringLiteral("Kurvendiskussion"));
    setAccessibleName(QStringLiteral("Kurvendiskussion"));
    resize(560, 640);

    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("DiskussionText"));
    view_->setAccessibleName(QStringLiteral("Text der Kurvendiskussion"));
    // Clicking an anchor in the text does not load another document into the view.
    view_->setOpenLinks(false);

    print_ = new QPushButton(QStringLiteral("&Drucken…"), this);
    print_->setObjectName(QStringLiteral("DiskussionDrucken"));
    print_->setAccessibleName(QStringLiteral("Drucken…"));
    copy_ = new QPushButton(QStringLiteral("&Kopieren"), this);
    copy_->setObjectName(QStringLiteral("DiskussionKopieren"));
    copy_->setAccessibleName(QStringLiteral("Kopieren"));
    QPushButton* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setAccessibleName(QStringLiteral("Schließen"));
    // Enter in the text must not print.
    for (QPushButton* b : {print_, copy_, close}) b->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, &DiscussionWindow::printClick);
    connect(copy_, &QPushButton::clicked, this, &DiscussionWindow::copyClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
}

// Every text is HTML-escaped, so a formula such as x<1 shows as typed instead of opening a tag.
// Each section's lines are joined with <br>, with no break before the first line.
void DiscussionWindow::setDiscussion(const Discussion& discussion, const QString& formula) {
    QString html = QStringLiteral("<h2>Kurvendiskussion</h2>");
    // With no sections the view shows a placeholder, and the cleared plain copy disables Print and
    // Copy.
    if (discussion.sections.empty()) {
        html += QStringLiteral("<p>Noch keine Funktion eingegeben.</p>");
        plain_.clear();
    } else {
        html += "<p><b>f(x) = " + formula.toHtmlEscaped() + "</b></p>";
        for (const DiscussionSection& s : discussion.sections) {
            html += "<h3>" + QString::fromStdString(s.heading).toHtmlEscaped() + "</h3><p>";
            for (std::size_t i = 0; i < s.lines.size(); ++i)
                html += (i ? "<br>" : "") + QString::fromStdString(s.lines[i]).toHtmlEscaped();
            if (!s.note.empty()) html += "<br><i>" + QString::fromStdString(s.note).toHtmlEscaped() + "</i>";
            html += "</p>";
        }
        // The plain copy starts with the formula line and a blank line, followed by DiscussionText
        // of the same discussion.
        plain_ = "f(x) = " + formula + "\n\n" + QString::fromStdString(DiscussionText(discussion));
    }
    // Keep the reader's place when the same discussion comes again after a redraw.
    const int scrolled = view_->verticalScrollBar()->value();
    view_->setHtml(html);
    view_->verticalScrollBar()->setValue(scrolled);
    copy_->setEnabled(!plain_.isEmpty());
    print_->setEnabled(!plain_.isEmpty());
}

void DiscussionWindow::printClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kurvendiskussion"));
    bool print = false;
    if (askPrint_) {
        // When set, the hook receives the printer instead of a dialog and returns whether to
        // print.
        print = askPrint_(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Kurvendiskussion drucken"));
        print = dialog.exec() == QDialog::Accepted;
    }
    // This prints the formatted document as shown, not the plain copy.
    if (print) view_->document()->print(&printer);
}

void DiscussionWindow::copyClick() {
    // Guarded as well, even though the button is disabled whenever the plain copy is empty.
    if (!plain_.isEmpty()) QApplication::clipboard()->setText(plain_);
}

}  // namespace fg
