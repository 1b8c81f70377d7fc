#include "shell/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include "platform/fpfault.h"
#include "platform/prompter.h"
#include "shell/aboutbox.h"
#include "shell/commandrunner.h"
#include "shell/decimalseparator.h"
#include "shell/discussionwindow.h"
#include "shell/formuladialog.h"
#include "shell/gridview.h"
#include "shell/integraldialog.h"
#include "shell/optionsdialog.h"
#include "shell/plotwidget.h"
#include "shell/programicon.h"
#include "shell/progresswatch.h"
#include "shell/session.h"

namespace fg {

namespace {

constexpr const char* kSymmetryPlaceholder = "Symmetrieprüfung...";

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Clears the paint box unless the drawing it guards completed.
class ClearUnlessDrawn {
public:
    explicit ClearUnlessDrawn(PlotWidget& box) : box_(box) {}
    ~ClearUnlessDrawn() {
        if (!done_) box_.clear();
    }
    void done() { done_ = true; }
    ClearUnlessDrawn(const ClearUnlessDrawn&) = delete;
    ClearUnlessDrawn& operator=(const ClearUnlessDrawn&) = delete;

private:
    PlotWidget& box_;
    bool done_ = false;
};

}  // namespace

MainWindow::MainWindow(Session& session, CommandRunner& runner, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), session_(session), runner_(runner), prompter_(prompter) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromStdString(session_.caption()));
    setWindowIcon(ProgramIcon());
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(DesignedWidth, DesignedHeight);
    setCentralWidget(client);
    client->installEventFilter(this);
    buildControls(client);
    buildMenu();
    // The menu items' hints show in the status bar, and the point under the mouse.
    readout_ = new QLabel(statusBar());
    readout_->setObjectName(QStringLiteral("Ablesung"));
    statusBar()->addWidget(readout_, 1);
    cutNotes_ = new QLabel(statusBar());
    cutNotes_->setObjectName(QStringLiteral("Listenhinweis"));
    cutNotes_->hide();
    statusBar()->addPermanentWidget(cutNotes_);

    // The dialogs are made once and keep their contents between showings.
    optionsDialog_ = new OptionsDialog(session_.fields(), prompter_, this);
    formulaDialog_ = new FormulaDialog(this);
    aboutBox_ = new AboutBox(this);
    integralDialog_ = new IntegralDialog(this);
    integralDialog_->setPrompter(&prompter_);

    session_.onFormulasChanged = [this] { showFormulas(); };
    session_.engine().setShowErrorsHook([this](bool on) {
        const QSignalBlocker block(fehlerZeigen_);
        fehlerZeigen_->setChecked(on);
    });
    connect(&runner_, &CommandRunner::finished, this, &MainWindow::commandFinished);
    connect(paintBox_, &PlotWidget::resized, this, &MainWindow::requestRedraw);
    connect(paintBox_, &PlotWidget::pointerMoved, this, &MainWindow::showReadout);
    connect(paintBox_, &PlotWidget::pointerLeft, readout_, &QLabel::clear);

    resize(DesignedWidth, DesignedHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

MainWindow::~MainWindow() {
    session_.engine().setShowErrorsHook(nullptr);
    session_.onFormulasChanged = nullptr;
}

void MainWindow::buildControls(QWidget* client) {
    scrollBox_ = new QScrollArea(client);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setGeometry(8, 8, 353, 113);
    auto* lines = new QWidget;
    lines->setFixedSize(353, 104);
    static const char* const labelTexts[4] = {"f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="};
    static const int labelTops[4] = {8, 32, 56, 80};
    static const int editTops[4] = {8, 32, 56, 78};
    for (int k = 0; k < 4; ++k) {
        auto* label = AddLabel(lines, ("Label" + std::to_string(k + 1)).c_str(), QString::fromLatin1(labelTexts[k]), 8,
                               labelTops[k]);
        auto* edit = new QLineEdit(lines);
        edit->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        edit->setGeometry(48, editTops[k], 297, 24);
        edit->setReadOnly(true);
        label->setBuddy(edit);  // the field's accessible name is its label
        formulaLabels_[static_cast<std::size_t>(k)] = label;
        formulaFields_[static_cast<std::size_t>(k)] = edit;
    }
    scrollBox_->setWidget(lines);

    const GridShape shapes[4] = {GridShape::StringGrid1(), GridShape::StringGrid2(), GridShape::StringGrid3(),
                                 GridShape::StringGrid4()};
    static const char* const gridNames[4] = {"Wertetabelle", "Monotonie", "Nullstellen", "Krümmungsverhalten"};
    // The monotony and curvature grids are one row of 20 pixels taller than they were laid out
    // for their three rows, for f at the points: into the free room below each, so that no
    // other control moves.
    static const QRect gridRects[4] = {{376, 4, 401, 107}, {16, 272, 353, 106}, {16, 184, 353, 41}, {16, 424, 353, 104}};
    // The grids' columns are narrow (40 pixels in the value table): their text is narrowed
    // until the longest label, "f'''(x)=", fits a column.
    QFont gridFont = font();
    const auto labelFits = [&] {
        // The cell keeps a margin on both sides of its text.
        return QFontMetrics(gridFont).horizontalAdvance(QStringLiteral("f'''(x)=")) <= shapes[0].columnWidth - 12;
    };
    for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        gridFont.setStretch(stretch);
        if (labelFits()) break;
    }
    for (int n = 0; n < 4; ++n) {
        auto* grid = new GridView(shapes[n], client);
        grid->setFont(gridFont);
        grid->setObjectName(QStringLiteral("StringGrid%1").arg(n + 1));
        grid->setAccessibleName(QString::fromUtf8(gridNames[n]));
        grid->setGeometry(gridRects[n]);
        grids_[static_cast<std::size_t>(n)] = grid;
    }

    // The verdict label keeps its text as what a screen reader reads: no name of its own.
    label9_ = AddLabel(client, "Label9", QString::fromUtf8(kSymmetryPlaceholder), 8, 136);
    label9_->setFixedWidth(360);
    AddLabel(client, "Label11", QStringLiteral("Nullstellen :"), 8, 160);
    AddLabel(client, "Label10", QStringLiteral("Monotonie"), 8, 248);
    AddLabel(client, "Label12", QStringLiteral("Krümmungsverhalten"), 8, 384);

    bevel_ = new QFrame(client);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setFrameShadow(QFrame::Sunken);
    paintBox_ = new PlotWidget(client);
    placeGrowingControls();
}

void MainWindow::buildMenu() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("=> &Datei"), this, &MainWindow::speichernClick)
        ->setObjectName(QStringLiteral("speichern"));
    datei->addAction(QStringLiteral("&Wertetabelle speichern"), this, &MainWindow::Wertetabellespeichern1Click)
        ->setObjectName(QStringLiteral("Wertetabellespeichern1"));
    datei->addAction(QStringLiteral("&Graph speichern"), this, &MainWindow::Graphspeichern1Click)
        ->setObjectName(QStringLiteral("Graphspeichern1"));
    datei->addAction(QStringLiteral("&Arbeitsblatt als PDF..."), this, &MainWindow::ArbeitsblattClick)
        ->setObjectName(QStringLiteral("Arbeitsblatt"));
    QAction* print = datei->addAction(QStringLiteral("Dr&ucken..."), this, &MainWindow::DruckenClick);
    print->setObjectName(QStringLiteral("Drucken"));
    print->setShortcut(QKeySequence::Print);
    QAction* copyGraph = datei->addAction(QStringLiteral("Graph &kopieren"), this, &MainWindow::GraphKopierenClick);
    copyGraph->setObjectName(QStringLiteral("GraphKopieren"));
    copyGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    datei->addSeparator();
    datei->addAction(QStringLiteral("E&xit"), this, &MainWindow::Exit1Click)->setObjectName(QStringLiteral("Exit1"));

    QMenu* formel = menuBar()->addMenu(QStringLiteral("&Formel"));
    formel->addAction(QStringLiteral("&Eingeben"), this, &MainWindow::eingeben1Click)
        ->setObjectName(QStringLiteral("eingeben1"));
    formel->addAction(QStringLiteral("&Integrale"), this, &MainWindow::Integrale1Click)
        ->setObjectName(QStringLiteral("Integrale1"));
    formel->addAction(QStringLiteral("&Optionen"), this, &MainWindow::Optionen1Click)
        ->setObjectName(QStringLiteral("Optionen1"));
    formel->addAction(QStringLiteral("&Zeichnen"), this, &MainWindow::zeichnen1Click)
        ->setObjectName(QStringLiteral("zeichnen1"));
    formel->addAction(QStringLiteral("&Kurvendiskussion"), this, &MainWindow::KurvendiskussionClick)
        ->setObjectName(QStringLiteral("Kurvendiskussion1"));
    fehlerZeigen_ = formel->addAction(QStringLiteral("&Fehler zeigen"));
    fehlerZeigen_->setObjectName(QStringLiteral("Fehlerzeigen1"));
    fehlerZeigen_->setCheckable(true);
    fehlerZeigen_->setChecked(session_.engine().ShowErrors);
    fehlerZeigen_->setStatusTip(QStringLiteral("bei Definitionslücken"));
    fehlerZeigen_->setToolTip(QStringLiteral("bei Definitionslücken"));
    connect(fehlerZeigen_, &QAction::triggered, this, &MainWindow::Fehlerzeigen1Click);
    formel->setToolTipsVisible(true);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(QStringLiteral("&About"), this, &MainWindow::About1Click)->setObjectName(QStringLiteral("About1"));
}

void MainWindow::placeGrowingControls() {
    // At the designed size every control stands where it was laid out; a larger window gives
    // its extra room to the graph (and the value table's width).
    const QWidget* client = centralWidget();
    const int dw = client ? std::max(0, client->width() - DesignedWidth) : 0;
    const int dh = client ? std::max(0, client->height() - DesignedHeight) : 0;
    bevel_->setGeometry(376, 120, 401 + dw, 401 + dh);
    paintBox_->setGeometry(384, 128, 385 + dw, 385 + dh);
    if (GridView* table = grids_[0]) table->setGeometry(376, 4, 401 + dw, 107);
}

void MainWindow::startUp() {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // What loading replaced is said over the window it belongs to.
    runner_.run(QStringLiteral("Start"), [this] {
        const std::vector<std::string> replaced = session_.loadSettings();
        optionsDialog_->refreshFromFields();
        for (const std::string& message : replaced) prompter_.showError(message);
    });
    optionsDialog_->refreshFromFields();
    QTimer::singleShot(0, this, &MainWindow::eingeben1Click);
}

void MainWindow::showFormulas() {
    setWindowTitle(QString::fromStdString(session_.caption()));
    for (int k = 0; k < 4; ++k) {
        QLineEdit* field = formulaFields_[static_cast<std::size_t>(k)];
        field->setText(QString::fromStdString(session_.formula(k)));
        field->setCursorPosition(0);
        field->setToolTip(field->text());
    }
}

void MainWindow::showResults() {
    const auto results = session_.results();
    label9_->setText(results->symmetry.empty() ? QString::fromUtf8(kSymmetryPlaceholder)
                                               : QString::fromStdString(results->symmetry));
    // The grids share the results' lifetime: a view still painting the old grid keeps it.
    auto share = [&results](const TextGrid& grid) -> std::shared_ptr<const TextGrid> {
        if (grid.columnCount() == 0) return nullptr;
        return std::shared_ptr<const TextGrid>(results, &grid);
    };
    std::shared_ptr<const ValueTable> table;
    if (!results->valueTable.empty()) table = std::shared_ptr<const ValueTable>(results, &results->valueTable);
    grids_[0]->setValueTable(std::move(table), session_.separator());
    grids_[1]->setGrid(share(results->monotony));
    grids_[2]->setGrid(share(results->zeros));
    grids_[3]->setGrid(share(results->curvature));
    // A table cut after its last listed point says so on the grid (tooltip, and for a screen
    // reader its description) and in the status bar, where it stays in sight.
    QStringList notes;
    const std::pair<GridView*, const TextGrid*> cut[] = {
        {grids_[2], &results->zeros}, {grids_[1], &results->monotony}, {grids_[3], &results->curvature}};
    for (const auto& [grid, table] : cut) {
        const QString note = QString::fromStdString(table->note);
        grid->setToolTip(note);
        grid->setAccessibleDescription(note);
        if (!note.isEmpty()) notes << grid->accessibleName() + ": " + note;
    }
    cutNotes_->setText(notes.join(QStringLiteral("\n")));
    cutNotes_->setVisible(!notes.isEmpty());
    // An open discussion follows the formula and the settings.
    if (discussionWindow_ && discussionWindow_->isVisible()) showDiscussion();
}

void MainWindow::showDiscussion() {
    // Through the command wrapper like every other piece of work: no exception (out of memory)
    // may reach the event loop.
    runner_.run(QStringLiteral("Kurvendiskussion"), [this] {
        discussionWindow_->setDiscussion(session_.discussion(), QString::fromStdString(session_.formula(0)));
    });
}

void MainWindow::KurvendiskussionClick() {
    if (!discussionWindow_) discussionWindow_ = new DiscussionWindow(this);
    showDiscussion();
    discussionWindow_->show();
    discussionWindow_->raise();
    discussionWindow_->activateWindow();
}

void MainWindow::drawGraph(bool quietly) {
    ClearUnlessDrawn guard(*paintBox_);
    const BusyCursor busy;
    try {
        paintBox_->setImage(session_.renderGraph(paintBox_->size(), paintBox_->devicePixelRatioF(), quietly));
    } catch (const Cancelled&) {
        guard.done();  // a cancelled command is undone as a whole: the picture before it stays
        throw;
    }
    guard.done();
}

bool MainWindow::runCommand(const QString& name, const std::function<void()>& work) {
    return runner_.run(name, [this, &work] {
        const ProgressWatch watch(session_.engine(), this);
        session_.undoIfCancelled(work);
    });
}

void MainWindow::requestRedraw() {
    if (!session_.graphDrawn() || redrawPending_) return;
    redrawPending_ = true;
    // After the resize has settled, and never inside a running command: its code lists may
    // be in the middle of being rebuilt.
    QTimer::singleShot(0, this, [this] {
        if (runner_.busy()) return;  // commandFinished picks it up
        redrawPending_ = false;
        // Nobody asked for this drawing: like the readout under the mouse it asks nothing,
        // and a fault only leaves the paint box empty. The questions belong to the commands.
        runCommand(QStringLiteral("Zeichnen"), [this] {
            try {
                drawGraph(true);
            } catch (const FloatingPointFault&) {
            }
        });
    });
}

void MainWindow::commandFinished() {
    if (redrawPending_ && !runner_.busy()) {
        redrawPending_ = false;
        QTimer::singleShot(0, this, [this] {
            if (session_.graphDrawn()) requestRedraw();
        });
    }
}

void MainWindow::eingeben1Click() {
    runCommand(QStringLiteral("Eingeben"), [this] {
        session_.enterFormula(*formulaDialog_);
        {
            const BusyCursor busy;
            session_.analyse();
        }
        // Once a graph is on screen it always shows the current formula.
        if (session_.graphDrawn()) drawGraph();
    });
    showResults();
}

void MainWindow::Integrale1Click() {
    runCommand(QStringLiteral("Integrale"), [this] {
        if (integralDialog_->exec() != QDialog::Accepted) return;
        IntegralResult result;
        {
            const BusyCursor busy;
            result = session_.integrate(integralDialog_->kind(), integralDialog_->from(), integralDialog_->to(),
                                        integralDialog_->tolerance());
        }
        if (result.box == IntegralResult::Box::Information)
            prompter_.showInformation("Funktiograph", result.text);
        else
            prompter_.showError(result.text);
    });
}

void MainWindow::Optionen1Click() {
    runCommand(QStringLiteral("Optionen"), [this] {
        if (optionsDialog_->exec() == QDialog::Accepted) session_.applyOptions();
        {
            const BusyCursor busy;
            session_.analyse();
        }
        if (session_.graphDrawn()) drawGraph();
    });
    showResults();
}

void MainWindow::zeichnen1Click() {
    runCommand(QStringLiteral("Zeichnen"), [this] { drawGraph(); });
}

void MainWindow::Fehlerzeigen1Click(bool checked) { session_.engine().ShowErrors = checked; }

void MainWindow::About1Click() {
    aboutBox_->show();
    aboutBox_->raise();
    aboutBox_->activateWindow();
}

void MainWindow::Exit1Click() { QCoreApplication::quit(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // The about box may still be open; closing the main window ends the program all the same.
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) QCoreApplication::quit();
}

void MainWindow::showReadout(QPointF position) {
    QString text;
    // Nothing before the first drawing, and nothing evaluated while a command runs.
    if (session_.graphDrawn() && !runner_.busy()) {
        if (const auto point = session_.planePoint(position, paintBox_->size())) {
            text = QString::fromStdString(ReadoutText({point->x(), point->y()}, session_.quietValue(point->x()),
                                                      ShellDecimalSeparator()));
        }
    }
    readout_->setText(text);
}

QString MainWindow::readout() const { return readout_->text(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) placeGrowingControls();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace fg
