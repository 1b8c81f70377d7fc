#include "web/webengine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/discussion.h"
#include "analysis/integrals.h"
#include "analysis/sampling.h"
#include "derive/formulacycle.h"
#include "drawing/drawingjson.h"
#include "drawing/graphdrawing.h"
#include "drawing/svgwriter.h"
#include "formula/compiler.h"
#include "platform/fileerror.h"
#include "platform/fpfault.h"
#include "platform/numtext.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "report/resultsreport.h"
#include "report/valuetablefile.h"
#include "settings/settingsfile.h"

namespace fg {

namespace {

// The page is German: numbers in the windows take the comma.
constexpr char kSeparator = ',';
// Where loadSettings puts the browser's copy of fgraph.ini, so that it is read by the very
// code that reads the file on the desktop; the page's file system lives in memory only. The
// messages about the file name it by this name.
const std::filesystem::path kSettingsFile = "fgraph.ini";

// A box's lines as funktiograph-cli prints them: CR LF and a lone CR become line breaks.
std::string LineText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') out += '\n';
    }
    return out;
}

class Json {
public:
    Json& key(const char* name) {
        comma();
        out_ += JsonQuoted(name);
        out_ += ':';
        fresh_ = true;
        return *this;
    }
    Json& value(const std::string& text) {
        comma();
        out_ += JsonQuoted(text);
        return *this;
    }
    Json& value(const char* text) { return value(std::string(text)); }
    Json& value(bool on) {
        comma();
        out_ += on ? "true" : "false";
        return *this;
    }
    Json& value(long long n) {
        comma();
        out_ += std::to_string(n);
        return *this;
    }
    Json& value(int n) { return value(static_cast<long long>(n)); }
    Json& value(std::size_t n) { return value(static_cast<long long>(n)); }
    // A JSON text made elsewhere (DrawingJson).
    Json& raw(const std::string& text) {
        comma();
        out_ += text;
        return *this;
    }
    Json& null() {
        comma();
        out_ += "null";
        return *this;
    }
    Json& strings(const std::vector<std::string>& texts) {
        open('[');
        for (const auto& t : texts) value(t);
        return close(']');
    }
    Json& grid(const TextGrid& grid) {
        open('[');
        for (const auto& column : grid.columns) strings(column);
        return close(']');
    }
    Json& open(char bracket) {
        comma();
        out_ += bracket;
        fresh_ = true;
        return *this;
    }
    Json& close(char bracket) {
        out_ += bracket;
        fresh_ = false;
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    void comma() {
        if (!fresh_ && !out_.empty()) out_ += ',';
        fresh_ = false;
    }
    std::string out_;
    bool fresh_ = true;
};

bool ValidField(int field) { return field >= 0 && field < OptionsFieldCount; }

}  // namespace

// The boxes of one command, kept for the page. The error question is answered "Nein", as
// funktiograph-cli answers it without --show-errors: its message is the notice, and the rest
// of the command asks no more.
class WebPrompter : public Prompter {
public:
    void showMessage(const std::string&, const std::string& text) override { messages.push_back(LineText(text)); }
    bool askErrorQuestion(const std::string& text) override {
        const auto cut = text.find_first_of("\r\n");
        question = cut == std::string::npos ? text : text.substr(0, cut);
        return false;
    }
    void showInformation(const std::string&, const std::string& text) override { messages.push_back(LineText(text)); }
    void showError(const std::string& text) override { messages.push_back(LineText(text)); }

    void clear() {
        messages.clear();
        question.reset();
    }

    std::vector<std::string> messages;
    std::optional<std::string> question;
};

namespace {

// A file's bytes as the tool writes them (Windows-1252, CR LF), kept for the page to download;
// the answer names their size.
template <class Write>
void KeepFile(std::string& bytes, Json& json, const char* name, const Write& write) {
    std::ostringstream out;
    TextFile file(out, name);
    write(file);
    file.close();
    bytes = out.str();
    json.key("size").value(bytes.size());
}

}  // namespace

WebEngine::WebEngine() : prompter_(std::make_unique<WebPrompter>()), engine_(prompter_.get()) {
    engine_.OnlyKnownVars = true;  // formulas may use X only, as in the main window
    settings_ = AnalysisSettingsFrom(fields_);
    drawing_ = ClearedDrawing(0, 0);
}

WebEngine::~WebEngine() = default;

template <class Work>
std::string WebEngine::command(const char* name, Work work) {
    prompter_->clear();
    engine_.ShowErrors = true;
    Json json;
    json.open('{');
    std::optional<std::string> error;
    try {
        work(json);
    } catch (const std::bad_alloc&) {
        error = "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& e) {
        // Floating-point faults, settings and file errors end the command as in the window.
        error = e.what();
    }
    json.key("error");
    if (error) json.value(*error);
    else json.null();
    json.key("messages").strings(prompter_->messages);
    json.key("notice");
    if (prompter_->question) {
        // "Division durch Null " has nothing after its blank, a message without a prefix
        // nothing before it.
        std::string message = *prompter_->question;
        while (!message.empty() && message.back() == ' ') message.pop_back();
        message.erase(0, message.find_first_not_of(' '));
        json.value(std::string("Definitionslücken bei ") + name + ": " + message);
    }
    else json.null();
    json.close('}');
    return json.take();
}

std::string WebEngine::loadSettings(const std::string& iniText) {
    return command("den Einstellungen", [&](Json& json) {
        {
            std::ofstream file(kSettingsFile, std::ios::binary | std::ios::trunc);
            file << iniText;
        }
        fields_ = OptionsFields();
        json.key("loaded").strings(LoadSettings(kSettingsFile, fields_));
        settings_ = AnalysisSettingsFrom(fields_);
    });
}

std::string WebEngine::optionsState() const {
    Json json;
    json.open('{');
    json.key("texts").open('[');
    for (OptionsField field : AllOptionsFields) json.value(dialog_.text(field));
    json.close(']');
    json.key("checks").open('[');
    for (OptionsCheck box : AllOptionsChecks) json.value(dialog_.checked(box));
    json.close(']');
    json.key("manualWindowVisible").value(dialog_.manualWindowVisible());
    json.key("centerOriginVisible").value(dialog_.centerOriginVisible());
    // The message of each field's first problem, as the dialog shows it on the field.
    const std::vector<FieldProblem> all = OptionsProblems(dialog_);
    json.key("problems").open('[');
    for (OptionsField field : AllOptionsFields) {
        const auto problem = std::find_if(all.begin(), all.end(), [field](const FieldProblem& p) { return p.field == field; });
        if (problem == all.end()) json.null();
        else json.value(OptionsProblemText(dialog_, *problem));
    }
    json.close(']');
    json.close('}');
    return json.take();
}

std::string WebEngine::optionsBegin() {
    dialog_ = fields_;
    // A von or bis that is no number yet is what typing "-5" passes through: the field's
    // mark says so, as in the dialog.
    dialog_.onConversionError = [](const std::string&) {};
    dialog_.onTextChanged = nullptr;
    return optionsState();
}

std::string WebEngine::optionsEnter(int field, const std::string& text) {
    if (ValidField(field)) dialog_.enterText(static_cast<OptionsField>(field), text);
    return optionsState();
}

std::string WebEngine::optionsLeave(int field) {
    if (ValidField(field)) {
        const auto f = static_cast<OptionsField>(field);
        if (!TypedTextProblem(dialog_, f)) dialog_.applyRule(f);
    }
    return optionsState();
}

std::string WebEngine::optionsCheck(int box, bool on) {
    if (box >= 0 && box < OptionsCheckCount) dialog_.setChecked(static_cast<OptionsCheck>(box), on);
    return optionsState();
}

std::string WebEngine::optionsAccept() {
    const std::vector<FieldProblem> all = OptionsProblems(dialog_);
    return command("den Optionen", [&](Json& json) {
        if (!all.empty()) {
            const FieldProblem& first = all.front();
            json.key("ok").value(false);
            json.key("field").value(static_cast<int>(IndexOf(first.field)));
            json.key("refusal").value(OptionsProblemText(dialog_, first) + "\nDie Einstellungen wurden nicht übernommen.");
            return;
        }
        fields_ = dialog_;
        fields_.onConversionError = nullptr;
        std::error_code ignored;
        std::filesystem::remove(kSettingsFile, ignored);
        SaveSettings(kSettingsFile, fields_, settings_.Epsilon);
        settings_ = AnalysisSettingsFrom(fields_);
        std::ifstream file(kSettingsFile, std::ios::binary);
        const std::string ini{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        json.key("ok").value(true);
        json.key("ini").value(ini);
    });
}

std::string WebEngine::enterFormula(const std::string& formula) {
    return command("„Eingeben“", [&](Json& json) {
        entered_ = false;
        results_.reset();
        formulas_ = {};
        OneTimeFormula source(formula);
        FormulaFields display;
        try {
            EnterFormula(engine_, state_, source, display);
        } catch (const FormulaRefused&) {
            json.key("refused").value(true);
            // What funktiograph-cli prints for it: the boxes in their order, then the
            // message of the error question that was answered "Nein".
            std::vector<std::string> lines = prompter_->messages;
            if (prompter_->question) lines.push_back(*prompter_->question);
            std::string refusal;
            for (const auto& line : lines) refusal += (refusal.empty() ? "" : "\n") + line;
            json.key("refusal").value(refusal);
            // The byte of the formula text where the compiler stopped, counted from 1.
            json.key("position").value(source.diagnostic() ? static_cast<long long>(source.diagnostic()->position) : 0LL);
            return;
        }
        entered_ = true;
        formulas_ = display.fields;
        json.key("refused").value(false);
        json.key("formulas").strings(std::vector<std::string>(formulas_.begin(), formulas_.end()));
        // The window's boxes say this as the formulas are shown; the page says it once, as
        // funktiograph-cli does.
        if (const std::string notice = MissingDerivativeNotice(state_); !notice.empty())
            prompter_->messages.push_back(notice);
        results_ = std::make_shared<const AnalysisResults>(RunAnalyses(engine_, state_, settings_, kSeparator));
        json.key("symmetry").value(results_->symmetry);
        json.key("zeros").grid(results_->zeros);
        json.key("monotony").grid(results_->monotony);
        json.key("curvature").grid(results_->curvature);
        // A table cut after its last listed point says where (empty as a rule).
        json.key("zerosNote").value(results_->zeros.note);
        json.key("monotonyNote").value(results_->monotony.note);
        json.key("curvatureNote").value(results_->curvature.note);
        json.key("valueColumns").value(results_->valueTable.columnCount());
    });
}

std::string WebEngine::valueColumns(int first, int count) const {
    Json json;
    json.open('[');
    if (results_) {
        const ValueTable& table = results_->valueTable;
        const int last = std::min(table.columnCount(), std::max(first, 0) + std::max(count, 0));
        for (int column = std::max(first, 0); column < last; ++column) {
            json.open('[');
            for (int row = 0; row < ValueTable::Rows; ++row) json.value(ValueTableCell(table, column, row, kSeparator));
            json.close(']');
        }
    }
    json.close(']');
    return json.take();
}

std::string WebEngine::integral(int kind, double from, double to, double tolerance) {
    return command("der Integralberechnung", [&](Json& json) {
        if (!entered_) throw std::runtime_error("Keine Funktion eingegeben");
        if (from > to) std::swap(from, to);
        const auto k = AllIntegralKinds[static_cast<std::size_t>(std::clamp(kind, 0, 3))];
        const IntegralResult result = ComputeIntegral(engine_, state_, k, from, to, tolerance, kSeparator);
        json.key("box").value(result.box == IntegralResult::Box::Information ? "information" : "error");
        json.key("text").value(LineText(result.text));
    });
}

std::string WebEngine::report() {
    return command("dem Bericht", [&](Json& json) {
        bytes_.clear();
        if (!results_) throw std::runtime_error("Keine Funktion eingegeben");
        const ReportContents contents{formulas_, results_->symmetry, results_->zeros, results_->monotony, results_->curvature};
        KeepFile(bytes_, json, "Bericht", [&](TextFile& file) { WriteResultsReport(file, contents); });
    });
}

std::string WebEngine::valueTableFile() {
    return command("der Wertetabelle", [&](Json& json) {
        bytes_.clear();
        if (!entered_) throw std::runtime_error("Keine Funktion eingegeben");
        KeepFile(bytes_, json, "Wertetabelle", [&](TextFile& file) {
            WriteValueTableFile(file, formulas_[0], settings_,
                                [this](int k, double x) { return FValueOrNaN(engine_, state_, k, x); });
        });
    });
}

std::string WebEngine::discussion() {
    return command("der Kurvendiskussion", [&](Json& json) {
        if (!results_) throw std::runtime_error("Keine Funktion eingegeben");
        json.key("text").value(DiscussionText(Discuss(engine_, state_, settings_, *results_, kSeparator)));
    });
}

std::string WebEngine::graph(int width, int height, bool quietly) {
    // The CLI's limits of a picture's size.
    width = std::clamp(width, 1, 10000);
    height = std::clamp(height, 1, 10000);
    window_.reset();
    drawing_ = ClearedDrawing(width, height);
    return command("„Zeichnen“", [&](Json& json) {
        if (entered_) {
            std::optional<EngineContext> quiet;
            if (quietly) quiet.emplace(engine_.quiet());
            PlotWindow window;
            try {
                drawing_ = GraphDrawing(width, height, quiet ? *quiet : engine_, state_, settings_,
                                        PlotSettingsFrom(fields_), kSeparator, &window);
            } catch (...) {
                // A fault leaves the paint box white, as on the desktop; the command says why.
                json.key("drawing").raw(DrawingJson(drawing_));
                throw;
            }
            window_ = window;
        }
        json.key("drawing").raw(DrawingJson(drawing_));
    });
}

std::string WebEngine::graphSvg() const {
    Json json;
    json.open('{');
    json.key("svg").value(DrawingSvg(drawing_));
    json.close('}');
    return json.take();
}

std::string WebEngine::readout(double px, double py) {
    std::string text;
    const int width = drawing_.width, height = drawing_.height;
    if (window_ && width > 0 && height > 0 && std::isfinite(px) && std::isfinite(py)) {
        const PlanePoint point = PixelToPlane(*window_, px, py, width, height);
        text = ReadoutText(point, QuietFValue(engine_, state_, point.x), kSeparator);
    }
    Json json;
    json.open('{');
    json.key("text").value(text);
    json.close('}');
    return json.take();
}

}  // namespace fg
