/*
 * Turns the simulation library's answers into Python objects. Each entry point reads the flags
 * into settings, computes in C++ and then builds dicts, lists or numpy arrays from the result. The
 * runs, expected paths and rest points are computed with the GIL released, so Python objects are
 * made only before or after that scope; the equilibria are computed with the GIL held. Arrays are
 * laid out turn, population, strategy, with populations() giving the middle size.
 */
#include "python/models.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "experiment/runvalues.h"
#include "experiment/theory.h"
#include "python/options.h"
#include "sim/expectedpath.h"
#include "sim/game.h"
#include "sim/inplay.h"
#include "sim/payoffrules.h"
#include "sim/restpoint.h"
#include "sim/run.h"
#include "sim/summary.h"

namespace tussle::python {

using namespace experiment;

namespace {

// Python's Fraction reduces to lowest terms, so 2/4 arrives as Fraction(1, 2), and it raises
// ZeroDivisionError for a zero denominator. Needs the GIL.
py::object fraction(long long num, long long den) {
    return py::module_::import("fractions").attr("Fraction")(num, den);
}

py::str name(Strategy s) { return py::str(std::string(strategyname(s))); }

int populations(const SimulationSettings& s) { return s.mode == PopulationMode::TwoPopulations ? 2 : 1; }

// The settings of one point; a swept setting is refused.
SimulationSettings onepoint(const std::vector<std::string>& args) {
    // A refused flag already raises ValueError inside readoptions. Flags that pass but leave an
    // axis in the sweep are refused here, and the message quotes the first such axis alone.
    const Sweep sweep = readoptions(args).sweep;
    if (!sweep.axes.empty()) {
        const Axis& a = sweep.axes.front();
        throw py::value_error("--" + std::string(fieldinfo(a.field).name) + " " + a.text +
                              ": one value only; allowed: one value of each setting");
    }
    return sweep.base;
}

py::list names(const std::vector<Strategy>& strategies) {
    py::list out;
    for (const Strategy s : strategies) out.append(name(s));
    return out;
}

// There is no default case, so a compiler's switch warning can point at an enumerator added later;
// the empty string is reached only by a value outside the three.
const char* stabilityname(Stability s) {
    switch (s) {
        case Stability::EvolutionarilyStable: return "evolutionarily stable";
        case Stability::NeutrallyStable: return "neutrally stable";
        case Stability::Unstable: return "unstable";
    }
    return "";
}

}  // namespace

py::dict onerun(const std::vector<std::string>& args) {
    const BatchOptions options = readoptions(args);
    const SimulationSettings settings = options.sweep.base;
    const int pops = populations(settings);
    // The array is allocated while the GIL is held. The run then writes through the raw pointer
    // alone, which touches no Python object.
    py::array_t<std::int64_t> counts({settings.turns, pops, strategycount});
    std::int64_t* out = counts.mutable_data();
    // Declared outside the block so that it outlives the scope without the GIL and can be read for
    // the summary.
    RunOutcome outcome;
    {
        py::gil_scoped_release free;
        SeededRandom random(options.replay);
        // Turns count from 1 and rows from 0. With four strategies and two populations, turn 3
        // starts at 2 * 2 * 4 = 16 and its second population at 20. The cast comes first so that
        // the product is formed in size_t, not int.
        outcome = runturns(settings, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            std::int64_t* row = out + static_cast<std::size_t>(turn - 1) * pops * strategycount;
            for (int s = 0; s < strategycount; ++s) {
                row[s] = pop1[static_cast<std::size_t>(s)];
                if (pops == 2) row[strategycount + s] = pop2[static_cast<std::size_t>(s)];
            }
        });
    }
    py::dict summary;
    const RunValues values = runvalues(outcome);
    // Names and values are paired by position, so valuenames must keep the order of RunValues. A
    // value the run doesn't have becomes None.
    for (std::size_t i = 0; i < values.size(); ++i)
        summary[valuenames[i]] = values[i] ? fraction(values[i]->num, values[i]->den) : py::none();
    py::dict result;
    result["counts"] = counts;
    result["summary"] = summary;
    result["seed"] = options.replay;
    return result;
}

py::object expectedcounts(const std::vector<std::string>& args) {
    const SimulationSettings settings = onepoint(args);
    // The lambda is called at once: path can be const, and the GIL is back before the array below
    // is made. If expectedpath throws, unwinding takes the GIL again before pybind11 turns the
    // exception into a Python one.
    const ExpectedPath path = [&] {
        py::gil_scoped_release free;
        return expectedpath(settings);
    }();
    const int pops = populations(settings);
    py::array_t<double> counts({path.turns(), pops, strategycount});
    double* out = counts.mutable_data();
    // Entry 0 of the path is the state before the first turn. Starting at 1 leaves it out, so row
    // 0 of the array is the state after turn 1.
    for (int t = 1; t <= path.turns(); ++t) {
        for (int p = 0; p < pops; ++p) {
            for (int s = 0; s < strategycount; ++s)
                *out++ = path.counts[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)]
                                    [static_cast<std::size_t>(s)];
        }
    }
    return counts;
}

py::object expectedshares(const std::vector<std::string>& args) {
    const SimulationSettings settings = onepoint(args);
    const ExpectedPath path = [&] {
        py::gil_scoped_release free;
        return expectedpath(settings);
    }();
    const int pops = populations(settings);
    py::array_t<double> shares({path.turns(), pops, strategycount});
    double* out = shares.mutable_data();
    // shares[t] as counts[t]: the mean shares after turn t, NaN where no members are expected.
    for (int t = 1; t <= path.turns(); ++t) {
        // An entry of path.shares has a third element for both populations together; the loop
        // stops at pops and so leaves it out.
        for (int p = 0; p < pops; ++p) {
            for (int s = 0; s < strategycount; ++s)
                *out++ = path.shares.at(
                    static_cast<std::size_t>(t))[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)];
        }
    }
    return shares;
}

py::dict restpointrecords(const std::vector<std::string>& args) {
    const SimulationSettings settings = onepoint(args);
    const RestPoints rest = [&] {
        py::gil_scoped_release free;
        return restpoints(settings);
    }();
    const int pops = populations(settings);
    py::list points;
    for (const RestPoint& r : rest.points) {
        py::list shares;
        for (int p = 0; p < pops; ++p) {
            py::dict population;
            // Only strategies in play get a key, while exact and share are indexed by the
            // strategy's slot among all strategies.
            for (const Strategy s : rest.inplay[static_cast<std::size_t>(p)]) {
                const auto i = static_cast<std::size_t>(slot(s));
                const auto& exact = r.exact[static_cast<std::size_t>(p)][i];
                population[name(s)] = exact ? fraction(exact->num, exact->den)
                                            : py::float_(r.share[static_cast<std::size_t>(p)][i]);
            }
            shares.append(population);
        }
        py::dict point;
        point["shares"] = shares;
        point["inside"] = r.inside;
        point["attracting"] = r.attracting;
        points.append(point);
    }
    py::list inplay;
    for (int p = 0; p < pops; ++p) inplay.append(names(rest.inplay[static_cast<std::size_t>(p)]));
    py::dict out;
    out["points"] = points;
    out["inplay"] = inplay;
    out["noencounter"] = rest.noencounter;
    out["continua"] = rest.continua;
    return out;
}

py::dict equilibriumrecords(const std::vector<std::string>& args) {
    const SimulationSettings settings = onepoint(args);
    const GameAnswer answer = analysegame(strategiesinplay(settings), rowpayoffs(settings));
    py::list equilibria;
    for (const Equilibrium& e : answer.equilibria) {
        py::dict mix, payoffs;
        // mix and payoff run parallel to answer.strategies, so i is a position in that list and
        // not a strategy's slot.
        for (std::size_t i = 0; i < answer.strategies.size(); ++i) {
            mix[name(answer.strategies[i])] = fraction(e.mix[i].num, e.mix[i].den);
            payoffs[name(answer.strategies[i])] = fraction(e.payoff[i].num, e.payoff[i].den);
        }
        py::dict record;
        record["mix"] = mix;
        record["payoffs"] = payoffs;
        record["stability"] = stabilityname(e.stability);
        record["alternatives"] = names(e.alternatives);
        equilibria.append(record);
    }
    py::list continua;
    for (const auto& [i, j] : answer.continua) continua.append(py::make_tuple(i, j));
    py::dict out;
    out["strategies"] = names(answer.strategies);
    out["equilibria"] = equilibria;
    out["continua"] = continua;
    return out;
}

}  // namespace tussle::python
