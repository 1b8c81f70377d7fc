#pragma once
// The engine behind the browser page: one formula, its settings and the results of its last
// "Eingeben", as the desktop's session holds them. Every call returns its results as one JSON
// text; what the desktop would show in a box comes back in it as data.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "analysis/analyses.h"
#include "drawing/drawinglist.h"
#include "drawing/plotgeometry.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/optionsfields.h"
#include "settings/settings.h"

namespace fg {

class WebPrompter;

class WebEngine {
public:
    WebEngine();
    ~WebEngine();
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    // The settings file's text (as the browser keeps it; empty for none) loaded as
    // funktiograph-cli loads fgraph.ini: {"messages":[...], "options":{...}}.
    std::string loadSettings(const std::string& iniText);

    // The options dialog: a working copy of the fields, begun from the settings in force,
    // changed as the dialog's controls change it, and taken over by optionsAccept.
    // Each returns the dialog's state (texts, checks, what is shown, the problems per field).
    std::string optionsBegin();
    std::string optionsEnter(int field, const std::string& text);
    std::string optionsLeave(int field);
    std::string optionsCheck(int box, bool on);
    // {"ok":true,"ini":"<the settings file's text>"} or {"ok":false,"field":n,"error":"..."}
    std::string optionsAccept();

    // "Eingeben" and the five analyses: the formulas or the compiler's message and position,
    // the symmetry verdict, the three grids, the value table's size and the notices.
    std::string enterFormula(const std::string& formula);
    // Columns first .. first + count - 1 of the value table's grid (column 0: the labels).
    std::string valueColumns(int first, int count) const;
    // The integral dialog's "Berechnen"; bounds in any order.
    std::string integral(int kind, double from, double to, double tolerance);
    // The report and the value table file, the bytes funktiograph-cli writes (Windows-1252,
    // CR LF); kept until the next call, see bytes().
    std::string report();
    std::string valueTableFile();
    // The discussion as text (UTF-8).
    std::string discussion();
    const std::string& bytes() const { return bytes_; }

    // The graph for a paint box of width by height CSS pixels with the plot settings in
    // force, as the desktop's paint box draws it: {"drawing":{...},...}, the list as
    // DrawingJson writes it. Before a formula is entered, or after a fault, the box is white.
    // `quietly` (a redraw for a new size) asks nothing, as the desktop's redraws.
    std::string graph(int width, int height, bool quietly);
    // The last graph as an SVG document: {"svg":"..."}.
    std::string graphSvg() const;
    // The status bar's readout for a point of the paint box (CSS pixels from its top-left
    // corner): {"text":"x = 1,5   y = -2   f(x) = 2,25"}, empty before the first graph.
    std::string readout(double x, double y);

private:
    std::string optionsState() const;
    // Runs a command: faults become its error, the error questions one notice.
    template <class Work>
    std::string command(const char* name, Work work);

    std::unique_ptr<WebPrompter> prompter_;
    EngineContext engine_;
    FunctionState state_;
    OptionsFields fields_;
    OptionsFields dialog_;
    AnalysisSettings settings_;
    bool entered_ = false;
    std::array<std::string, 4> formulas_;
    std::shared_ptr<const AnalysisResults> results_;
    std::string bytes_;
    DrawingList drawing_;
    std::optional<PlotWindow> window_;
};

}  // namespace fg
