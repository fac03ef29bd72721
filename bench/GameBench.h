#pragma once
// Small helpers shared by the benchmarks that play the whole game.
#include <sys/types.h>
#include <algorithm>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "engine/FieldRegistry.h"

namespace bench {

// A boolean field the game exposes to the driver ("GameplayManager", "isPlaying"); false if absent.
inline bool Flag(const char* cls, const char* field) {
    if (auto v = engine::DriverFields::Get(cls, field))
        if (auto* b = std::get_if<bool>(&*v)) return *b;
    return false;
}

// The value at fraction `p` (0..1) of the sorted samples, 0 for none.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1) + 0.5))];
}

// Whether a level is being played: started, and neither won nor lost yet.
inline bool InPlay() {
    return Flag("GameplayManager", "isPlaying") && !Flag("GameplayManager", "levelComplete") &&
           !Flag("GameplayManager", "levelFailed");
}

// Resident memory in MB of this process, or of process `pid` (Linux), 0 where unknown.
inline double ResidentMb(pid_t pid = 0) {
    const std::string status = pid > 0 ? "/proc/" + std::to_string(pid) + "/status" : "/proc/self/status";
    std::FILE* f = std::fopen(status.c_str(), "r");
    if (f == nullptr) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024;
}

}  // namespace bench
