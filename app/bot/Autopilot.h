#pragma once
// The autopilot's brain: from what a player sees on the road (the cars' lanes, the things
// coming down each lane and how fast) to the lane pair the cars should drive in. It knows
// nothing of the game's classes; SceneEyes turns a scene into an Observation and BotPlayer
// turns decisions into key presses after a reaction delay.
#include <array>
#include <cstdint>
#include <optional>

namespace app::bot {

// Lanes left to right: "ExtremeLeft", "Left", "Right", "ExtremeRight".
inline constexpr int kLanes = 4;

// A pair of lanes the two cars can stand in; the numbers are the swipe results:
// right -> Type1 (Left, ExtremeRight), left -> Type2 (ExtremeLeft, Right),
// up -> Type3 (ExtremeLeft, ExtremeRight), down -> Type4 (Left, Right).
enum class Pair : uint8_t { Type1 = 1, Type2 = 2, Type3 = 3, Type4 = 4 };
enum class Swipe : uint8_t { Right, Left, Up, Down };

Swipe SwipeFor(Pair p);
int LeftLaneOf(Pair p);
int RightLaneOf(Pair p);
bool PairCovers(Pair p, int lane);
std::optional<Pair> PairFromLanes(int leftLane, int rightLane);

enum class ThingKind : uint8_t { Traffic, Police, License, Star };

struct Thing {
    ThingKind kind = ThingKind::Traffic;
    uint8_t laneMask = 0;  // bit i: the thing covers lane i (two bits while it changes lanes)
    float bottom = 0;      // world y of its lower edge
    float top = 0;         // world y of its upper edge
    float speed = 0;       // downward speed in world units per second (>= 0)
    int group = -1;        // things of one traffic set share a group (licenses must all be taken)
};

struct Observation {
    static constexpr int kMaxThings = 64;
    std::array<Thing, kMaxThings> things{};
    int thingCount = 0;
    Pair current = Pair::Type4;  // where the cars are (or are heading to)
    float carBottom = 0;         // world y span of the player cars
    float carTop = 0;
    int levelType = 1;     // which swipes move the cars
    bool hitters = false;  // the cars push police vehicles (level type 5)

    void Add(const Thing& t) {
        if (thingCount < kMaxThings) things[size_t(thingCount++)] = t;
    }
};

struct AutopilotConfig {
    float safeSeconds = 1.1f;     // a pair is safe when nothing dangerous arrives sooner
    float horizonSeconds = 3.0f;  // look no further ahead than this
    float slideSeconds = 0.2f;    // how long a lane slide keeps a car between lanes
};

class Autopilot {
public:
    explicit Autopilot(AutopilotConfig cfg = {}) : cfg_(cfg) {}

    // The pair to drive in now, given what is on the road.
    Pair Decide(const Observation& obs) const;

    // Seconds until something dangerous in the lanes of `p` meets the cars (horizon if none).
    float ThreatTime(const Observation& obs, Pair p) const;
    // How much good (stars, licenses, police to push) the pair collects before its threat.
    float Reward(const Observation& obs, Pair p, float until) const;

    static bool Allowed(int levelType, Pair p);

private:
    bool Dangerous(const Observation& obs, const Thing& t) const;
    AutopilotConfig cfg_;
};

}  // namespace app::bot
