#pragma once
// The searches of the domain scan between two samples: how a pole, a gap or an edge is told
// and located. Each works through a Probe, which counts its evaluations and keeps a value
// beyond the doubles' range from ending the command.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/domain.h"
#include "analysis/sampling.h"
#include "formula/code.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"
#include "platform/fpfault.h"

namespace fg::detail {

// Places are located far below the distances of the pole test (10^-6), and as finely as the
// user's precision asks for.
inline double Fine(double x, double eps) { return std::min(eps, 1e-9) * std::max(1.0, std::fabs(x)); }

struct Value {
    double y;
    bool defined;
};

// f at one point. The caller keeps the errors quiet.
class Probe {
public:
    Probe(EngineContext& engine, const FunctionState& state) : engine_(engine), state_(state) {}
    // A value beyond the double range counts as undefined here: the scan's looks between the
    // samples must not end the user's command.
    Value operator()(double x) {
        ++evaluations_;
        try {
            const double y = FValue(engine_, state_, 0, x);
            return {y, engine_.ValidResult};
        } catch (const FloatingPointFault&) {
            return {0.0, false};
        }
    }
    EngineContext& engine() { return engine_; }
    const FunctionState& state() { return state_; }
    long long evaluations() const { return evaluations_; }
    void count() { ++evaluations_; }

private:
    EngineContext& engine_;
    const FunctionState& state_;
    long long evaluations_ = 0;
};

struct Found {
    double x;
    double low;
    double high;
    PlaceKind kind;
};

bool Unbounded(Probe& f, double p);
bool TendsToZero(Probe& f, double lastDefined, double e, double side, double eps);
void NarrowEdge(Probe& f, double& defined, double& undefined, double eps);
std::optional<Found> PoleInSignChange(Probe& f, double a, double ya, double b, double yb, double eps);
std::optional<Found> PoleAtPeak(Probe& f, double a, double b, double eps);
std::vector<TCode> Divisors(const TCode& code);
Found DivisorZero(Probe& f, const TCode& divisor, double a, double b);

}  // namespace fg::detail
