#pragma once
// Timed interpolations that the caller runs on one of its own objects: the routine belongs to the
// caller and stops without completing when the caller's object goes away.
#include <functional>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "game/core/Singleton.h"

class AllLerp : public Singleton<AllLerp> {
public:
    // World position of obj from start to end over time / speed seconds, after waitTime.
    engine::Routine MoveLerp(float waitTime, engine::GameObject& obj, engine::Vec3 start, engine::Vec3 end,
                             float time, float speed);
    // As MoveLerp; waitOnCallback seconds after the end value, callback(true).
    engine::Routine MoveLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec3 start,
                                         engine::Vec3 end, float time, float speed, float waitOnCallback,
                                         std::function<void(bool)> callback);
    // Local scale (x, y, 0) of obj; onComplete one frame after the end value.
    engine::Routine ScaleLerp(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                              engine::Vec2 endScale, float time, float speed, std::function<void()> onComplete);
    engine::Routine ScaleLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                                          engine::Vec2 endScale, float time, float speed,
                                          std::function<void(bool)> onComplete);
    // Alpha of the image; red, green and blue are those the image had when the routine started.
    engine::Routine ColorLerp(float waitTime, engine::Image& image, float start, float end, float time,
                              float speed);
};
