// The save banner in the whole game: shown while the store cannot write, gone (with the file
// caught up) once it can, never in the way of a touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "tests/support/GameFixture.h"

namespace {

class SaveBannerTest : public testsupport::GameFixture {
protected:
    bool BannerShown() { return Get("SaveBanner.activeInHierarchy") == "true"; }

    // Caps the file where it stands and writes long keys until one does not fit.
    void FillTheDisk() {
        engine().prefs().SetMaxPages(1);  // SQLite keeps the pages it has, and takes no more
        const std::string pad(300, 'x');
        for (int i = 0; i < 200 && engine().prefs().lastError().empty(); ++i)
            Run("prefs set Car_" + std::to_string(i) + pad + " 1");
        ASSERT_FALSE(engine().prefs().lastError().empty()) << "the store never filled up";
    }
};

TEST_F(SaveBannerTest, AFullDiskShowsTheBannerUntilTheFileHasCaughtUp) {
    Run("seconds 1");
    EXPECT_FALSE(BannerShown()) << "saving works";

    FillTheDisk();
    Run("prefs set CollectedStars 77");  // made while full: kept in memory
    Run("frames 1");
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(Get("saveBannerText.text").find('/'), std::string::npos) << "the banner names no file";

    // The banner lets touches through to whatever is under it.
    engine::GameObject* banner = scene().Find("SaveBanner");
    ASSERT_NE(banner, nullptr);
    engine::Rect r = banner->FindOwn<engine::UiRect>()->ScreenRect();
    engine::GameObject* hit = engine().ui().Raycast({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_TRUE(hit == nullptr || !hit->transform().IsChildOf(banner->transform()));

    Run("seconds 10");
    EXPECT_TRUE(BannerShown()) << "still full: retries fail quietly";

    engine().prefs().SetMaxPages(1000000);  // space again; the game writes nothing by itself
    Run("seconds 5.1");
    engine().prefs().WaitForWrites();  // the retry the frames asked for, made on the writer thread
    Run("frames 1");
    EXPECT_FALSE(BannerShown()) << "a retry caught the file up";
    EXPECT_EQ(engine().prefs().lastError(), "");

    RestartGame();
    EXPECT_EQ(Run("prefs get CollectedStars"), "77") << "the write made while full reached the file";
    Run("frames 1");
    EXPECT_FALSE(BannerShown());
}

class UnusableFolderTest : public SaveBannerTest {
protected:
    app::GameOptions Options() override {
        app::GameOptions o = SaveBannerTest::Options();
        std::filesystem::path occupied = std::filesystem::path(o.dataDir) / "occupied";
        std::ofstream(occupied) << "a file where the save folder should be";
        o.dataDir = (occupied / "save").string();
        return o;
    }
};

TEST_F(UnusableFolderTest, AFolderThatCannotHoldASaveShowsTheBannerFromTheStart) {
    Run("frames 1");
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Run("press PressPlay"), "ok") << "play goes on";
    Run("seconds 6");  // objective card, then the cars drive in
    EXPECT_EQ(Get("GameplayManager.isPlaying"), "true");
    EXPECT_TRUE(BannerShown());
}

}  // namespace
