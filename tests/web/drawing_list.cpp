// The desktop's side of the page test: the drawing list the desktop's paint box draws for a
// formula, a settings file and a size, as DrawingJson writes it (or, with --svg, the SVG the
// list becomes). The numbers take the comma, as on a German desktop.
//   fg-drawing-list --settings FILE --size WIDTHxHEIGHT [--svg] -- FORMULA
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "derive/formulacycle.h"
#include "drawing/drawingjson.h"
#include "drawing/graphdrawing.h"
#include "drawing/svgwriter.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "platform/prompter.h"
#include "settings/optionsfields.h"
#include "settings/settingsfile.h"

namespace {

// The error questions answered "Nein", the boxes on standard error: only the list counts.
class QuietPrompter : public fg::Prompter {
public:
    void showMessage(const std::string&, const std::string& text) override { std::cerr << text << '\n'; }
    bool askErrorQuestion(const std::string& text) override {
        std::cerr << text << '\n';
        return false;
    }
    void showInformation(const std::string&, const std::string& text) override { std::cerr << text << '\n'; }
    void showError(const std::string& text) override { std::cerr << text << '\n'; }
};

class ArgumentFormula : public fg::FormulaSource {
public:
    explicit ArgumentFormula(std::string text) : text_(std::move(text)) {}
    std::string askFormula() override {
        if (asked_) throw std::runtime_error("die Formel wurde abgelehnt: " + text_);
        asked_ = true;
        return text_;
    }

private:
    std::string text_;
    bool asked_ = false;
};

class NoDisplay : public fg::FormulaDisplay {
public:
    void setCaption(const std::string&) override {}
    void setFormulaField(int, const std::string&) override {}
};

int Usage() {
    std::cerr << "Aufruf: fg-drawing-list --settings DATEI --size BREITExHÖHE [--svg] -- FORMEL\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string settings, formula;
    int width = 0, height = 0;
    bool svg = false, formulaGiven = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) {
            settings = args[++i];
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 1 || height < 1) return Usage();
        } else if (args[i] == "--svg") {
            svg = true;
        } else if (args[i] == "--" && i + 1 < args.size()) {
            formula = args[++i];
            formulaGiven = true;
        } else {
            return Usage();
        }
    }
    if (!formulaGiven || width < 1) return Usage();
    try {
        fg::OptionsFields fields;
        if (!settings.empty())
            for (const auto& message : fg::LoadSettings(settings, fields)) std::cerr << message << '\n';
        QuietPrompter prompter;
        fg::EngineContext engine(&prompter);
        engine.OnlyKnownVars = true;  // as in the main window
        fg::FunctionState state;
        ArgumentFormula source(formula);
        NoDisplay display;
        fg::EnterFormula(engine, state, source, display);
        const fg::DrawingList drawing = fg::GraphDrawing(width, height, engine, state, fg::AnalysisSettingsFrom(fields),
                                                         fg::PlotSettingsFrom(fields), ',');
        std::cout << (svg ? fg::DrawingSvg(drawing) : fg::DrawingJson(drawing) + "\n");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "fg-drawing-list: " << e.what() << '\n';
        return 1;
    }
}
