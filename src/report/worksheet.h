#pragma once
// The worksheet: the whole curve discussion of one function on printed pages, for a student to
// hand in or a teacher to check. The formulas, the discussion (domain, symmetry, behaviour at
// the ends and poles, asymptotes, intercepts) with the monotony and curvature tables beside its
// extrema and inflection points, the graph as vector graphics and the value table, with the
// settings and the date in every page's footer. The same pages go into a PDF file and to a printer.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QByteArray>
#include <QPageLayout>
#include <QSize>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "analysis/grid.h"
#include "analysis/valuetable.h"
#include "settings/settings.h"

class QDate;
class QPagedPaintDevice;
class QPainter;

namespace fg {

struct WorksheetContents {
    // The formula as the user typed it, for the title; a ";" at its end (as the program keeps
    // it in FunctionState::FormulaText) is not shown.
    std::string formulaText;
    std::array<std::string, 4> formulas;  // f, f', f'', f''' as printed (Edit1 .. Edit4)
    std::string symmetry;                 // Label9
    TextGrid zeros;                       // StringGrid3
    // Its sections are the sheet's, in their order; the tables stand beside the extrema and
    // the inflection points.
    Discussion discussion;
    TextGrid monotony;                    // StringGrid2
    TextGrid curvature;                   // StringGrid4
    // StringGrid1, as numbers; its texts are made with `separator` for the samples printed.
    // nullptr or empty: no value table section.
    std::shared_ptr<const ValueTable> valueTable;
    AnalysisSettings analysis;            // the settings these results were computed with
    std::string date;                     // as it is printed, see WorksheetDateText
    char separator = ',';                 // the user's decimal separator, for the settings and the table

    // Draws the graph onto the painter in the logical rectangle 0..size (PaintGraph does), with
    // the painter already scaled to the printed size. Without it the sheet has no graph.
    std::function<void(QPainter& painter, QSize size)> drawGraph;
    // The size the graph is drawn at, in the paint box's pixels: its proportions and the size
    // of its labels relative to the curves are kept on paper.
    QSize graphSize{385, 385};
};

// The contents of the results of "Eingeben" (or of funktiograph-cli): the formula as typed, the
// four printed formulas, the analyses and the discussion made from them (its evaluations are
// quiet), dated today. The value table is shared with the results, not copied. The graph is
// the caller's to add.
WorksheetContents WorksheetOf(EngineContext& engine, const FunctionState& state, const std::string& formulaText,
                              const std::array<std::string, 4>& formulas,
                              const std::shared_ptr<const AnalysisResults>& results,
                              const AnalysisSettings& analysis, char separator);

// A value table of more samples than this is not printed; a line says how to save it instead.
inline constexpr int WorksheetMaxTableSamples = 201;

// "15.12.2025"
std::string WorksheetDateText(const QDate& date);

// A4 portrait with the sheet's margins; SaveWorksheetPdf uses it, a printer may be set to it.
QPageLayout WorksheetPageLayout();

// Lays the worksheet out on the device's pages (its page size and margins) and paints it,
// starting on the device's current page; the graph is drawn once, through drawGraph, which
// may report evaluation errors or end the painting with a floating-point fault. Throws
// std::runtime_error when no painter can be opened on the device.
void PaintWorksheet(QPagedPaintDevice& device, const WorksheetContents& contents);

// The worksheet as the bytes of a PDF file on A4 pages.
QByteArray WorksheetPdf(const WorksheetContents& contents);

// Writes the PDF file: into a temporary file beside it that then replaces the file, so that a
// failed writing leaves an earlier file as it was. Throws FileError naming the file.
void SaveWorksheetPdf(const std::filesystem::path& file, const WorksheetContents& contents);

}  // namespace fg
