/*
 * Runs two half-second tweens side by side on activation, one growing the object from 0.6 to full
 * size and one carrying it to the target, then updates the coin status and hides the object.
 */
#include "game/scenery/MoveMe.h"

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "game/ui/ActionManager.h"

using engine::Tweens;
using engine::Vec3;

void MoveMe::OnShown() {
    transform().SetLocalScale(Vec3{0.6f, 0.6f, 0.0f});
    if (!targetPosition) {
        engine::Destroy(owner());
        return;
    }
    MoveMeToTarget();
}

void MoveMe::MoveMeToTarget() {
    journeyStart = transform().position();
    Tweens::ToScale(owner(), Vec3{1.0f, 1.0f, 0.0f}, kFlightTime);
    // A value tween rather than a move, so the flight follows the target if it moves.
    Tweens::Blend(owner(), 0.0f, 1.0f, kFlightTime, [this](float t) { StepJourney(t); }).Then([this] {
        OnJourneyEnd();
    });
}

void MoveMe::StepJourney(float t) {
    const engine::GameObject* target = targetPosition.get();
    if (target == nullptr) return;
    // The end is read anew each step: at t = 0.5 the object is halfway between its start and the
    // target's present place.
    const Vec3 end = target->transform().position();
    transform().SetPosition(journeyStart + (end - journeyStart) * t);
}

void MoveMe::OnJourneyEnd() {
    ActionManager::Instance()->UpdateCoinStatus();
    owner().SetShown(false);
}
