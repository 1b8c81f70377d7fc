#include "cli/clirun.h"

#include <QByteArray>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QSize>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "analysis/analyses.h"
#include "analysis/discussion.h"
#include "analysis/integrals.h"
#include "analysis/sampling.h"
#include "analysis/valuetable.h"
#include "cli/cliargs.h"
#include "cli/cliprompter.h"
#include "derive/formulacycle.h"
#include "formula/compiler.h"
#include "formula/enginecontext.h"
#include "platform/descriptorbuffer.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "plot/graph.h"
#include "report/graphpicture.h"
#include "report/resultsreport.h"
#include "report/valuetablefile.h"
#include "report/worksheet.h"
#include "settings/settingsfile.h"

#ifndef FG_VERSION
#define FG_VERSION "0"
#endif

namespace fg {

namespace {

constexpr const char* kStandardOutput = "Standardausgabe";

// Painting text needs a GUI application; the tool never shows a window, so it does without
// a display unless the caller chose a platform.
class GuiScope {
public:
    GuiScope() {
        if (QGuiApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Standard error carries the program's own messages only; the toolkit's remarks
        // (a missing runtime folder and the like) would read like errors of the formula.
        previousHandler_ = qInstallMessageHandler(QuietHandler);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    ~GuiScope() {
        if (!app_) return;
        app_.reset();
        qInstallMessageHandler(previousHandler_);
    }
    GuiScope(const GuiScope&) = delete;
    GuiScope& operator=(const GuiScope&) = delete;

private:
    static void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }

    static inline int argc_ = 1;
    static inline char name_[] = "funktiograph-cli";
    static inline char* argv_[] = {name_, nullptr};
    QtMessageHandler previousHandler_ = nullptr;
    std::unique_ptr<QGuiApplication> app_;
};

// The report and the value table file as a terminal shows them readably.
std::string ForTerminal(std::string_view bytes) {
    std::string text = Windows1252ToUtf8(bytes);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
    return text;
}

void WriteTo(const std::string& name, std::ostream& out, bool outIsTerminal,
             const std::function<void(TextFile&)>& write,
             const std::function<void(const std::filesystem::path&)>& writeFile) {
    if (name != "-") {
        writeFile(name);
    } else if (outIsTerminal) {
        std::ostringstream bytes;
        TextFile file(bytes, kStandardOutput);
        write(file);
        file.close();
        out << ForTerminal(bytes.view());
    } else {
        TextFile file(out, kStandardOutput);
        write(file);
        file.close();
    }
}

std::string ValuesAt(EngineContext& engine, const FunctionState& state, double x, char separator) {
    std::string line = FormatGeneral(x, 15, separator);
    for (int k = 0; k < 4; ++k) line += "\t" + ValueTableNumber(FValueOrNaN(engine, state, k, x), separator);
    return line;
}

void WriteGraph(const CliOptions& options, std::ostream& out, EngineContext& engine, const FunctionState& state, const AnalysisSettings& analysis,
                const PlotSettings& plot, char separator) {
    PlotAppearance appearance;
    appearance.separator = separator;
    const QSize size(options.graphWidth, options.graphHeight);
    if (*options.graphFile == "-") {
        const QImage image = RenderGraphImage(size, engine, state, analysis, plot, appearance);
        const QByteArray bytes = EncodeGraphPicture(image, "BMP");
        out.write(bytes.constData(), bytes.size());
        out.flush();
        if (!out) throw MakeFileError(kStandardOutput, "geschrieben", StreamWriteError(out));
    } else {
        SaveGraphPicture(*options.graphFile, size, engine, state, analysis, plot, appearance);
    }
}

// The worksheet's graph is the one --graph draws at the paint box's size.
void WriteWorksheet(const std::string& name, std::ostream& out, const CliOptions& options, EngineContext& engine,
                    const FunctionState& state,
                    const std::array<std::string, 4>& formulas, const std::shared_ptr<const AnalysisResults>& results,
                    const AnalysisSettings& analysis, const PlotSettings& plot, char separator) {
    PlotAppearance appearance;
    appearance.separator = separator;
    WorksheetContents contents = WorksheetOf(engine, state, options.formula, formulas, results, analysis, separator);
    contents.drawGraph = [&](QPainter& painter, QSize size) {
        PaintGraph(painter, size, engine, state, analysis, plot, appearance);
    };
    if (name == "-") {
        const QByteArray bytes = WorksheetPdf(contents);
        out.write(bytes.constData(), bytes.size());
        out.flush();
        if (!out) throw MakeFileError(kStandardOutput, "geschrieben", EIO);
    } else {
        SaveWorksheetPdf(name, contents);
    }
}

// One line at a time, made when it is printed: the texts of ten million samples are never
// held at once. The lines come from the analyses' value table when there is one.
void WriteValues(std::ostream& out, EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                 const AnalysisResults* results, char separator) {
    std::string line;
    if (results) {
        const ValueTable& table = results->valueTable;
        for (std::size_t i = 0; i < table.size(); ++i) {
            line.clear();
            AppendValueLine(line, table, i, separator);
            out << line;
        }
        return;
    }
    ForEachValueSample(engine, state, settings, [&](const ValueSample& sample) {
        line.clear();
        AppendValueLine(line, sample, separator);
        out << line;
    });
}

// As the report goes out: UTF-8 on a terminal, the files' code page and line ends elsewhere,
// where the signs that code page lacks are spelt out.
void WriteDiscussion(std::ostream& out, bool outIsTerminal, EngineContext& engine, const FunctionState& state,
                     const AnalysisSettings& settings, const AnalysisResults& results, char separator) {
    const std::string text = DiscussionText(Discuss(engine, state, settings, results, separator));
    if (outIsTerminal) {
        out << text;
        return;
    }
    TextFile file(out, kStandardOutput);
    const std::string letters = DiscussionTextForCodePage(text);
    std::size_t start = 0;
    for (std::size_t end = letters.find('\n'); end != std::string::npos; end = letters.find('\n', start)) {
        file.write(std::string_view(letters).substr(start, end - start));
        file.endLine();
        start = end + 1;
    }
    file.close();
}

void WriteIntegral(std::ostream& out, const CliOptions& options, EngineContext& engine, const FunctionState& state,
                   char separator) {
    double a = options.integralFrom, b = options.integralTo;
    if (a > b) std::swap(a, b);
    IntegralResult result = ComputeIntegral(engine, state, *options.integralKind, a, b, options.integralTolerance, separator);
    for (char& c : result.text)
        if (c == '\r') c = '\n';
    out << result.text << '\n';
}

// The engine's progress hook for a run: the progress line and the stop on Ctrl+C.
class CliProgress {
public:
    CliProgress(EngineContext& engine, std::ostream& err, CliWatch watch)
        : engine_(engine), err_(err), watch_(watch), start_(std::chrono::steady_clock::now()) {
        if (watch_.errIsTerminal || watch_.interrupted) engine_.setProgressHook([this] { tick(); });
    }
    ~CliProgress() {
        engine_.setProgressHook(nullptr);
        if (shown_) err_ << '\r' << std::string(kLine.size() + 8, ' ') << '\r' << std::flush;
    }
    CliProgress(const CliProgress&) = delete;
    CliProgress& operator=(const CliProgress&) = delete;

    bool interrupted() const { return watch_.interrupted && *watch_.interrupted; }

private:
    static constexpr std::string_view kLine = "Berechnung läuft … ";

    void tick() {
        if (interrupted()) throw Cancelled();
        if (!watch_.errIsTerminal) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - lastShown_ < std::chrono::milliseconds(200)) return;
        lastShown_ = now;
        // Work that does not say how far it has come gets the line without a number.
        const double fraction = std::clamp(engine_.progress(), 0.0, 1.0);
        err_ << '\r' << kLine;
        if (fraction > 0) err_ << std::lround(fraction * 100) << " %";
        err_ << std::flush;
        shown_ = true;
    }

    EngineContext& engine_;
    std::ostream& err_;
    CliWatch watch_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_{};
    bool shown_ = false;
};

int Run(const CliOptions& options, std::ostream& out, std::ostream& err, char separator, bool outIsTerminal,
        CliWatch watch) {
    OptionsFields fields;
    const auto settingsFile = options.settingsFile ? std::filesystem::path(*options.settingsFile)
                                                   : DefaultSettingsPath();
    for (const auto& message : LoadSettings(settingsFile, fields)) err << message << '\n';
    const AnalysisSettings settings = AnalysisSettingsFrom(fields);
    const PlotSettings plot = PlotSettingsFrom(fields);

    CliPrompter prompter(err, options.showErrors);
    EngineContext engine(&prompter);
    engine.OnlyKnownVars = true;  // formulas may use X only, as in the main window
    CliProgress progress(engine, err, watch);
    FunctionState state;
    FormulaFields formulas;
    OneTimeFormula source(options.formula);
    try {
        EnterFormula(engine, state, source, formulas);
    } catch (const FormulaRefused&) {
        // What the boxes said is all the user needs; without --show-errors it is said now.
        for (const auto& message : prompter.takeSilenced()) err << message << '\n';
        return cliWrongUsage;
    }
    prompter.takeSilenced();
    // The boxes of the window say this as the formulas are shown; every output here writes
    // "n.d." where such a derivative's values would stand.
    if (const std::string notice = MissingDerivativeNotice(state); !notice.empty()) err << notice << '\n';

    // Only the analyses whose results are printed run, so that a fault in one that nobody asked
    // for cannot end the run. The report and the worksheet show what "Eingeben" leaves behind in
    // the window, which only a run of all five does: a fault in any of them would have ended the
    // command there. They run before the first byte goes out, so such a fault leaves no half of
    // an output behind. Without them, --values prints each line as soon as the value table has
    // it; the value table file, the points, the integral and the graph take their values from
    // the formulas themselves.
    const bool report = options.reportFile || !options.anyOutput();
    std::shared_ptr<const AnalysisResults> results;
    if (report || options.worksheetFile || options.discussion)
        results = std::make_shared<const AnalysisResults>(RunAnalyses(engine, state, settings, separator));
    if (report) {
        ReportContents contents{formulas.fields, results->symmetry, results->zeros, results->monotony,
                                results->curvature};
        WriteTo(
            options.reportFile.value_or("-"), out, outIsTerminal,
            [&](TextFile& f) { WriteResultsReport(f, contents); },
            [&](const std::filesystem::path& p) { WriteResultsReport(p, contents); });
    }
    if (options.tableFile) {
        WriteTo(
            *options.tableFile, out, outIsTerminal,
            [&](TextFile& f) {
                WriteValueTableFile(f, formulas.fields[0], settings, [&engine, &state, &settings](int k, double x) {
                    if (k == 0 && settings.XTo > settings.XFrom)
                        engine.setProgress((x - settings.XFrom) / (settings.XTo - settings.XFrom));
                    return FValueOrNaN(engine, state, k, x);
                });
            },
            [&](const std::filesystem::path& p) { WriteValueTableFile(p, formulas.fields[0], engine, state, settings); });
    }
    if (options.values) WriteValues(out, engine, state, settings, results.get(), separator);
    for (double x : options.at) out << ValuesAt(engine, state, x, separator) << '\n';
    if (options.integralKind) WriteIntegral(out, options, engine, state, separator);
    // One application for every drawing: fonts belong to it.
    std::unique_ptr<GuiScope> gui;
    if (options.graphFile || options.worksheetFile) gui = std::make_unique<GuiScope>();
    if (options.graphFile) WriteGraph(options, out, engine, state, settings, plot, separator);
    if (options.worksheetFile)
        WriteWorksheet(*options.worksheetFile, out, options, engine, state, formulas.fields, results, settings, plot,
                       separator);
    if (options.discussion) WriteDiscussion(out, outIsTerminal, engine, state, settings, *results, separator);
    // Room for further outputs: they follow here, in the order of the options in --help.

    out.flush();
    if (!out) throw MakeFileError(kStandardOutput, "geschrieben", StreamWriteError(out));
    // Ctrl+C while the last file was being written: it is complete, but the run was stopped.
    if (progress.interrupted()) throw Cancelled();
    return cliDone;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, char separator,
           bool outIsTerminal, CliWatch watch) {
    CliOptions options;
    try {
        options = ParseCliArguments(args);
    } catch (const CliUsageError& e) {
        err << "funktiograph-cli: " << e.what() << '\n'
            << "Aufruf: funktiograph-cli [OPTIONEN] [--] FORMEL (mehr mit --help)\n";
        return cliWrongUsage;
    }
    if (options.help) {
        out << CliHelpText();
        return cliDone;
    }
    if (options.version) {
        out << "funktiograph-cli " FG_VERSION "\n";
        return cliDone;
    }

    try {
        return Run(options, out, err, separator, outIsTerminal, watch);
    } catch (const Cancelled&) {
        err << "Abgebrochen\n";
        return cliInterrupted;
    } catch (const std::bad_alloc&) {
        err << "Zu wenig Arbeitsspeicher\n";
        return cliFailed;
    } catch (const std::exception& e) {
        // Floating-point faults, file errors, and whatever else ends the work half-way
        // (such as memory for a value table of billions of points).
        err << e.what() << '\n';
        return cliFailed;
    }
}

char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
    return '.';
}

}  // namespace fg
