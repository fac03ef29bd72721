#pragma once
// What a player sees on the road, read off the scene: the two cars' lanes and everything
// coming down the lanes (traffic cars, police vehicles, licenses, stars) with where it is and
// how fast it moves. It reads only what is drawn: positions, pictures, blinkers; never the
// game's own state.
#include <array>
#include <cstdint>

#include "app/bot/Autopilot.h"
#include "engine/Handle.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace app::bot {

class SceneEyes {
public:
    // Lane centres, left to right, in world x.
    explicit SceneEyes(std::array<float, kLanes> laneX);

    // Fills `out` from the scene; false when the player cars are not on the road.
    bool Look(engine::Scene& scene, float dt, Observation& out);

    // The lane nearest to world x.
    int LaneAt(float x) const;

private:
    struct Seen {
        engine::ObjectId id{};
        float x = 0, y = 0;
        uint64_t frame = 0;
    };
    static constexpr size_t kTracked = 128;

    uint8_t LaneMask(float x, float vx, bool blinkLeft, bool blinkRight) const;
    Seen* Track(engine::ObjectId id);

    std::array<float, kLanes> laneX_;
    std::array<Seen, kTracked> seen_{};
    uint64_t frame_ = 0;
    float roadSpeed_ = 0;  // the last downward speed seen; kept while the road holds still
};

}  // namespace app::bot
