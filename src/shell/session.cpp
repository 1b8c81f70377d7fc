/*
 * Carries out Session's steps by handing its state to the engine's functions. The formula cycle
 * fills function_ and, through the FormulaDisplay overrides, the printed formulas and the caption;
 * each analysis replaces results_ as a whole; each drawing on screen keeps its plot window for
 * mapping mouse pixels. rebuilding_ is raised while the formula cycle runs, so quietValue and
 * discussion evaluate nothing, and undoIfCancelled takes a snapshot of this state so that a
 * cancelled command restores it.
 */
#include "shell/session.h"

#include <QDate>
#include <QPainter>

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "analysis/sampling.h"
#include "formula/compiler.h"
#include "plot/graph.h"
#include "report/graphpicture.h"
#include "report/resultsreport.h"
#include "report/valuetablefile.h"
#include "report/worksheet.h"
#include "platform/atomicfile.h"
#include "platform/fpfault.h"
#include "settings/formulahistory.h"
#include "settings/settingsfile.h"

namespace fg {

namespace {

// The formula cycle's source: the dialog, told where the last refused text went wrong.
class AskerSource : public FormulaSource {
public:
    explicit AskerSource(FormulaAsker& asker) : asker_(asker) {}
    std::string askFormula() override {
        // std::exchange hands the stored position to the dialog and clears it: a refusal at 7
        // gives askFormula(7), and a later question with no new refusal gets 0.
        asked_ = asker_.askFormula(std::exchange(errorPosition_, 0));
        return asked_;
    }
    void formulaRefused(const CompileDiagnostic& diagnostic) override {
        // A position past what an int holds cannot be in a text the dialog shows.
        const bool fits = diagnostic.position > 0 && diagnostic.position <= std::numeric_limits<int>::max();
        errorPosition_ = fits ? static_cast<int>(diagnostic.position) : 0;
    }
    // The last text asked for, which enterFormula adds to the history after the cycle.
    const std::string& asked() const { return asked_; }

private:
    FormulaAsker& asker_;
    std::string asked_;
    int errorPosition_ = 0;  // for the next question
};

// Sets a flag for the lifetime of a scope, even when the scope is left by an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

Session::Session(Prompter& prompter, std::filesystem::path settingsFile, char separator)
    : prompter_(prompter), engine_(&prompter_), settingsFile_(std::move(settingsFile)), separator_(separator) {
    engine_.OnlyKnownVars = true;
    // results_ is never null: an empty set stands for no analysis yet, and saveReport dereferences
    // it without a check.
    results_ = std::make_shared<const AnalysisResults>();
}

Session::~Session() = default;

std::vector<std::string> Session::loadSettings() {
    history_ = LoadFormulaHistory(settingsFile_);
    std::vector<std::string> messages = LoadSettings(settingsFile_, fields_);
    // analysis_ is copied from the fields only here and in applyOptions, so edits of fields_ in
    // between do not reach the analyses.
    analysis_ = AnalysisSettingsFrom(fields_);
    return messages;
}

PlotSettings Session::plotSettings() const { return PlotSettingsFrom(fields_); }

void Session::enterFormula(FormulaAsker& asker) {
    {
        FlagScope rebuilding(rebuilding_);
        results_ = std::make_shared<const AnalysisResults>();
        asker.setHistory(history_);
        AskerSource source(asker);
        EnterFormula(engine_, function_, source, *this);
        AddToFormulaHistory(history_, source.asked());
    }
    SaveFormulaHistory(settingsFile_, history_);
}

void Session::analyse() {
    // Without a formula the previous results stay.
    if (!hasFormula()) return;
    results_ = std::make_shared<const AnalysisResults>(RunAnalyses(engine_, function_, analysis_, separator_));
}

void Session::undoIfCancelled(const std::function<void()>& work) {
    FunctionState function;
    // The snapshot copies Vars' table into a new one and each code list through CopyCode.
    function.Vars = function_.Vars ? std::make_unique<TVarTableData>(*function_.Vars) : nullptr;
    function.XIndex = function_.XIndex;
    for (std::size_t k = 0; k < function.FCode.size(); ++k) function.FCode[k] = CopyCode(function_.FCode[k]);
    function.FormulaText = function_.FormulaText;
    const auto formulas = formulas_;
    const std::string caption = caption_;
    const auto results = results_;
    const bool graphDrawn = graphDrawn_;
    const auto lastWindow = lastWindow_;
    try {
        work();
    } catch (const Cancelled&) {
        function_ = std::move(function);
        formulas_ = formulas;
        caption_ = caption;
        results_ = results;
        graphDrawn_ = graphDrawn;
        lastWindow_ = lastWindow;
        rebuilding_ = false;
        if (onFormulasChanged) onFormulasChanged();
        throw;
    }
}

void Session::applyOptions() {
    // The file is written with the Epsilon still in analysis_, before the copy from the fields
    // below replaces it.
    SaveSettings(settingsFile_, fields_, analysis_.Epsilon);
    analysis_ = AnalysisSettingsFrom(fields_);
}

PlotAppearance Session::appearance() const {
    PlotAppearance appearance;
    appearance.separator = separator_;
    return appearance;
}

QImage Session::renderGraph(QSize size, qreal devicePixelRatio, bool quietly) {
    // A ratio of zero or less counts as 1, and the size is at least 1×1; for example, 400×300 at
    // ratio 1.5 gives a 600×450 image, which the paint box copies 1:1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // Cleared first, so without a formula, or when the drawing throws, planePoint answers none
    // instead of using an older window. graphDrawn_ is set only when the drawing returns.
    lastWindow_.reset();
    if (hasFormula()) {
        std::optional<EngineContext> quiet;
        // The quiet context lives in this block's optional, so the reference RenderGraph gets
        // stays valid for the whole drawing.
        if (quietly) quiet.emplace(engine_.quiet());
        lastWindow_ = RenderGraph(image, quiet ? *quiet : engine_, function_, analysis_, plotSettings(), appearance());
    }
    graphDrawn_ = true;
    return image;
}

std::optional<QPointF> Session::planePoint(QPointF pixel, QSize paintBoxSize) const {
    // A paint box with no area also gives none.
    if (!lastWindow_ || paintBoxSize.width() <= 0 || paintBoxSize.height() <= 0) return std::nullopt;
    const PlanePoint p = PixelToPlane(*lastWindow_, pixel.x(), pixel.y(), paintBoxSize.width(), paintBoxSize.height());
    return QPointF(p.x, p.y);
}

std::optional<double> Session::quietValue(double x) {
    if (rebuilding_ || !hasFormula()) return std::nullopt;
    return QuietFValue(engine_, function_, x);
}

IntegralResult Session::integrate(IntegralKind kind, double from, double to, double tolerance) {
    return ComputeIntegral(engine_, function_, kind, from, to, tolerance, separator_);
}

void Session::saveReport(const std::filesystem::path& file) const {
    const ReportContents contents{formulas_, results_->symmetry, results_->zeros, results_->monotony,
                                  results_->curvature};
    WriteResultsReport(file, contents);
}

void Session::saveValueTable(const std::filesystem::path& file) {
    WriteValueTableFile(file, formulas_[0], engine_, function_, analysis_);
}

QImage Session::graphPicture(QSize size) {
    // Before any drawing, or without a formula, the result is a white picture of at least 1×1
    // pixels.
    if (graphDrawn_ && hasFormula()) return RenderGraphImage(size, engine_, function_, analysis_, plotSettings(), appearance());
    QImage empty(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    empty.fill(Qt::white);
    return empty;
}

void Session::saveGraph(const std::filesystem::path& file, QSize size) {
    const bool drawn = graphDrawn_ && hasFormula();
    if (std::string_view(GraphPictureFormat(file)) == "SVG") {
        // GraphSvg gets no function when nothing has been drawn; all other formats go through the
        // raster picture.
        const QByteArray svg = GraphSvg(size, engine_, drawn ? &function_ : nullptr, analysis_, plotSettings(), appearance());
        ReplaceFileContents(file, std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
        return;
    }
    SaveGraphPicture(file, graphPicture(size));
}

WorksheetContents Session::worksheet() {
    WorksheetContents contents = WorksheetOf(engine_, function_, function_.FormulaText, formulas_, results_, analysis_, separator_);
    if (hasFormula()) {
        // A fault of the drawing must come before the first page goes to a printer: the graph
        // is tried once quietly (evaluation is deterministic, so the real drawing then runs
        // through), and only the real drawing asks its questions.
        {
            EngineContext quiet = engine_.quiet();
            // The 1×1 image is thrown away: only the evaluations matter. They use
            // contents.graphSize, the same size the real drawing uses.
            QImage probe(1, 1, QImage::Format_RGB32);
            QPainter painter(&probe);
            PaintGraph(painter, contents.graphSize, quiet, function_, analysis_, plotSettings(), appearance());
        }
        // The lambda captures this, so contents must not outlive the session.
        contents.drawGraph = [this](QPainter& painter, QSize size) {
            PaintGraph(painter, size, engine_, function_, analysis_, plotSettings(), appearance());
        };
    }
    return contents;
}

Discussion Session::discussion() {
    if (!hasFormula() || !results_ || rebuilding_) return {};
    return Discuss(engine_, function_, analysis_, *results_, separator_);
}

void Session::saveWorksheet(const std::filesystem::path& file) { SaveWorksheetPdf(file, worksheet()); }

void Session::paintWorksheet(QPagedPaintDevice& device) {
    WorksheetContents contents = worksheet();
    // Up to here a cancel leaves nothing behind. Pages handed to a printer cannot be called
    // back, so from the first page on the printing runs to its end.
    engine_.setProgressHook(nullptr);
    PaintWorksheet(device, contents);
}

void Session::setCaption(const std::string& caption) {
    caption_ = caption;
    if (onFormulasChanged) onFormulasChanged();
}

void Session::setFormulaField(int field, const std::string& text) {
    // field must be 0 to 3, the index of Edit1 .. Edit4; it is not checked.
    formulas_[static_cast<std::size_t>(field)] = text;
    if (onFormulasChanged) onFormulasChanged();
}

}  // namespace fg
