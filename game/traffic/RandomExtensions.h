#pragma once
// Shuffles that draw from the game's one seeded generator, so a seed replays a run exactly.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Math.h"

class RandomExtensions {
public:
    // A new array with the elements of `source` in random order; `source` is left as it is.
    // Each step takes a random remaining element and fills its hole with the last remaining one.
    template <class T, std::size_t N>
    static std::array<T, N> Randomize(const std::array<T, N>& source) {
        std::array<T, N> working = source;
        std::array<T, N> result{};
        std::size_t out = 0;
        for (std::size_t n = N; n > 0;) {
            const auto i = static_cast<std::size_t>(engine::Random::IntInclusive(0, static_cast<int>(n) - 1));
            result[out++] = working[i];
            --n;
            working[i] = working[n];
        }
        return result;
    }

    template <class T>
    static std::vector<T> Randomize(const std::vector<T>& source) {
        std::vector<T> working = source;
        std::vector<T> result;
        result.reserve(working.size());
        for (std::size_t n = working.size(); n > 0;) {
            const auto i = static_cast<std::size_t>(engine::Random::IntInclusive(0, static_cast<int>(n) - 1));
            result.push_back(working[i]);
            --n;
            working[i] = std::move(working[n]);
        }
        return result;
    }
};
