#pragma once
// The backend for tests, automation and simulation: no window, a fixed 1/60 s clock, a null
// audio device and input that comes only from a script.
#include <functional>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "platform/headless/NullAudioDevice.h"
#include "platform/headless/ScriptedInput.h"

namespace platform {

class HeadlessPlatform : public engine::Platform {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Draws the scene into a PNG; headless has no drawing of its own, so the app lends it one.
    using Screenshotter = std::function<bool(engine::Scene&, const std::string& file)>;

    explicit HeadlessPlatform(std::string dataDir = {}, Screenshotter screenshotter = {})
        : dataDir_(std::move(dataDir)), screenshotter_(std::move(screenshotter)) {}

    void PollInput(engine::InputState& input) override;
    void Render(engine::Scene& /*scene*/) override { ++framesRendered_; }
    bool drawsFrames() const override { return false; }
    bool pointerInputPending() const override { return scripted_.pointerPending(); }
    engine::AudioDevice& audio() override { return audio_; }
    bool OpenURL(const std::string& url) override;
    bool SaveScreenshot(engine::Scene& scene, const std::string& file) override;
    std::string DefaultDataDir() override { return dataDir_; }
    // Simulated: one frame time per poll, so runs are the same on every machine.
    double NowSeconds() override { return double(polls_) * double(kFrameTime); }
    std::string Name() const override { return "headless"; }

    ScriptedInput& scripted() { return scripted_; }
    NullAudioDevice& nullAudio() { return audio_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    long framesRendered() const { return framesRendered_; }

private:
    std::string dataDir_;
    Screenshotter screenshotter_;
    ScriptedInput scripted_;
    NullAudioDevice audio_;
    std::vector<std::string> openedUrls_;
    long polls_ = 0;
    long framesRendered_ = 0;
};

}  // namespace platform
