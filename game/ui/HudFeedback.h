#pragma once
// The in-game feedback: the pool of flying stars, the star counter and its pulse, the menu's star
// total, the crash and license flashes of the screen edges, the streak pulse, the missed-streak
// picture and the level-end headlines. The objects and settings are the screen controller's
// fields, which the scene builder sets and the driver reads; this piece works on them.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

class HudFeedback {
public:
    // What the feedback shows and where; all of it belongs to the screen controller.
    struct Objects {
        engine::Scene::Template& starUI;
        engine::Ref<engine::Image>& menuStarImg;
        engine::Ref<engine::Text>& totalStarText;
        int& totalGameStar;
        engine::Ref<engine::GameObject>& starCounterObj;
        engine::Ref<engine::Text>& streakTxt;
        engine::Ref<engine::Text>& starCountShow;
        engine::Ref<engine::GameObject>& starPosition;
        engine::Ref<engine::GameObject>& alertObj;
        engine::Ref<engine::Image>& l_Alert;
        engine::Ref<engine::Image>& r_alert;
        std::vector<std::string>& praise;
        std::vector<std::string>& loseMessage;
        std::vector<engine::Ref<engine::GameObject>>& uiStarPool;
        int& amountToPool;
        engine::Color& redLite;
        engine::Color& redDark;
        engine::Color& cyanLite;
        engine::Color& cyanDark;
        // Held while ShowAlertCanvas(false) cancels every tween (see ActionManager).
        bool& cancellingTweens;
    };

    // `host` runs the feedback's tweens and routines.
    HudFeedback(engine::Component& host, Objects objects) : host_(host), o_(objects) {}

    void CreateStarPool();
    engine::GameObject* GetPooledStar();
    void ResetPooledStars();
    void UpdateCoinStatus();
    void CoinUiToUi(engine::GameObject* fromPosition, engine::GameObject* toPosition);
    void SetStars();
    void ShowAlertCanvas(bool accident);
    void LicenseCollectEffectCanvas(bool starCollected);
    void ScaleStreakText(bool streakGot);
    void StreakMissed(engine::Ref<engine::Image> image);
    std::string RandomPraiseText();
    std::string RandomLoseText();

private:
    engine::Component& host_;
    Objects o_;

    void SetAlertColour(engine::Color colour);
    static void PulseScale(engine::GameObject& target);
    static engine::Routine DestroyWhenLanded(engine::Ref<engine::GameObject> star);
};
