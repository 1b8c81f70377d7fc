#pragma once
// The settings as values. The options dialog (or, in the command-line tool, the settings
// file) fills them; the analyses and the drawing read them.

namespace fg {

// Copied at start-up and when the options dialog closes with "OK".
struct AnalysisSettings {
    double XFrom = -100.0;
    double XTo = 100.0;
    double StepWidth = 1.0;
    double Epsilon = 1e-8;  // 10 to the power of the precision exponent (-20..-1)
};

// Read from the options dialog's controls at every drawing.
struct PlotSettings {
    bool AutoZoom = false;
    bool CenterOrigin = false;
    bool KeepRatio = false;
    int XMin = -10;
    int XMax = 10;
    int YMin = -10;
    int YMax = 10;
};

}  // namespace fg
