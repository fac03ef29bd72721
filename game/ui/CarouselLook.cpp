/*
 * Redraws the page dots only when the level type differs from the last one drawn, and keeps each
 * card's lock cover in step with its buy button.
 */
#include "game/ui/CarouselLook.h"

#include "game/levels/LevelManager.h"

// Drawn again by the next Update whenever the menu comes back.
void CarouselDots::OnShown() {
    shown = -1;
}

void CarouselDots::Update() {
    const int type = LevelManager::Instance()->levelType;
    if (type != shown) Show(type);
}

void CarouselDots::Show(int levelType) {
    shown = levelType;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        engine::Image* dot = dots[i].get();
        if (dot == nullptr) continue;
        // Level types count from 1: type 3 lights dots[2], and a type outside the row leaves every
        // dot unlit.
        const bool on = static_cast<int>(i) + 1 == levelType;
        dot->color = on ? lit : unlit;
        dot->transform().SetLocalScale(on ? engine::Vec3{1.3f, 1.3f, 1} : engine::Vec3{1, 1, 1});
    }
}

void LockedCardCover::AfterUpdate() {
    engine::GameObject* button = buyButton.get();
    engine::GameObject* picture = cover.get();
    if (button == nullptr || picture == nullptr) return;
    const bool locked = button->shownSelf();
    if (picture->shownSelf() != locked) picture->SetShown(locked);
}
