/*
 * Plays a house ad as a small state machine that advances only when Pump is called. Initialize
 * starts the load timer, Pump turns it into ready, and Show moves from ready to showing. Show and
 * Skip never call listeners themselves: they queue outcomes in pending, and Pump hands these out
 * one per call. Each shown ad ends in EndShow, which hides the card, tells the listeners the
 * result and starts the next load.
 */
#include "game/services/HouseAdService.h"
#include "game/ui/GameText.h"

#include <algorithm>
#include <cmath>

namespace {
// Frame times summed in floats fall a hair short of whole seconds.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void HouseAdService::Initialize(const std::string& /*gameId*/, bool /*testMode*/) {
    // The house service has no account: any identifier is accepted.
    if (initialized) return;
    initialized = true;
    StartLoading();
}

bool HouseAdService::IsReady(std::string_view /*placementId*/) const {
    return initialized && ready && !showing;
}

void HouseAdService::StartLoading() {
    ready = false;
    // In mode None nothing loads, so IsReady stays false until SetMode picks another mode.
    loading = currentMode != Mode::None;
    loadTimer = 0;
}

void HouseAdService::SetMode(Mode m) {
    currentMode = m;
    if (m == Mode::None) {
        ready = false;
        // A load begins here only when none is under way and no ad is ready or showing; a showing
        // ad starts the next load itself through EndShow.
        loading = false;
    } else if (initialized && !ready && !loading && !showing) {
        StartLoading();
    }
}

bool HouseAdService::ParseMode(std::string_view text, Mode& out) {
    if (text == "ready")
        out = Mode::Ready;
    else if (text == "skip")
        out = Mode::Skip;
    else if (text == "fail")
        out = Mode::Fail;
    else if (text == "none")
        out = Mode::None;
    else
        return false;
    return true;
}

void HouseAdService::AddListener(AdListener& listener) {
    // A listener added twice is kept once, so it gets each callback once.
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back(&listener);
}

void HouseAdService::RemoveListener(AdListener& listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

void HouseAdService::Show(std::string_view placementId) {
    placement = std::string(placementId);
    if (showing) return;
    if (!IsReady(placementId)) {
        // A refused request still answers through the queue: Pump later reports the error and then
        // a Failed result.
        pending.emplace_back(Pending::Failed, "not ready");
        return;
    }
    ready = false;
    showing = true;
    showTimer = 0;
    // No real countdown value is negative, so -1 makes UpdateCountdown write the first number.
    shownSecond = -1;
    pending.emplace_back(Pending::Started, "");
    switch (currentMode) {
        case Mode::Skip:
            pending.emplace_back(Pending::Skipped, "");
            break;
        case Mode::Fail:
            // Fails once playing has begun, the way a stream that breaks off does.
            pending.emplace_back(Pending::Failed, "the house ad could not be played");
            break;
        // Only mode Ready gets here, since SetMode clears ready for None. Finished is queued later
        // by Pump, once the time has run.
        default:
            ShowCard(true);
            UpdateCountdown();
            break;
    }
}

void HouseAdService::Skip() {
    if (!showing || currentMode != Mode::Ready) return;
    ShowCard(false);
    pending.emplace_back(Pending::Skipped, "");
}

void HouseAdService::ShowCard(bool visible) {
    // Bound once, on the first showing; binding at every ad would queue several skips for one
    // click.
    if (visible && !skipBound && skipButton) {
        skipBound = true;
        skipButton->WhenClicked([this] { Skip(); });
    }
    if (auto* card = adCard.get()) card->SetShown(visible);
}

void HouseAdService::UpdateCountdown() {
    // With adSeconds at 5, a timer of 0.99995 leaves 3.99995 after the slack and shows 4; without
    // the slack it would still show 5.
    const int left = std::max(0, static_cast<int>(std::ceil(adSeconds - showTimer - kTimeSlack)));
    if (left == shownSecond) return;
    shownSecond = left;
    if (auto* t = countdownText.get()) t->text = ui::TrN("Reward in %d", "Reward in %d", left);
}

void HouseAdService::EndShow(ShowResult result) {
    // Cleared before the callbacks, so a listener asking IsShowing sees the ad as over. The next
    // load starts only after them, so a Show from inside OnAdFinished is answered as not ready.
    showing = false;
    ShowCard(false);
    for (AdListener* l : std::vector<AdListener*>(listeners)) l->OnAdFinished(placement, result);
    StartLoading();
}

void HouseAdService::Pump(float frameTime) {
    if (loading) {
        loadTimer += frameTime;
        if (loadTimer + kTimeSlack >= loadSeconds && currentMode != Mode::None) {
            loading = false;
            ready = true;
            // The loop runs over a copy, because a callback may add or remove listeners and so
            // invalidate the member's iterators.
            for (AdListener* l : std::vector<AdListener*>(listeners)) l->OnAdReady(placement);
        }
    }
    // The clock waits for an empty queue: it starts after Started is delivered and stands still
    // while a skip is waiting.
    if (showing && currentMode == Mode::Ready && pending.empty()) {
        showTimer += frameTime;
        UpdateCountdown();
        if (showTimer + kTimeSlack >= adSeconds) pending.emplace_back(Pending::Finished, "");
    }
    if (pending.empty()) return;
    // Deliver one callback per frame, as the network SDK's queued main-thread callbacks arrive.
    auto [kind, message] = pending.front();
    // Removed before it is delivered, so a callback that calls Show appends to a queue that no
    // longer holds this entry.
    pending.erase(pending.begin());
    switch (kind) {
        case Pending::Started:
            for (AdListener* l : std::vector<AdListener*>(listeners)) l->OnAdStarted(placement);
            break;
        case Pending::Skipped:
            EndShow(ShowResult::Skipped);
            break;
        case Pending::Failed:
            for (AdListener* l : std::vector<AdListener*>(listeners)) l->OnAdError(message);
            // Failed covers two cases: an ad that broke off is closed through EndShow, while a
            // refused request had no card or load to reset and only needs its listeners told.
            if (showing) {
                EndShow(ShowResult::Failed);
            } else {
                for (AdListener* l : std::vector<AdListener*>(listeners))
                    l->OnAdFinished(placement, ShowResult::Failed);
            }
            break;
        case Pending::Finished:
            EndShow(ShowResult::Finished);
            break;
        case Pending::None:
            break;
    }
}
