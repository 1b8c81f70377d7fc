#pragma once
// The main window: the four formula fields, the symmetry verdict, the four result grids, the
// paint box and the menu. It owns widgets and actions only; every command is one call into
// the command wrapper, and when the command has finished the views pull Session's results.
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>

class QAction;
class QPrinter;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace fg {

class AboutBox;
class CommandRunner;
class DiscussionWindow;
class FormulaDialog;
class GridView;
class IntegralDialog;
class OptionsDialog;
class PlotWidget;
class Prompter;
class Session;

// What a file-save dialog shows: title, filters (the first one chosen at first), the
// extension added to a bare name, and the name proposed.
struct SaveDialogSettings {
    QString title;
    QStringList filters;
    QStringList suffixes;  // per filter
    QString proposedName;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The designed size of the client area below the menu; the window may grow, not shrink.
    static constexpr int DesignedWidth = 785;
    static constexpr int DesignedHeight = 529;

    // Creates the main window and, hidden, the options dialog, the formula dialog, the about
    // box and the integral dialog, in this order.
    MainWindow(Session& session, CommandRunner& runner, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads the settings, shows the window centred on the screen, shows what loading replaced,
    // and lets "Eingeben" run as soon as the event loop turns.
    void startUp();

    // The file-save dialog; tests answer it themselves. Returns "" for a cancel.
    using SaveNameAsker = std::function<QString(const SaveDialogSettings&)>;
    void setSaveNameAsker(SaveNameAsker asker) { askSaveName_ = std::move(asker); }
    static SaveDialogSettings TextFileDialog(const QString& proposedName);
    static SaveDialogSettings PictureFileDialog(const QString& proposedName);
    static SaveDialogSettings WorksheetFileDialog(const QString& proposedName);
    // The print dialog for the printer; true to print. Tests set up the printer themselves.
    using PrintAsker = std::function<bool(QPrinter&)>;
    void setPrintAsker(PrintAsker asker) { askPrint_ = std::move(asker); }

    // What the status bar says about the point under the mouse ("" when nothing).
    QString readout() const;

    QLineEdit* formulaField(int k) const { return formulaFields_[static_cast<std::size_t>(k)]; }
    QLabel* symmetryLabel() const { return label9_; }
    // 1..4: StringGrid1 (value table) .. StringGrid4 (curvature)
    GridView* grid(int number) const { return grids_[static_cast<std::size_t>(number - 1)]; }
    PlotWidget* paintBox() const { return paintBox_; }
    QFrame* bevel() const { return bevel_; }
    QAction* errorsAction() const { return fehlerZeigen_; }
    FormulaDialog* formulaDialog() const { return formulaDialog_; }
    OptionsDialog* optionsDialog() const { return optionsDialog_; }
    IntegralDialog* integralDialog() const { return integralDialog_; }
    AboutBox* aboutBox() const { return aboutBox_; }
    // The window of "Kurvendiskussion"; nullptr until the command first opens it.
    DiscussionWindow* discussionWindow() const { return discussionWindow_; }

public slots:
    void eingeben1Click();
    void Integrale1Click();
    void Optionen1Click();
    void zeichnen1Click();
    void KurvendiskussionClick();
    void Fehlerzeigen1Click(bool checked);
    void About1Click();
    void Exit1Click();
    void speichernClick();
    void Wertetabellespeichern1Click();
    void Graphspeichern1Click();
    void GraphKopierenClick();
    void ArbeitsblattClick();
    void DruckenClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenu();
    void placeGrowingControls();
    void showFormulas();
    void showResults();
    void showDiscussion();
    // Renders the graph for the paint box's size from command context. A drawing that fails
    // leaves the paint box empty, never half drawn. `quietly`: see Session::renderGraph.
    void drawGraph(bool quietly = false);
    void requestRedraw();
    // A menu command through the command wrapper, with the progress dialog for long work;
    // a cancelled command leaves everything as it was before it.
    bool runCommand(const QString& name, const std::function<void()>& work);
    void commandFinished();
    QString askSaveName(const SaveDialogSettings& settings);
    // Asks for a file name (proposing `lastName`) and saves under it with the busy cursor;
    // a cancelled dialog saves nothing. The name is kept for the next time.
    void saveAs(const SaveDialogSettings& dialog, QString& lastName,
                const std::function<void(const std::string&)>& save);
    void showReadout(QPointF position);

    Session& session_;
    CommandRunner& runner_;
    Prompter& prompter_;

    QScrollArea* scrollBox_ = nullptr;
    std::array<QLabel*, 4> formulaLabels_{};
    std::array<QLineEdit*, 4> formulaFields_{};
    QLabel* label9_ = nullptr;
    std::array<GridView*, 4> grids_{};
    QFrame* bevel_ = nullptr;
    PlotWidget* paintBox_ = nullptr;
    QAction* fehlerZeigen_ = nullptr;

    OptionsDialog* optionsDialog_ = nullptr;
    FormulaDialog* formulaDialog_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    IntegralDialog* integralDialog_ = nullptr;
    DiscussionWindow* discussionWindow_ = nullptr;

    SaveNameAsker askSaveName_;
    PrintAsker askPrint_;
    QLabel* readout_ = nullptr;
    QLabel* cutNotes_ = nullptr;  // which tables were cut, and where
    QString lastWorksheetFile_ = QStringLiteral("Arbeitsblatt.pdf");
    QString lastTextFile_ = QStringLiteral("fgraph.txt");
    QString lastPictureFile_ = QStringLiteral("Graph.bmp");
    bool redrawPending_ = false;
};

}  // namespace fg
