#pragma once
// The star account: the player's persisted star total under "CollectedStars". This is the only
// code that writes the key. LevelManager holds the account and keeps the design's GetStars /
// SetTotalStar as its face; the level's stars, the shop, the bank and the ads earn, spend and
// bank through it.
//
// Listeners hear every change with its cause. The labels that count up or down animate their own
// way from the old total to the new one, so a screen follows only the changes no animation covers:
// a save that could not be read at start and was merged in later (its total plus this run's).
#include <functional>
#include <vector>

#include "engine/Handle.h"

namespace engine {
class Component;
class PrefsStore;
}  // namespace engine

class StarAccount {
public:
    static constexpr const char* kKey = "CollectedStars";

    enum class Cause {
        Earned,  // an ad's reward, a bank pack
        Spent,   // a purchase
        Banked,  // a level's stars, at the win or at the end of the level-end count
        Set,     // a total given whole (a test switch, the design's SetTotalStar)
        Merged,  // the save read late, with this run's net change on top of its total
    };
    struct Change {
        int before = 0;
        int after = 0;
        Cause cause = Cause::Set;
    };
    using Listener = std::function<void(const Change&)>;

    // Registers the account's merge rule and listens for merges in the current engine's store.
    // `holder` (the object the account is a member of) hears every change first.
    explicit StarAccount(Listener holder);
    ~StarAccount();
    StarAccount(const StarAccount&) = delete;
    StarAccount& operator=(const StarAccount&) = delete;

    // The stored total (0 when nothing is stored).
    int Total() const;
    void Earn(int stars);
    void Bank(int stars);
    // False, writing nothing, when the total is short of the price; equal is enough.
    bool Spend(int price);
    void Set(int total);

    // `fn` hears every change for as long as `owner` lives (it must not add listeners itself).
    void Listen(engine::Component& owner, Listener fn);

private:
    void Write(int total, Cause cause);
    void Tell(const Change& change);
    void OnMerged(int before);

    struct Entry {
        engine::Ref<engine::Component> owner;
        Listener fn;
    };
    Listener holder_;
    std::vector<Entry> listeners_;
    engine::PrefsStore* store_ = nullptr;
    int mergeListener_ = 0;
};
