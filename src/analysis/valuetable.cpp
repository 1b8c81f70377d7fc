#include "analysis/valuetable.h"

#include <cmath>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "analysis/arith.h"
#include "analysis/samplegrid.h"
#include "analysis/sampling.h"
#include "platform/numtext.h"
#include "settings/settingsfile.h"

namespace fg {

namespace {

constexpr int kValueDigits = 15;
constexpr std::array<std::string_view, ValueTable::Rows> kLabels = {"x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="};

// Asks the system to back a freshly reserved vector with large pages. Ten million samples
// are 400 MB written once, front to back; in pages of 4 KB that is a hundred thousand page
// faults, which cost more than the evaluations themselves. A hint only: where the system
// declines, nothing changes but the speed.
template <typename T>
void PreferLargePages([[maybe_unused]] const std::vector<T>& values) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const std::size_t bytes = values.capacity() * sizeof(T);
    if (bytes < 2 * kLargePage) return;
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(values.data());
    const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kPage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// The walk of ForEachValueSample with the taker known to the compiler: the table's own loop
// stores ten million samples, and a call through std::function for each is a measurable part
// of that.
template <typename Take>
void WalkValueSamples(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings, Take&& take) {
    ValueSample sample{};
    const SampleGrid grid(settings);
    const std::int64_t count = grid.count();
    // The first sample is taken before any test: even an empty interval shows XFrom.
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = grid.at(i);
        sample.x = x;
        sample.f[0] = FValue(engine, state, 0, x);
        sample.fDefined = engine.ValidResult;
        for (int k = 1; k < 4; ++k) {
            sample.f[static_cast<std::size_t>(k)] = FValue(engine, state, k, x);
            // A derivative exists only where f does (LN(X) at -50: 1/X is no value of f').
            sample.derivativeDefined[static_cast<std::size_t>(k - 1)] = sample.fDefined && engine.ValidResult;
        }
        take(sample);
    }
}

}  // namespace

void ForEachValueSample(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings,
                        const std::function<void(const ValueSample&)>& take) {
    WalkValueSamples(engine, state, settings, take);
}

std::size_t ValueTableCapacity(const AnalysisSettings& settings, std::size_t maxReserve) {
    // A step that cannot move x forward, or an interval that ends before it starts, gives the
    // one sample at XFrom.
    if (!(settings.StepWidth > 0) || !(settings.XFrom <= settings.XTo)) return 1;
    const long double count = AnalysisSampleCount(settings.XFrom, settings.XTo, settings.StepWidth) + 1;
    if (!std::isfinite(count) || count > static_cast<long double>(maxReserve)) return 0;
    return static_cast<std::size_t>(count);
}

ValueTable ComputeValueTable(EngineContext& engine, const FunctionState& state, const AnalysisSettings& settings) {
    ValueTable table;
    if (const std::size_t capacity = ValueTableCapacity(settings); capacity > 0) {
        table.x.reserve(capacity);
        PreferLargePages(table.x);
        for (auto& values : table.f) {
            values.reserve(capacity);
            PreferLargePages(values);
        }
        table.fDefined.reserve(capacity);
        for (auto& flags : table.derivativeDefined) flags.reserve(capacity);
    }
    const double expected = static_cast<double>(ValueTableCapacity(settings));
    WalkValueSamples(engine, state, settings, [&table, &engine, expected](const ValueSample& sample) {
        if ((table.x.size() & 0x3FFF) == 0 && expected > 0) engine.setProgress(static_cast<double>(table.x.size()) / expected);
        table.x.push_back(sample.x);
        for (std::size_t k = 0; k < 4; ++k) table.f[k].push_back(sample.f[k]);
        table.fDefined.push_back(sample.fDefined);
        for (std::size_t k = 0; k < 3; ++k) table.derivativeDefined[k].push_back(sample.derivativeDefined[k]);
    });
    return table;
}

std::string_view ValueTableLabel(int row) {
    if (row < 0 || row >= ValueTable::Rows) return {};
    return kLabels[static_cast<std::size_t>(row)];
}

std::string ValueTableNumber(double value, char separator) { return FormatGeneral(value, kValueDigits, separator); }

std::string ValueTableValue(double value, bool defined, char separator) {
    return defined ? ValueTableNumber(value, separator) : std::string("n.d.");
}

bool ValueTableDefined(const ValueTable& table, int k, std::size_t sample) {
    const std::vector<bool>& flags = k == 0 ? table.fDefined : table.derivativeDefined[static_cast<std::size_t>(k - 1)];
    return sample >= flags.size() || flags[sample];
}

std::string ValueTableCell(const ValueTable& table, int column, int row, char separator) {
    if (row < 0 || row >= ValueTable::Rows || column < 0 || column >= table.columnCount()) return {};
    if (column == 0) return std::string(ValueTableLabel(row));
    const auto sample = static_cast<std::size_t>(column - 1);
    if (row == 0) return ValueTableNumber(table.x[sample], separator);
    const int k = row - 1;
    return ValueTableValue(table.f[static_cast<std::size_t>(k)][sample], ValueTableDefined(table, k, sample), separator);
}

void AppendValueLine(std::string& line, const ValueSample& sample, char separator) {
    line += ValueTableNumber(sample.x, separator);
    for (std::size_t k = 0; k < 4; ++k) {
        line += '\t';
        line += ValueTableValue(sample.f[k], k == 0 ? sample.fDefined : sample.derivativeDefined[k - 1], separator);
    }
    line += '\n';
}

void AppendValueLine(std::string& line, const ValueTable& table, std::size_t sample, char separator) {
    AppendValueLine(line,
                    ValueSample{table.x[sample],
                                {table.f[0][sample], table.f[1][sample], table.f[2][sample], table.f[3][sample]},
                                ValueTableDefined(table, 0, sample),
                                {ValueTableDefined(table, 1, sample), ValueTableDefined(table, 2, sample),
                                 ValueTableDefined(table, 3, sample)}},
                    separator);
}

TextGrid ValueTableTexts(const ValueTable& table, char separator) {
    TextGrid grid;
    grid.rows = ValueTable::Rows;
    grid.columns.reserve(static_cast<std::size_t>(table.columnCount()));
    for (int c = 0; c < table.columnCount(); ++c) {
        auto& column = grid.addColumn();
        for (int r = 0; r < ValueTable::Rows; ++r) column[static_cast<std::size_t>(r)] = ValueTableCell(table, c, r, separator);
    }
    return grid;
}

}  // namespace fg
