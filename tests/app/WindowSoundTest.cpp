// The window's sound device opens once the first frame is on the screen; what the game started
// meanwhile (its music loop) carries on there, a loop that was paused stays paused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "app/Game.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenWindow.h"

namespace {

TEST(WindowSound, TheDeviceOpensAfterTheFirstFrameAndTheMusicStartedBeforeGoesOnThere) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that opens anywhere
    engine::AudioSource* music = nullptr;
    engine::AudioSource* paused = nullptr;
    testsupport::UseOffscreenWindow();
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

// The device mixes on its own thread at the system's pace: this waits for it, a little at most.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(WindowSound, AClipEndsALoopGoesOnAndOneShotsNeverCutASource) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::EngineFixture fixture;  // the clips' registry
    const engine::ClipId blip =
        engine::AudioClips::Register({"blip", 44100, std::vector<int16_t>(2205, 3000), 1});  // 50 ms
    const engine::ClipId hum =
        engine::AudioClips::Register({"hum", 44100, std::vector<int16_t>(4410, 500), 1});
    // Another format is converted once, to what the device plays.
    const engine::ClipId stereo =
        engine::AudioClips::Register({"stereo", 22050, std::vector<int16_t>(2 * 2205, 800), 2});
    // Clips the registry can make again are let go of once the device holds them.
    engine::AudioClips::SetSampleSource([](std::string_view name) {
        return engine::AudioClip{std::string(name), 44100, std::vector<int16_t>(2205, 3000), 1};
    });
    platform::SdlAudioDevice device;
    if (!device.ok()) GTEST_SKIP() << "no audio device";
    device.Play(1, blip, false, 1);
    device.Play(2, hum, true, 0.5f);
    device.Play(3, stereo, false, 1);
    EXPECT_TRUE(device.IsPlaying(1));
    // More one-shots than the pool holds: the oldest give way, the sources play on.
    for (int i = 0; i < 40; ++i) device.PlayOnce(4, blip, 1);
    EXPECT_TRUE(device.IsPlaying(1));
    EXPECT_TRUE(device.IsPlaying(2));
    EXPECT_TRUE(Within(std::chrono::seconds(3), [&] { return !device.IsPlaying(1) && !device.IsPlaying(3); }))
        << "a clip that ends stops playing";
    EXPECT_TRUE(device.IsPlaying(2)) << "a loop goes on";
    device.Pause(2);
    EXPECT_FALSE(device.IsPlaying(2));
    device.Resume(2);
    EXPECT_TRUE(device.IsPlaying(2));
    device.Stop(2);
    EXPECT_FALSE(device.IsPlaying(2));
    // The device holds what it plays; the clip's own copy went, its length stays.
    EXPECT_TRUE(engine::AudioClips::Get(blip).samples.empty());
    EXPECT_FLOAT_EQ(engine::AudioClips::Get(blip).length(), 0.05f);
}

// SDL's close of a device waits for the device's thread, which PulseAudio can leave asleep for two
// seconds after the device opened: a game the process ends with stops its sound at once (SDL mixes
// no more of it) and leaves the closing to the exit. Any other game closes its device.
TEST(WindowSound, AGameTheProcessEndsWithSilencesItsDeviceAndLeavesItOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::UseOffscreenWindow();
    for (const bool endsProcess : {true, false}) {
        SCOPED_TRACE(endsProcess ? "the process ends with the game" : "the process goes on");
        SDL_AudioDeviceID id = 0;
        {
            app::GameOptions o;
            o.backend = app::Backend::Window;
            o.width = 180;
            o.height = 320;
            o.endsProcess = endsProcess;
            o.buildScene = [](engine::Scene& s) { s.CreateObject("Camera").AddComponent<engine::Camera>(); };
            app::Game game(o);
            if (game.window() == nullptr) GTEST_SKIP() << "no SDL window: " << game.error();
            game.Step();
            game.Step();
            auto* device = dynamic_cast<platform::SdlAudioDevice*>(&game.window()->audio());
            ASSERT_NE(device, nullptr);
            id = device->deviceId();
            ASSERT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_PLAYING);
        }
        if (!endsProcess) {
            EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_STOPPED) << "closed";
            continue;
        }
        // Paused under the device's lock: SDL calls no mix of the game that went.
        EXPECT_EQ(SDL_GetAudioDeviceStatus(id), SDL_AUDIO_PAUSED);
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace
