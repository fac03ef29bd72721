/*
 * Scores the lane pairs a level type allows and picks the one the cars should drive in. Decide
 * asks ThreatTime how long each pair stays clear of danger, then passes that time to Reward as the
 * cutoff for counting pickups. Both measure things with ArrivalSeconds and compare lanes as bit
 * masks. Nothing is kept between calls, so the same observation and config give the same pair.
 */
#include "app/bot/Autopilot.h"

#include <algorithm>
#include <limits>

namespace app::bot {

namespace {

constexpr std::array<Pair, 4> kPairs{Pair::Type1, Pair::Type2, Pair::Type3, Pair::Type4};

// One bit per lane, laid out as in Thing::laneMask, so a plain & tells whether a thing meets the
// pair. Type4 (lanes 1 and 2) gives 6, Type1 (lanes 1 and 3) gives 10.
uint8_t MaskOf(Pair p) {
    return uint8_t((1u << LeftLaneOf(p)) | (1u << RightLaneOf(p)));
}

// Seconds until the thing's lower edge reaches the cars' upper edge; 0 while they overlap,
// negative once it is below the cars.
float ArrivalSeconds(const Observation& obs, const Thing& t) {
    if (t.top < obs.carBottom) return -1;
    if (t.bottom <= obs.carTop) return 0;
    // The floor keeps a standing thing from dividing by zero: one unit above the cars at speed 0
    // counts as 2 seconds away.
    float speed = std::max(t.speed, 0.5f);
    return (t.bottom - obs.carTop) / speed;
}

}  // namespace

Swipe SwipeFor(Pair p) {
    switch (p) {
        case Pair::Type1:
            return Swipe::Right;
        case Pair::Type2:
            return Swipe::Left;
        case Pair::Type3:
            return Swipe::Up;
        case Pair::Type4:
            return Swipe::Down;
    }
    return Swipe::Down;
}

int LeftLaneOf(Pair p) {
    return (p == Pair::Type1 || p == Pair::Type4) ? 1 : 0;
}
int RightLaneOf(Pair p) {
    return (p == Pair::Type2 || p == Pair::Type4) ? 2 : 3;
}
bool PairCovers(Pair p, int lane) {
    return lane == LeftLaneOf(p) || lane == RightLaneOf(p);
}

// The order of the arguments matters: (1, 3) is Type1, while (3, 1) and neighbours such as (0, 1)
// match no pair and give nullopt.
std::optional<Pair> PairFromLanes(int leftLane, int rightLane) {
    for (Pair p : kPairs)
        if (LeftLaneOf(p) == leftLane && RightLaneOf(p) == rightLane) return p;
    return std::nullopt;
}

bool Autopilot::Allowed(int levelType, Pair p) {
    if (levelType == 1) return p == Pair::Type1 || p == Pair::Type2;
    if (levelType == 2) return p == Pair::Type3 || p == Pair::Type4;
    return true;
}

bool Autopilot::Dangerous(const Observation& obs, const Thing& t) const {
    if (t.kind == ThingKind::Traffic) return true;
    // A police vehicle only gives way to cars that push.
    return t.kind == ThingKind::Police && !obs.hitters;
}

float Autopilot::ThreatTime(const Observation& obs, Pair p) const {
    const uint8_t mask = MaskOf(p);
    // A car that has to change lanes spends the slide in both lanes.
    const uint8_t sliding = uint8_t(mask | MaskOf(obs.current));
    float threat = cfg_.horizonSeconds;
    for (int i = 0; i < obs.thingCount; ++i) {
        const Thing& t = obs.things[size_t(i)];
        if (!Dangerous(obs, t)) continue;
        float at = ArrivalSeconds(obs, t);
        if (at < 0) continue;
        // With the default 0.2 s slide, going from Type4 to Type1 checks lanes 1, 2 and 3 for
        // traffic arriving in 0.1 s, but just lanes 1 and 3 for traffic arriving in 0.5 s.
        uint8_t lanes = at < cfg_.slideSeconds && p != obs.current ? sliding : mask;
        if (t.laneMask & lanes) threat = std::min(threat, at);
    }
    return threat;
}

float Autopilot::Reward(const Observation& obs, Pair p, float until) const {
    float reward = 0;
    // Licenses count per traffic set: a set is only worth something if the pair takes all of it.
    for (int i = 0; i < obs.thingCount; ++i) {
        const Thing& t = obs.things[size_t(i)];
        if (t.kind == ThingKind::Traffic) continue;
        if (t.kind == ThingKind::Police && !obs.hitters) continue;
        float at = ArrivalSeconds(obs, t);
        // Things that arrive after the pair's own threat don't count, as the cars would be hit
        // before reaching them.
        if (at < 0 || at > until || at > cfg_.horizonSeconds) continue;
        if (!(t.laneMask & MaskOf(p))) continue;
        float weight = 1.0f / (0.3f + at);  // the nearest things matter most
        switch (t.kind) {
            case ThingKind::Star:
                reward += weight;
                break;
            case ThingKind::Police:
                reward += 4 * weight;
                break;
            case ThingKind::License: {
                // A set in lanes 0 and 3 pays 10 times the weight per license to Type3, but costs
                // Type1 5 times the weight, since it would take lane 3's alone.
                bool wholeSet = true;
                for (int j = 0; j < obs.thingCount; ++j) {
                    const Thing& o = obs.things[size_t(j)];
                    if (o.kind == ThingKind::License && o.group == t.group && !(o.laneMask & MaskOf(p)))
                        wholeSet = false;
                }
                reward += wholeSet ? 10 * weight : -5 * weight;
                break;
            }
            case ThingKind::Traffic:
                break;
        }
    }
    return reward;
}

Pair Autopilot::Decide(const Observation& obs) const {
    Pair best = obs.current;
    float bestThreat = -1;
    float bestReward = -std::numeric_limits<float>::infinity();
    bool bestSafe = false;
    for (Pair p : kPairs) {
        if (!Allowed(obs.levelType, p)) continue;
        float threat = ThreatTime(obs, p);
        bool safe = threat >= cfg_.safeSeconds;
        float reward = Reward(obs, p, threat);
        if (p == obs.current) reward += 0.01f;  // stay put unless something is gained
        bool better;
        // Safety comes first, then reward among safe pairs. With the default 1.1 s limit, threats
        // of 1.5 and 3.0 are both safe and reward decides; between 0.4 and 0.9 the later one wins
        // whatever it collects, and reward only settles threats within 0.0001 of each other.
        if (safe != bestSafe)
            better = safe;
        else if (safe)
            better = reward > bestReward;
        else
            better = threat > bestThreat + 1e-4f || (threat > bestThreat - 1e-4f && reward > bestReward);
        if (better) {
            best = p;
            bestThreat = threat;
            bestReward = reward;
            bestSafe = safe;
        }
    }
    return best;
}

}  // namespace app::bot
