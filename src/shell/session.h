#pragma once
// The engine's one caller in the desktop program. Session owns the function under discussion,
// the options fields (the living store of the settings), the analysis settings copied from
// them, the results of the last analyses and the four printed formulas. Its methods are the
// steps the menu commands chain; it knows no widget, so it is tested without a window.
#include <QImage>
#include <QPointF>
#include <QSize>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "analysis/integrals.h"
#include "derive/formulacycle.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "platform/prompter.h"
#include "plot/graph.h"
#include "report/worksheet.h"
#include "settings/optionsfields.h"
#include "settings/settings.h"

class QPagedPaintDevice;

namespace fg {

// A dialog that asks for a formula. `errorPosition` is the 1-based position the compiler named
// in its last message about the text asked for before (0 when there was none), so the dialog
// can put the caret there.
class FormulaAsker {
public:
    virtual ~FormulaAsker() = default;
    virtual std::string askFormula(int errorPosition) = 0;
    // The formulas accepted before, newest first, to step through while typing.
    virtual void setHistory(const std::vector<std::string>& history) { (void)history; }
};

class Session : private FormulaDisplay {
public:
    // The session's engine context follows the main window's rules (formulas may use X only)
    // and sends its boxes to `prompter`. `separator` is the decimal separator of the windows.
    Session(Prompter& prompter, std::filesystem::path settingsFile, char separator);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads fgraph.ini into the options fields and copies XFrom, XTo, StepWidth and Epsilon;
    // reads the formula history from it too. Returns the messages about values that were
    // replaced by their defaults.
    std::vector<std::string> loadSettings();

    OptionsFields& fields() { return fields_; }
    const AnalysisSettings& analysisSettings() const { return analysis_; }
    // What the drawing reads from the options fields, at every drawing.
    PlotSettings plotSettings() const;
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

    // The formula cycle of "Eingeben" through `asker`. The results of the old formula are
    // dropped: they would describe another function. The accepted text goes first in the
    // formula history. The analyses are the caller's next step.
    void enterFormula(FormulaAsker& asker);
    // The five analyses of the current formula with the current analysis settings.
    void analyse();
    // Runs the steps of one command; when the user cancels it (Cancelled), the formula, the
    // printed formulas, the results and the graph's state are put back as they were before it
    // began, and Cancelled goes on to the command's wrapper. Nothing half done stays.
    void undoIfCancelled(const std::function<void()>& work);
    // "OK" of the options dialog: saves fgraph.ini and copies the analysis settings.
    void applyOptions();

    // The graph at `size` (device-independent pixels) for a screen of `devicePixelRatio`;
    // switches GraphDrawn on once it is complete. Throws like the drawing does. `quietly`:
    // for a redraw the window's size or screen asks for, not the user, so no question box
    // opens and the commands' ShowErrors and ValidResult stay as they are.
    QImage renderGraph(QSize size, qreal devicePixelRatio = 1.0, bool quietly = false);
    bool graphDrawn() const { return graphDrawn_; }

    IntegralResult integrate(IntegralKind kind, double from, double to, double tolerance);

    // The three files, written as funktiograph-cli writes them.
    void saveReport(const std::filesystem::path& file) const;
    void saveValueTable(const std::filesystem::path& file);
    // The picture of the paint box at `size`: the graph drawn afresh once one has been drawn,
    // the empty white area before. A name ending in ".svg" gets the drawing as vectors.
    QImage graphPicture(QSize size);
    void saveGraph(const std::filesystem::path& file, QSize size);

    // The curve discussion of the current results (quiet evaluations only); empty without a
    // formula or while the formula is being rebuilt.
    Discussion discussion();

    // The whole curve discussion on A4 pages: into a PDF file, or onto a printer's pages.
    void saveWorksheet(const std::filesystem::path& file);
    void paintWorksheet(QPagedPaintDevice& device);

    // The point of the plane under a pixel of the paint box (device-independent pixels from
    // its top left corner), in the window of the last drawing; none before the first one.
    std::optional<QPointF> planePoint(QPointF pixel, QSize paintBoxSize) const;
    // f(x) for the readout under the mouse: evaluated without any box and without touching
    // what the commands use (the session's ShowErrors and ValidResult): a quiet context of its
    // own evaluates it. None where f is undefined or while
    // the formula is being rebuilt.
    std::optional<double> quietValue(double x);

    // Edit1 .. Edit4 and the window caption as the formula cycle printed them.
    const std::string& formula(int k) const { return formulas_[static_cast<std::size_t>(k)]; }
    const std::string& caption() const { return caption_; }
    // The results the views show; replaced as a whole by every analysis, so a view may keep
    // the old ones alive while it is still painting them.
    std::shared_ptr<const AnalysisResults> results() const { return results_; }
    // The decimal separator the results' numbers are written with.
    char separator() const { return separator_; }
    bool hasFormula() const { return !function_.FCode[0].isNil(); }
    // True while the formula cycle rebuilds the code lists: nothing may evaluate them then.
    bool rebuildingFormula() const { return rebuilding_; }

    // Called whenever the caption or a formula field changes (the window shows them at once).
    std::function<void()> onFormulasChanged;

    const FunctionState& function() const { return function_; }
    // What every command evaluates with: ShowErrors (the menu's check mark), ValidResult, the boxes.
    EngineContext& engine() { return engine_; }
    const EngineContext& engine() const { return engine_; }
    const std::vector<std::string>& formulaHistory() const { return history_; }

private:
    void setCaption(const std::string& caption) override;
    void setFormulaField(int field, const std::string& text) override;
    PlotAppearance appearance() const;
    WorksheetContents worksheet();

    Prompter& prompter_;
    EngineContext engine_;
    std::filesystem::path settingsFile_;
    char separator_;
    FunctionState function_;
    OptionsFields fields_;
    AnalysisSettings analysis_;
    std::shared_ptr<const AnalysisResults> results_;
    std::array<std::string, 4> formulas_;
    std::vector<std::string> history_;
    std::string caption_ = "Funktiograph von: f(x)=";
    bool graphDrawn_ = false;
    std::optional<PlotWindow> lastWindow_;  // the window of the last drawing on screen
    bool rebuilding_ = false;
};

}  // namespace fg
