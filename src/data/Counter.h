#pragma once
// The counters of the stored records (hints, shuffles, shares, games started and won). A stored record is
// outside input, so its counters are checked when it is read, and no addition ever wraps round.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"

struct Counter {
    // More than any play can earn; a stored counter beyond it is damage.
    static constexpr int kMax = 999999999;

    // value + amount, held within -kMax .. kMax (spending may take a stock below 0: its callers check
    // before they spend).
    static int Add(int value, int amount) {
        const long long sum = static_cast<long long>(value) + amount;
        return static_cast<int>(std::clamp<long long>(sum, -kMax, kMax));
    }

    // A stored counter outside 0 .. kMax becomes 0 (below) or kMax (above), with a log line
    // "<record> repair: <name> <value> is outside 0 to <kMax>, now <new value>". True when it changed.
    static bool Repair(int& value, const std::string& record, const std::string& name) {
        if (value >= 0 && value <= kMax) return false;
        const int repaired = value < 0 ? 0 : kMax;
        engine::Log::Warning(record + " repair: " + name + " " + std::to_string(value) + " is outside 0 to " +
                             std::to_string(kMax) + ", now " + std::to_string(repaired));
        value = repaired;
        return true;
    }
};
