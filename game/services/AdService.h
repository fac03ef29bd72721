#pragma once
// The ad network client the game talks to. The desktop build ships a local house-ad service;
// an Android build puts the ad network's SDK behind the same interface. Every listener call
// arrives on the main thread, from the engine's frame.
#include <string>
#include <string_view>

enum class ShowResult { Failed, Skipped, Finished };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdReady(std::string_view placementId) = 0;
    virtual void OnAdError(std::string_view message) = 0;
    virtual void OnAdStarted(std::string_view placementId) = 0;
    virtual void OnAdFinished(std::string_view placementId, ShowResult result) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId) = 0;
    // True while an ad covers the game and its input belongs to the ad. A network SDK shows its
    // ads in a screen of its own, which takes the back key itself; it can leave this false.
    virtual bool IsShowing() const { return false; }
    virtual void AddListener(AdListener& listener) = 0;
    virtual void RemoveListener(AdListener& listener) = 0;
    // Called once per frame on the main thread; the service delivers its pending callbacks here.
    virtual void Pump(float frameTime) = 0;
};
