#pragma once
// A tiny platform for engine tests: scripted input, a null audio device that plays a clip for
// its length in frame time, and a record of what was drawn and opened.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace enginetest {

class NullAudio : public engine::AudioDevice {
public:
    struct Channel {
        engine::ClipId clip = 0;
        bool loop = false;
        float volume = 1, left = 0;
    };
    std::map<uint32_t, Channel> channels;
    std::vector<std::pair<uint32_t, engine::ClipId>> oneShots;

    void Play(uint32_t id, engine::ClipId clip, bool loop, float volume) override {
        channels[id] = {clip, loop, volume, engine::AudioClips::Get(clip).length()};
    }
    void Stop(uint32_t id) override { channels.erase(id); }
    void SetVolume(uint32_t id, float v) override {
        if (auto it = channels.find(id); it != channels.end()) it->second.volume = v;
    }
    bool IsPlaying(uint32_t id) override { return channels.count(id) > 0; }
    void PlayOnce(uint32_t id, engine::ClipId clip, float) override { oneShots.emplace_back(id, clip); }
    void Update(float dt) override {
        for (auto it = channels.begin(); it != channels.end();) {
            it->second.left -= dt;
            if (it->second.left <= 0 && !it->second.loop)
                it = channels.erase(it);
            else
                ++it;
        }
    }
};

class TestPlatform : public engine::Platform {
public:
    // Runs during the input poll of the next frame, then is cleared.
    std::function<void(engine::InputState&)> nextInput;
    NullAudio audioDevice;
    std::vector<std::string> opened;
    int renders = 0;
    std::string dataDir;

    void PollInput(engine::InputState& in) override {
        if (nextInput) {
            auto fn = std::move(nextInput);
            nextInput = nullptr;
            fn(in);
        }
    }
    void Render(engine::Scene&) override { ++renders; }
    engine::AudioDevice& audio() override { return audioDevice; }
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool SaveScreenshot(engine::Scene&, const std::string&) override { return false; }
    std::string DefaultDataDir() override { return dataDir; }
    double NowSeconds() override { return 0; }
};

// A fresh temporary folder, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/tl-engine-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

// An engine on the test platform with its store in memory unless a folder is given.
struct EngineFixture {
    TestPlatform platform;
    engine::Engine engine;
    explicit EngineFixture(std::string dataDir = {}, std::string assetsDir = {})
        : engine(platform, Config(dataDir, assetsDir)) {}
    static engine::EngineConfig Config(const std::string& dataDir, const std::string& assetsDir) {
        engine::EngineConfig c;
        c.dataDir = dataDir;
        c.assetsDir = assetsDir;
        c.echoLog = false;
        c.memoryStore = dataDir.empty();
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
    }
};

}  // namespace enginetest
