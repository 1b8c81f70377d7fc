#pragma once
// Helpers of the drawing tests: a function as "Eingeben" makes it, windows in one line, and
// the parts of a drawing list picked out by kind and by the pen they are drawn in.
#include <string>
#include <variant>
#include <vector>

#include "entered_formula.h"
#include "plot_windows.h"
#include "drawing/drawinglist.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg::test {


template <typename Item>
std::vector<Item> ItemsOf(const DrawingList& drawing) {
    std::vector<Item> found;
    for (const DrawingItem& item : drawing.items)
        if (const Item* i = std::get_if<Item>(&item)) found.push_back(*i);
    return found;
}

// The polylines drawn in the pen of this colour.
inline std::vector<Polyline> PolylinesIn(const DrawingList& drawing, const Colour& colour) {
    std::vector<Polyline> found;
    bool inColour = false;
    for (const DrawingItem& item : drawing.items) {
        if (const SetPen* pen = std::get_if<SetPen>(&item)) inColour = pen->pen.colour == colour;
        if (const Polyline* line = std::get_if<Polyline>(&item); line && inColour) found.push_back(*line);
    }
    return found;
}

// The texts drawn in this colour, in drawing order.
inline std::vector<std::string> TextsIn(const DrawingList& drawing, const Colour& colour) {
    std::vector<std::string> found;
    for (const Text& t : ItemsOf<Text>(drawing))
        if (t.colour == colour) found.push_back(t.text);
    return found;
}

}  // namespace fg::test
