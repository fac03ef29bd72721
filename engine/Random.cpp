/*
 * Draws pseudo-random numbers from one state shared by the whole program, so the order of calls
 * decides what each caller gets. Saving the state and setting it again replays the same draws.
 */
#include <cmath>
#include <utility>

#include "engine/Math.h"

namespace engine {

namespace {
// splitmix64 seeding a xoshiro256** generator: small, fast and the same on every platform.
uint64_t gState[4] = {1, 2, 3, 4};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // The four words come from different x values, so they cannot all be 0, a state the generator
    // would never leave.
    uint64_t x = seed;
    for (auto& s : gState) s = SplitMix(x);
}

Random::State Random::GetState() {
    return {gState[0], gState[1], gState[2], gState[3]};
}

void Random::SetState(const State& state) {
    for (size_t i = 0; i < 4; ++i) gState[i] = state[i];
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Random::Uniform(float a, float b) {
    return a + (b - a) * Value();
}

int Random::IntInclusive(int a, int b) {
    if (b < a) std::swap(a, b);
    // Widened to 64 bits because the full int range spans 2^32 values. For 3 and 1 the swap gives
    // 1..3, span 3, and a draw of 7 returns 1 + 7 % 3 = 2.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int(int64_t(a) + int64_t(NextU64() % span));
}

int Random::IntHalfOpen(int a, int b) {
    // An empty range uses up no draw.
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(NextU64() % span));
}

}  // namespace engine
