#pragma once
// The value table (StringGrid1) held as numbers. Ten million samples as texts would cost
// several GB (five strings of about 20 characters per sample, most beyond the short-string
// buffer), and nobody reads more than a few screens of them. So the table keeps each sample's
// abscissa and the four values as doubles (40 bytes and one bit a sample) and each reader
// makes the text of a cell when it needs it: the grid for the cells on screen, the clipboard,
// the worksheet, funktiograph-cli --values. A cell's text is the same FormatGeneral of the
// same double that the table has always shown, so no output changes by a byte.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grid.h"
#include "formula/enginecontext.h"
#include "formula/functionstate.h"
#include "settings/settings.h"

namespace fg {

// The samples of the value table, in the order they were taken. All vectors have size()
// entries; entry i belongs to sample i.
//
// As a grid, the table has ValueTable::Rows rows and 1 + size() columns: column 0 holds the
// labels "x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)=", column 1 + i sample i with x[i] in
// row 0 and f[k][i] in row 1 + k (ValueTableCell makes those texts).
struct ValueTable {
    static constexpr int Rows = 5;

    // The abscissas: the samples x_k of the user's grid (SampleGrid) up to XTo.
    std::vector<double> x;
    // f[k][i] = f^(k)(x[i]) for k = 0..3 (f, f', f'', f'''). Where an evaluation failed this is
    // the substitute value the evaluator returned (the argument of LN, 0 for a division by
    // zero, ...), which is what the table shows; fDefined tells the two apart for f.
    std::array<std::vector<double>, 4> f;
    // ValidResult right after f itself (k = 0) was evaluated at x[i]: false where f is not
    // defined there and f[0][i] is a substitute value. A scan of f's domain can read f[0] and
    // this flag instead of evaluating f again.
    std::vector<bool> fDefined;
    // The same for f', f'', f''' (k = 1..3 at index k - 1). A table made by hand may leave
    // these empty: its values then count as defined.
    std::array<std::vector<bool>, 3> derivativeDefined;

    std::size_t size() const { return x.size(); }
    bool empty() const { return x.empty(); }
    // The grid's columns: the labels and one per sample.
    int columnCount() const { return 1 + static_cast<int>(x.size()); }
};

// One sample as ForEachValueSample hands it on.
struct ValueSample {
    double x;
    std::array<double, 4> f;  // f, f', f'', f''' at x
    bool fDefined;            // as ValueTable::fDefined
    std::array<bool, 3> derivativeDefined{true, true, true};  // as ValueTable::derivativeDefined
};

// Takes the samples of the table one after the other: x = XFrom first (even when the interval
// is empty or the step width is not positive), then while stepping by StepWidth moves x
// forward and x <= XTo. At each sample f, f', f'', f''' are evaluated in that order through
// FValue; their domain errors are reported through MathError as they happen. A
// FloatingPointFault (also an x that overflows) ends the walk: the samples before it have been
// handed on, the one it happened in has not.
void ForEachValueSample(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                        const std::function<void(const ValueSample&)>& take);

// How many samples the table for these settings may hold, for reserving its vectors up front
// (growing them by doubling would briefly hold twice the table). One more than the count from
// the interval's length, as accumulated abscissas can fall a hair short of XTo. 0 when the
// count is not finite or beyond maxReserve: such a table is left to grow.
std::size_t ValueTableCapacity(const AnalysisSettings& settings, std::size_t maxReserve = 50'000'000);

// The value table of StringGrid1 (the fifth analysis of "Eingeben"). A FloatingPointFault
// propagates and the table is lost, as a fault ends the command.
ValueTable ComputeValueTable(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings);

// The label of a row: "x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="; empty outside 0..4.
std::string_view ValueTableLabel(int row);
// A number as the value table prints it: 15 significant digits, FormatGeneral.
std::string ValueTableNumber(double value, char separator);
// A value of f^(k) as the table prints it: the number, or "n.d." where it could not be
// evaluated (the evaluator's substitute value is no value of the function).
std::string ValueTableValue(double value, bool defined, char separator);
// Whether f^(k)(x[sample]) could be evaluated, k = 0..3.
bool ValueTableDefined(const ValueTable& table, int k, std::size_t sample);
// The text of a cell of the grid the table stands for (see ValueTable); empty outside it.
std::string ValueTableCell(const ValueTable& table, int column, int row, char separator);
// Appends the cells of sample `sample` (its grid column 1 + sample), tab-separated, and "\n":
// one line of funktiograph-cli --values.
void AppendValueLine(std::string& line, const ValueTable& table, std::size_t sample, char separator);
void AppendValueLine(std::string& line, const ValueSample& sample, char separator);

// The whole table as texts, the grid it stands for. Only for small tables (the worksheet
// prints at most a few hundred samples) and for tests.
TextGrid ValueTableTexts(const ValueTable& table, char separator);

}  // namespace fg
