#pragma once
// The plot settings tests draw with: a manual window, or the automatic scaling with its two
// choices.
#include "settings/settings.h"

namespace fg::test {

inline PlotSettings ManualWindow(int xmin, int xmax, int ymin, int ymax) {
    PlotSettings p;
    p.AutoZoom = false;
    p.XMin = xmin;
    p.XMax = xmax;
    p.YMin = ymin;
    p.YMax = ymax;
    return p;
}

inline PlotSettings AutomaticWindow(bool centre = false, bool ratio = false) {
    PlotSettings p;
    p.AutoZoom = true;
    p.CenterOrigin = centre;
    p.KeepRatio = ratio;
    return p;
}

}  // namespace fg::test
