#pragma once
// A game started on a save of the test's own: every StartWith begins a new data folder, so the
// cases of a table do not inherit what an earlier case bought, unlocked or logged.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ReplyFixture.h"
#include "tests/support/TempDir.h"

namespace shoptest {

class ShopFixture : public testsupport::ReplyFixture {
protected:
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        if (save_) o.dataDir = save_->str();
        return o;
    }

    // A fresh save holding these keys, then a start of the game on it, up to the shown menu.
    void StartWith(const std::vector<std::pair<std::string, int>>& prefs) {
        // The running game still has the old folder open; it goes only after the game has.
        auto old = std::move(save_);
        save_ = std::make_unique<testsupport::TempDir>();
        StartGame();
        old.reset();
        for (const auto& [key, value] : prefs)
            ASSERT_EQ(Run("prefs set " + key + " " + std::to_string(value)), "ok");
        RestartGame();
        Run("seconds 1.5");
    }

    // One purchase tried on a fresh save holding exactly `price` stars, then on one a star short;
    // `check` is told whether the stars suffice. A fatal failure ends the test, as it would in a
    // test of one case.
    template <class Check>
    void AtPriceAndAStarShort(int price, Check check) {
        for (const bool enough : {true, false}) {
            const int stars = enough ? price : price - 1;
            SCOPED_TRACE(stars);
            StartWith({{"CollectedStars", stars}});
            check(enough);
            if (HasFatalFailure()) return;
        }
    }

    const std::filesystem::path& Data() const { return save_ ? save_->path() : dataDir().path(); }
    int Stars() { return std::stoi(Run("prefs get CollectedStars")); }

private:
    std::unique_ptr<testsupport::TempDir> save_;
};

}  // namespace shoptest
