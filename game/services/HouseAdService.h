#pragma once
// The embedded ad service: a house ad shown on a full-screen card with a countdown and a skip
// button. It loads for a moment after initialising and after every shown ad. The driver's
// `ad mode` switches it between behaving, skipping, failing and having nothing to show.
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/services/AdService.h"

class HouseAdService : public AdService {
public:
    enum class Mode { Ready, Skip, Fail, None };

    // The card the scene builds for it; kept inactive while no ad shows.
    engine::Ref<engine::GameObject> adCard;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> skipButton;

    float loadSeconds = 1.0f;  // from initialising (or the last ad) until an ad is ready
    float adSeconds = 5.0f;    // how long an ad plays before it counts as watched

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized; }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;
    void AddListener(AdListener& listener) override;
    void RemoveListener(AdListener& listener) override;
    void Pump(float frameTime) override;

    void SetMode(Mode m);
    Mode mode() const { return currentMode; }
    bool IsShowing() const override { return showing; }
    // Parses "ready", "skip", "fail" or "none".
    static bool ParseMode(std::string_view text, Mode& out);

    // The skip button of the card.
    void Skip();

private:
    enum class Pending { None, Started, Skipped, Failed, Finished };
    void StartLoading();
    void EndShow(ShowResult result);
    void ShowCard(bool visible);
    void UpdateCountdown();

    Mode currentMode = Mode::Ready;
    bool initialized = false;
    bool loading = false;
    bool ready = false;
    bool showing = false;
    bool skipBound = false;
    float loadTimer = 0;
    float showTimer = 0;
    int shownSecond = -1;
    std::string placement;
    // Callbacks raised by Show or the card wait for the next pump, as a network SDK's would.
    std::vector<std::pair<Pending, std::string>> pending;
    std::vector<AdListener*> listeners;
};
