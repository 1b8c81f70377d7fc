// The main window's file commands: the report, the value table, the graph and the worksheet
// saved through the save dialog, the worksheet printed, the graph copied.
#include "shell/mainwindow.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "report/worksheet.h"
#include "shell/commandrunner.h"
#include "shell/plotwidget.h"
#include "shell/session.h"

namespace fg {

// Each save dialog lists its filters and suffixes in the same order, because askSaveName pairs
// them by index; this one has a single text filter.
SaveDialogSettings MainWindow::TextFileDialog(const QString& proposedName) {
    return {QStringLiteral("Dateinamen angeben "), {QStringLiteral("Textdateien (*.txt)")}, {QStringLiteral("txt")},
            proposedName};
}

// Filter i goes with suffix i: the PNG filter with "png", the SVG filter with "svg".
SaveDialogSettings MainWindow::PictureFileDialog(const QString& proposedName) {
    return {QStringLiteral("Bilddatei auswählen"),
            {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("SVG-Grafik (*.svg)")},
            {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("svg")},
            proposedName};
}

SaveDialogSettings MainWindow::WorksheetFileDialog(const QString& proposedName) {
    return {QStringLiteral("Arbeitsblatt speichern"), {QStringLiteral("PDF-Dokument (*.pdf)")}, {QStringLiteral("pdf")},
            proposedName};
}

// The name last used is both proposed and, after a confirmed save, replaced, through the reference
// that saveAs takes.
void MainWindow::ArbeitsblattClick() {
    runCommand(QStringLiteral("Arbeitsblatt als PDF"), [this] {
        saveAs(WorksheetFileDialog(lastWorksheetFile_), lastWorksheetFile_,
               [this](const std::string& name) { session_.saveWorksheet(name); });
    });
}

void MainWindow::DruckenClick() {
    runCommand(QStringLiteral("Drucken"), [this] {
        // The worksheet's page layout is set before the dialog runs, so the dialog starts from it,
        // and the printer is then drawn on with whatever the user chose there.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Funktiograph"));
        printer.setPageLayout(WorksheetPageLayout());
        bool print = false;
        // A set askPrint_ replaces the print dialog entirely.
        if (askPrint_) {
            print = askPrint_(printer);
        } else {
            QPrintDialog dialog(&printer, this);
            dialog.setWindowTitle(QStringLiteral("Arbeitsblatt drucken"));
            print = dialog.exec() == QDialog::Accepted;
        }
        if (!print) return;
        // The busy cursor covers only the painting, never the time the dialog is open.
        const BusyCursor busy;
        session_.paintWorksheet(printer);
    });
}

QString MainWindow::askSaveName(const SaveDialogSettings& settings) {
    if (askSaveName_) return askSaveName_(settings);
    QFileDialog dialog(this, settings.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The chosen file is replaced without a question, as the program always has.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(settings.filters);
    // The filter whose suffix ends the proposed name is chosen, ignoring case; if several match,
    // the last one wins, and with no match it is filter 0. "Graph.PNG" gives filter 1 and the
    // default suffix "png".
    int filter = 0;
    for (int i = 0; i < settings.suffixes.size(); ++i)
        if (settings.proposedName.endsWith(QLatin1Char('.') + settings.suffixes[i], Qt::CaseInsensitive)) filter = i;
    // Both bounds checks keep settings with short or empty lists from indexing past their end.
    if (filter < settings.filters.size()) dialog.selectNameFilter(settings.filters[filter]);
    if (filter < settings.suffixes.size()) dialog.setDefaultSuffix(settings.suffixes[filter]);
    // Picking another filter changes the suffix added to a bare name. Capturing by reference holds
    // because the dialog and the settings outlive exec.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        const auto i = settings.filters.indexOf(chosen);
        if (i >= 0 && i < settings.suffixes.size()) dialog.setDefaultSuffix(settings.suffixes[i]);
    });
    dialog.selectFile(settings.proposedName);
    // An empty result means a cancel to saveAs.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void MainWindow::saveAs(const SaveDialogSettings& dialog, QString& lastName,
                        const std::function<void(const std::string&)>& save) {
    const QString name = askSaveName(dialog);
    if (name.isEmpty()) return;
    // The name is stored before saving, so it is proposed next time even if the save itself
    // throws.
    lastName = name;
    const BusyCursor busy;
    save(name.toStdString());
}

// The report and the value table share lastTextFile_, so each proposes the name last used by
// either.
void MainWindow::speichernClick() {
    runCommand(QStringLiteral("=> Datei"), [this] {
        saveAs(TextFileDialog(lastTextFile_), lastTextFile_,
               [this](const std::string& name) { session_.saveReport(name); });
    });
}

void MainWindow::Wertetabellespeichern1Click() {
    runCommand(QStringLiteral("Wertetabelle speichern"), [this] {
        saveAs(TextFileDialog(lastTextFile_), lastTextFile_,
               [this](const std::string& name) { session_.saveValueTable(name); });
    });
}

void MainWindow::Graphspeichern1Click() {
    runCommand(QStringLiteral("Graph speichern"), [this] {
        // The picture is what the paint box shows, drawn afresh first like every repaint.
        if (session_.graphDrawn()) drawGraph();
        saveAs(PictureFileDialog(lastPictureFile_), lastPictureFile_,
               [this](const std::string& name) { session_.saveGraph(name, paintBox_->size()); });
    });
}

void MainWindow::GraphKopierenClick() {
    runCommand(QStringLiteral("Graph kopieren"), [this] {
        QImage picture;
        {
            const BusyCursor busy;
            picture = session_.graphPicture(paintBox_->size());
        }
        QGuiApplication::clipboard()->setImage(picture);
    });
}

}  // namespace fg
