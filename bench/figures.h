// A measured figure with its limit, how it is timed, and the table of them all.
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace nexo::bench {

struct Figure {
    enum class Bound { AtMost, AtLeast };

    std::string name;
    std::string unit;
    double value;
    double limit;
    Bound bound = Bound::AtMost;
    std::string referenceName;  // empty for a figure without a reference
    double reference = 0;
};

using Figures = std::vector<Figure>;

Figures LinkFigures();
Figures StartFigures();
Figures ProjectFigures();
Figures CardWindowFigures();
// When not empty, the card windows are timed for these types only.
std::set<int>& OnlyCardTypes();

class Stopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point start_ = Clock::now();
};

// The median, over several rounds, of the time that one call takes.
double MedianMs(const std::function<void()>& work);
// The same for work that times itself, and returns seconds.
double MedianMsOfSelfTimed(const std::function<double()>& work);

// The median time of each of two kinds of work, each of which times itself and returns seconds, over rounds
// that take both, each first in every other round, so that a busy spell of the machine falls on both alike.
struct MedianPair {
    double first;
    double second;
};
MedianPair MedianMsTakingTurns(const std::function<double()>& first, const std::function<double()>& second,
                               int rounds);

// Throws unless the condition holds: how fast something fails is of no interest.
void Require(bool condition, const std::string& what);

void PrintTable(const Figures& figures);

}  // namespace nexo::bench
