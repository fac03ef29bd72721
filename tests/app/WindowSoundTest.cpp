// The window's sound device opens once the first frame is on the screen; what the game started
// meanwhile (its music loop) carries on there, a loop that was paused stays paused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

TEST(WindowSound, TheDeviceOpensAfterTheFirstFrameAndTheMusicStartedBeforeGoesOnThere) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that opens anywhere
    engine::AudioSource* music = nullptr;
    engine::AudioSource* paused = nullptr;
    app::GameOptions o;
    o.backend = app::Backend::Window;
    o.width = 180;
    o.height = 320;
    o.buildScene = [&](engine::Scene& s) {
        engine::AudioClip tone{"tone", 44100, std::vector<int16_t>(44100, 1000), 1};
        const engine::ClipId clip = engine::AudioClips::Register(tone);
        s.CreateObject("Camera").AddComponent<engine::Camera>();
        for (engine::AudioSource** source : {&music, &paused}) {
            *source = &s.CreateObject("Source").AddComponent<engine::AudioSource>();
            (*source)->clip = clip;
            (*source)->loop = true;
        }
    };
    app::Game game(o);
    if (game.window() == nullptr) GTEST_SKIP() << "no SDL window: " << game.error();
    music->Play();
    paused->Play();
    paused->Pause();
    game.Step();
    EXPECT_EQ(dynamic_cast<platform::SdlAudioDevice*>(&game.window()->audio()), nullptr)
        << "no sound device before the first frame is shown";
    game.Step();
    auto* device = dynamic_cast<platform::SdlAudioDevice*>(&game.window()->audio());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(device->IsPlaying(music->sourceId()));
    EXPECT_FALSE(paused->isPlaying());
    paused->UnPause();
    EXPECT_TRUE(device->IsPlaying(paused->sourceId()));
}

}  // namespace
