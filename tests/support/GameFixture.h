#pragma once
// A gtest fixture with a fresh game for each test: a new empty data folder, the headless backend,
// seed 1, and the whole game scene (or the scene a test builds itself).
//
//   class MyTest : public testsupport::GameFixture {};
//   TEST_F(MyTest, PlayStartsALevel) {
//       Run("seconds 1");
//       EXPECT_EQ(Run("press PressPlay"), "ok");
//       EXPECT_EQ(Get("GameplayManager.isPlaying"), "true");
//   }
//
// Run() takes any driver line and returns its reply, so a test reads like a driver script; the
// Game itself (game()) gives the engine and the scene for direct checks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Driver.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { StartGame(); }
    void TearDown() override {
        driver_.reset();
        game_.reset();
    }

    // Override to change what every test of a suite starts with.
    virtual app::GameOptions Options() {
        app::GameOptions o;
        o.dataDir = data_.str();
        o.seed = 1;
        return o;
    }

    // Drops the running game and starts a new one on the same data folder (a restart of the app),
    // optionally with other options or a scene of the test's own.
    void StartGame(std::function<void(engine::Scene&)> buildScene = {}) {
        driver_.reset();
        game_.reset();
        app::GameOptions o = Options();
        if (buildScene) o.buildScene = std::move(buildScene);
        game_ = std::make_unique<app::Game>(std::move(o));
        driver_ = std::make_unique<app::Driver>(*game_);
    }
    void RestartGame() { StartGame(); }

    // One driver line; a blank or comment line answers "".
    std::string Run(std::string_view line) { return driver_->Execute(line).value_or(""); }
    std::string Get(std::string_view expr) { return Run("get " + std::string(expr)); }
    void Frames(int n) { Run("frames " + std::to_string(n)); }
    void Seconds(double s) { Frames(app::FramesForSeconds(s)); }

    app::Game& game() { return *game_; }
    engine::Engine& engine() { return game_->engine(); }
    engine::Scene& scene() { return game_->scene(); }
    const TempDir& dataDir() const { return data_; }

private:
    TempDir data_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Driver> driver_;
};

}  // namespace testsupport
