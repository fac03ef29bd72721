#pragma once
// What a player sees on the road, read off the scene: the two cars' lanes and everything
// coming down the lanes (traffic cars, police vehicles, licenses, stars) with where it is and
// how fast it moves. It reads only what is drawn: positions, pictures, blinkers; never the
// game's own state. It also finds the panels and buttons on screen for the menus.
#include <array>
#include <cstdint>
#include <string_view>

#include "app/bot/Autopilot.h"
#include "app/bot/SceneIndex.h"
#include "engine/Handle.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace app::bot {

// The objects the autopilot looks for, each under the name the scene gives it.
enum class Sight : uint8_t {
    LeftCar,
    RightCar,
    TransitionPanel,
    QuitPanel,
    OnCancelQuiting,
    SwitchLevelPanel,
    SecondaryHomeButton,
    HomeButton,
    NextretryButton,
    GuideObj2,
    OnPressOk,
    LowCoinWarning,
    CloseShowLowCoinPopUp,
    ShopPanel,
    OnCloseStore,
    MenuPanel,
    LevelTypeCarousel,
    PressPlay,
    LevelTypeCard1,  // the carousel's cards, one a level type
    LevelTypeCard2,
    LevelTypeCard3,
    LevelTypeCard4,
    LevelTypeCard5,
    Count
};

class SceneEyes {
public:
    // Lane centres, left to right, in world x.
    explicit SceneEyes(std::array<float, kLanes> laneX);

    // Fills `out` from the scene; false when the player cars are not on the road.
    bool Look(engine::Scene& scene, float dt, Observation& out);

    // The first active object of that name, as scene.Find answers.
    engine::GameObject* Find(engine::Scene& scene, Sight s) { return index_.Find(scene, size_t(s)); }
    // The object at `rest` under the first object of that name whose path resolves (an active
    // one first), as scene.FindPath answers.
    engine::GameObject* FindPath(engine::Scene& scene, Sight s, std::string_view rest) {
        return index_.FindPath(scene, size_t(s), rest);
    }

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

    SceneIndex index_;
    std::array<float, kLanes> laneX_;
    std::array<Seen, kTracked> seen_{};
    uint64_t frame_ = 0;
    float roadSpeed_ = 0;  // the last downward speed seen; kept while the road holds still
};

}  // namespace app::bot
