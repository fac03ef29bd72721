/*
 * Routes each change made here through Write, which reads the old total, stores the new one and
 * tells the holder first, then the other listeners. A merge of a late save alters the stored total
 * without passing Write, so a store listener compares the old value with the new one and reports
 * the difference.
 */
#include "game/core/StarAccount.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"

StarAccount::StarAccount(Listener holder) : holder_(std::move(holder)) {
    engine::Engine* running = engine::Engine::Current();
    if (running == nullptr) return;
    store_ = &running->prefs();
    // Stars earned on a run that could not read its save are added to the save's own total.
    store_->SetMergeRule(kKey, engine::MergeRule::AddNetChange);
    mergeListener_ = store_->AddMergeListener([this](const engine::StoreValues& before) {
        auto it = before.find(kKey);
        OnMerged(it == before.end() ? 0 : it->second);
    });
}

// The merge listener captures this, so it must be gone from the store before the account is.
StarAccount::~StarAccount() {
    if (store_) store_->RemoveMergeListener(mergeListener_);
}

int StarAccount::Total() const {
    return engine::Store::GetInt(kKey, 0);
}

void StarAccount::Earn(int stars) {
    Write(Total() + stars, Cause::Earned);
}

void StarAccount::Bank(int stars) {
    Write(Total() + stars, Cause::Banked);
}

bool StarAccount::Spend(int price) {
    const int total = Total();
    if (total < price) return false;
    Write(total - price, Cause::Spent);
    return true;
}

void StarAccount::Set(int total) {
    Write(total, Cause::Set);
}

void StarAccount::Listen(engine::Component& owner, Listener fn) {
    listeners_.push_back({engine::Ref<engine::Component>(&owner), std::move(fn)});
}

void StarAccount::Write(int total, Cause cause) {
    const int before = Total();
    engine::Store::SetInt(kKey, total);
    Tell({before, total, cause});
}

void StarAccount::OnMerged(int before) {
    const int after = Total();
    if (after != before) Tell({before, after, Cause::Merged});
}

void StarAccount::Tell(const Change& change) {
    if (holder_) holder_(change);
    // Entries whose owner has died go first, because their functions may still refer to that
    // owner.
    std::erase_if(listeners_, [](const Entry& e) { return !e.owner; });
    for (const Entry& e : listeners_) e.fn(change);
}
