#pragma once
// How the analyses write positions and points. A position is only as exact as the precision
// the user set (Epsilon = 10^-d), so it is shown rounded to d decimals; 15 digits of a zero
// found to within 1E-8 would show the search's residue ("-3,00000286195479E-9" for the zero 0).
// Points are written as a textbook writes them: "Hochpunkt H(-1 | 2)".
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grid.h"
#include "settings/settings.h"

namespace fg {

// The decimals positions are shown with: those of Epsilon, but never fewer than von, bis and
// the step width are written with, so that an interval end or a sample of the user's grid is
// shown as it is.
int PositionDecimals(const AnalysisSettings& settings);

// x rounded to `decimals` decimals (the double nearest that decimal); -0 becomes 0. A value
// the doubles cannot hold to that many decimals is returned as it is.
double RoundToDecimals(double x, int decimals);

// The position as the analyses show it: RoundToDecimals(x, PositionDecimals(settings)).
double ShownPosition(double x, const AnalysisSettings& settings);

// A point in textbook notation: "H(-1 | 2)"; with a number above 0 the letter carries it as a
// subscript, "H₂(1 | 2)" (UTF-8).
std::string TextbookPoint(std::string_view letter, int number, std::string_view x, std::string_view y);

// The extrema and inflection points of a monotony or curvature grid, one line per kind in the
// order Hochpunkt, Tiefpunkt, Sattelpunkt (a terrace point, "wTTEP"), Wendepunkt:
// "Hochpunkt H(-1 | 2)", "Wendepunkte W₁(-1,571 | -1); W₂(1,571 | 1)". The numbers are the
// grid's own texts: the position of row 0 without its braces and the "f(x)=" row's value.
std::vector<std::string> TextbookPointLines(const TextGrid& grid);

}  // namespace fg
