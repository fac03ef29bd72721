/*
 * Runs the menu, the level-end panel, the shop and the pop-ups, and hides level switches behind a
 * full-screen cover. A press on Play, Next, Retry or Home first takes the lock in `screen_`, then
 * starts a routine that fades the cover in, rebuilds the scene behind it, gives the lock back and
 * fades out. The routines wait on `fadingIn`, which `Fade` clears, while `fadeSerial` lets the
 * newest fade win. Panel tweens hold the same lock until their callbacks release it.
 * `cancellingTweens` tells those callbacks that a level switch cut them short.
 */
#include "game/ui/ActionManager.h"

#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/AllLerp.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/GameText.h"
#include "game/ui/SettingsCard.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Tweens;
using engine::Vec3;

namespace {

using ui::IsActive;
using ui::ObjectOf;
using ui::SetShown;
using ui::SetText;

constexpr Vec3 kZero{0, 0, 0};
constexpr Vec3 kOne{1, 1, 1};

}  // namespace

// --- Fades ------------------------------------------------------------------------------------

engine::Routine ActionManager::FadeInWithCallback(float waitTime, engine::Ref<engine::Image> image,
                                                  float start, float end, float time, float speed,
                                                  std::function<void()> onComplete) {
    // The flag goes in by reference, so `Fade` clears the very member that the Next, Retry and
    // Home routines wait on.
    return Fade(fadingIn, waitTime, std::move(image), start, end, time, speed, std::move(onComplete));
}

engine::Routine ActionManager::FadeOutWithCallback(float waitTime, engine::Ref<engine::Image> image,
                                                   float start, float end, float time, float speed,
                                                   std::function<void()> onComplete) {
    return Fade(fadingOut, waitTime, std::move(image), start, end, time, speed, std::move(onComplete));
}

// Shared body of both fades. `fading` is a reference kept across waits, so it has to be a member
// that outlives the routine, as it is for both callers. `onComplete` runs only if the fade reached
// its end and was not overtaken.
engine::Routine ActionManager::Fade(bool& fading, float waitTime, engine::Ref<engine::Image> image,
                                    float start, float end, float time, float speed,
                                    std::function<void()> onComplete) {
    SetShown(transitionPanel, true);
    transitionCompleted = false;
    fading = true;
    // Each fade takes its own number; once a later one raises `fadeSerial`, this one gives up at
    // its next step, even if it was still waiting.
    const int fade = ++fadeSerial;
    // Red, green and blue are kept from here and only alpha is blended. Without an image the steps
    // still run, so the flag is cleared and the callback still comes.
    const engine::Color colour = image ? image->color : engine::Color{};
    co_await engine::WaitSeconds{waitTime};
    bool reached = false;
    const auto step = [&](float t) {
        // A newer fade owns the cover now; stepping aside keeps the two from fighting over it.
        if (fade != fadeSerial) return false;
        if (engine::Image* img = image.get()) {
            // Going from 1 to 0, a progress of 0.25 gives alpha 0.75.
            img->color = {colour.r, colour.g, colour.b, start + (end - start) * t};
        }
        return true;
    };
    // `step` and `reached` live in this routine's frame, which lasts through the wait, so passing
    // them by reference holds.
    co_await StepTimedProgress(speed / time, step, &reached);
    // Cleared before the test below, so a fade that gave way cannot leave a routine waiting on it
    // for good.
    fading = false;
    // Overtaken on its last frame too: a fade-in started meanwhile keeps the cover up, so a
    // fade-out must not take it away under it.
    if (!reached || fade != fadeSerial) co_return;
    if (onComplete) onComplete();
}

void ActionManager::StartFadeIn() {
    // Starting from the present alpha lets a fade-in take over a half-finished fade-out without a
    // jump. The panel stays up at the end, as the callback does nothing.
    const float alpha = transitionImage ? transitionImage->color.a : 0.f;
    StartRoutine(
        FadeInWithCallback(0.2f, transitionImage, alpha, 1, 1, transitionSpeed, [this] { EmptyFunction(); }));
}

void ActionManager::StartFadeOut(float waitTime) {
    // Here too the blend starts from the present alpha. Its end callback is what takes the panel
    // down, so an overtaken fade-out leaves the panel to the newer fade.
    const float alpha = transitionImage ? transitionImage->color.a : 1.f;
    StartRoutine(FadeOutWithCallback(waitTime, transitionImage, alpha, 0, 1, transitionSpeed,
                                     [this] { TransitionComplete(); }));
}

void ActionManager::TransitionComplete() {
    SetShown(transitionPanel, false);
    transitionCompleted = true;
}

void ActionManager::EmptyFunction() {}

// --- Scene start and Play ---------------------------------------------------------------------

void ActionManager::Start() {
    LevelManager::Instance()->stars().Listen(
        *this, [this](const StarAccount::Change& c) { OnStarAccountChanged(c); });
    // The fade-out waits `transitionWaitTime` first, while the lines below put the menu in place.
    StartFadeOut(transitionWaitTime);
    SetShown(GuideObj, GameplayManager::Instance()->newTypeUnlocked);
    SetShown(MenuPanel, true);
    SetShown(IngamePanel, false);
    AudioManager* audio = AudioManager::Instance();
    audio->PlayMusic(audio->MenuMusic);
}

void ActionManager::PlayButtonSound() {
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->buttonPress);
}

void ActionManager::PressPlay(bool /*play*/) {
    // A second press is refused while the lock is held; `PlayPressed` lets go of it at its end.
    if (!screen_.Take()) return;
    // A level started from the menu always shows its whole objective card.
    quickStartArmed = quickStart = false;
    PlayButtonSound();
    StartRoutine(PlayPressed(0, true));
}

engine::Routine ActionManager::PlayPressed(float /*waitTime*/, bool play) {
    // After a Next or Retry the cover is already up; a quick start does not fade it in again.
    const bool covered = transitionImage && transitionImage->color.a >= 1.f;
    if (!(quickStart && covered)) {
        // Set here as well as in `Fade`, so the wait below cannot see a stale false and go on
        // before the screen is covered.
        fadingIn = true;
        StartFadeIn();
        // `covered` is fixed at the start, but `quickStart` is read again each time: if it turns
        // true during the wait and the cover was already full, the level starts at once.
        co_await engine::WaitWhile{[this, covered] { return fadingIn && !(quickStart && covered); }};
    }
    // The game starts and the panels are swapped while the cover hides them; the fade-out comes
    // after.
    GameplayManager::Instance()->StartGame();
    SetShown(MenuPanel, !play);
    SetShown(IngamePanel, true);
    AudioManager* audio = AudioManager::Instance();
    audio->PlayMusic(audio->GameMusic);
    StartFadeOut(quickStart ? 0.f : 0.5f);
    // The lock opens as the fade-out begins, without waiting for the cover to be gone.
    screen_.LetGo();
}

// --- Level-end panel --------------------------------------------------------------------------

void ActionManager::PopIn(bool active) {
    GameObject* panel = SwitchLevelPanel.get();
    if (panel == nullptr) return;
    // Scaled to nothing before it is shown, so the panel does not flash up at full size for a
    // frame.
    panel->transform().SetLocalScale(kZero);
    panel->SetShown(active);
    SetText(levelNumber, LevelTitle(isLearning));
    SetSwitchPanelDescriptions();
    // The buttons come back at the end of the tween or of the star count, so the player cannot
    // leave the panel by them before that.
    HideSwitcUiButtons();
    SetText(totalStarCountText, ui::Count(LevelManager::Instance()->TotalStarsCollected));

    Tweens::ToScale(*panel, kOne, 0.5f).Eased(engine::Ease::OutBack).Then([this] {
        // Cut short by a level switch: the panel is on its way out, so no music, no star count.
        if (cancellingTweens) return;
        AudioManager* audio = AudioManager::Instance();
        audio->PlayMusic(audio->MenuMusic);
        if (GameObject* t = ObjectOf(switchPanelAwsmText)) t->SetShown(true);
        if (GameObject* t = ObjectOf(switchPanelStreak2)) t->SetShown(true);
        if (TrafficManager::Instance()->isLearning) {
            ShowSwitchUIButtons();
            return;
        }
        LevelManager* levels = LevelManager::Instance();
        // A missed defaulter gets no star count here. The plain buttons appear directly, beside
        // the ad offer that `SetSwitchPanelDescriptions` may have put up.
        if (levels->levelType == LevelType::Defaulter && CarManager::Instance()->defaulterMissed) {
            SetShown(HomeButton, true);
            SetShown(NextretryButton, true);
            return;
        }
        // The stars are counted first and the buttons follow from the callback, where `SaveStars`
        // is called too.
        StartRoutine(levels->AddStarsToAccount([this] { ShowSwitchUIButtons(); }));
    });
}

std::string ActionManager::LevelTitle(bool learning) {
    return learning ? ui::Tr("Learning")
                    : ui::Fill(ui::Tr("Level %d"), {std::to_string(LevelManager::Instance()->currentLevel)});
}

void ActionManager::SetSwitchPanelDescriptions() {
    GameplayManager* game = GameplayManager::Instance();
    engine::Image* face = nextRetryImg.get();
    engine::Button* adButton = rewardedAdButton.get();
    auto showAdButton = [adButton](bool on) {
        if (adButton != nullptr) adButton->owner().SetShown(on);
    };

    // The face of the shared button follows the same two flags as `LevelChangedPressed`, so the
    // picture agrees with what the press does. If neither flag is set, the texts stay as they
    // were.
    if (game->levelComplete) {
        if (face != nullptr) face->sprite = imgs[0];
        LevelManager* levels = LevelManager::Instance();
        if (game->IsLearning()) {
            SetText(switchPanelAwsmText, RandomPraiseText());
            // Learning levels are won by a streak, so they get their own line and are tested
            // before the level type.
            SetText(switchPanelStreak2, ui::Tr("Streak Complete"));
        } else if (levels->levelType == LevelType::Defaulter && CarManager::Instance()->defaulterMissed) {
            // A missed defaulter still counts as a completed level: the button keeps its Next
            // face, and only the texts and the ad offer differ.
            SetText(switchPanelAwsmText, ui::Tr("!Missed!"));
            if (AdManager::Instance()->IsRewardedAdReady()) {
                // The second line is blanked because the ad button and its star amount take over
                // the message.
                SetText(switchPanelStreak2, " ");
                showAdButton(true);
                SetText(starsToCollect, ui::Count(levels->star));
                // Bound once, so one press starts one ad however often the panel opens.
                if (adButton != nullptr && !rewardedAdBound) {
                    rewardedAdBound = true;
                    adButton->WhenClicked([] { AdManager::Instance()->ShowRewardedVideo(); });
                }
            } else {
                SetText(switchPanelStreak2, ui::Tr("Level Complete"));
                showAdButton(false);
            }
        } else {
            SetText(switchPanelAwsmText, RandomPraiseText());
            SetText(switchPanelStreak2, ui::Tr("Level Complete"));
        }
    } else if (game->levelFailed) {
        SetText(switchPanelAwsmText, RandomLoseText());
        SetText(switchPanelStreak2, ui::Tr("Try Again"));
        if (face != nullptr) face->sprite = imgs[1];
        // Takes down an offer that an earlier opening of the panel may have left up.
        showAdButton(false);
    }
}

void ActionManager::HideSwitcUiButtons() {
    SetShown(SecondaryHomeButton, false);
    SetShown(HomeButton, false);
    SetShown(NextretryButton, false);
}

void ActionManager::ShowSwitchUIButtons() {
    LevelManager* levels = LevelManager::Instance();
    // The stars are saved before any button is shown, so a quick press on Next or Home comes after
    // the save.
    levels->SaveStars();
    // With a new type unlocked, the only way on is the second Home button, which leads to the menu
    // where `GuideObj` is shown.
    if (GameplayManager::Instance()->newTypeUnlocked) {
        if (GameObject* home = SecondaryHomeButton.get()) {
            home->SetShown(true);
            Tweens::ToScaleX(*home, 1, 0.2f);
        }
    } else {
        GameObject* home = HomeButton.get();
        GameObject* next = NextretryButton.get();
        if (home != nullptr && next != nullptr) {
            home->SetShown(true);
            next->SetShown(true);
            // An ad that ended right after it started would otherwise finish folding them away.
            Tweens::Stop(*home);
            Tweens::Stop(*next);
            // Both buttons are folded flat by tweens of zero length, and the one on Home, started
            // last, opens the two together in its callback. The handles are read again there, as
            // the objects may be gone by then.
            Tweens::ToScaleX(*next, 0, 0);
            Tweens::ToScaleX(*home, 0, 0).Then([this] {
                if (GameObject* h = HomeButton.get()) Tweens::ToScaleX(*h, 1, 0.2f);
                if (GameObject* n = NextretryButton.get()) Tweens::ToScaleX(*n, 1, 0.2f);
            });
        }
    }
    if (engine::Button* adButton = rewardedAdButton.get()) {
        // Settled again here, because the learning and the plain complete branches of
        // `SetSwitchPanelDescriptions` do not touch this button. Once `adWatched` is set, the
        // offer does not return.
        const bool shown = !adWatched && levels->levelType == LevelType::Defaulter &&
                           CarManager::Instance()->defaulterMissed;
        adButton->owner().SetShown(shown);
    }
}

void ActionManager::WatchingAd() {
    AnalyticsManager::Instance()->AdForCoin();
    // The buttons are folded to zero width but stay shown; `ShowSwitchUIButtons` stops these
    // tweens and unfolds them.
    if (GameObject* home = HomeButton.get()) Tweens::ToScaleX(*home, 0, 0.2f);
    if (GameObject* next = NextretryButton.get()) Tweens::ToScaleX(*next, 0, 0.2f);
}

// --- Next, Retry and Home ---------------------------------------------------------------------

void ActionManager::LevelChangedPressed() {
    GameplayManager* game = GameplayManager::Instance();
    // One button serves as Next and Retry. A level that is neither complete nor failed ignores the
    // press.
    if (game->levelComplete) {
        OnPressNext();
    } else if (game->levelFailed) {
        OnPressRetry();
    }
}

bool ActionManager::TakeSwitchLock() {
    // Whoever gets true here owes a later `ReleaseSwitchLock`; the Next, Retry and Home routines
    // each pay it after their reset.
    return screen_.TakeForSwitch();
}

void ActionManager::ReleaseSwitchLock() {
    // The reset flag is dropped together with the lock, once the scene behind the cover has been
    // rebuilt.
    GameplayManager::Instance()->reset = false;
    screen_.EndSwitch();
}

void ActionManager::ArmQuickStart() {
    quickStart = false;
    // Asked at the press, before the level switches, so it is the level just ended that decides.
    // Learning levels do not arm a quick start.
    quickStartArmed = !GameplayManager::Instance()->IsLearning();
}

void ActionManager::OnPressNext() {
    // A refused press ends here, before the sound and the routine, so tapping twice switches one
    // level.
    if (!TakeSwitchLock()) return;
    ArmQuickStart();
    PlayButtonSound();
    StartRoutine(NextPressed());
}

void ActionManager::OnPressRetry() {
    // The lock is tested ahead of the analytics call, so a double tap is reported as one retry.
    if (!TakeSwitchLock()) return;
    ArmQuickStart();
    AnalyticsManager::Instance()->RetryingLevel();
    PlayButtonSound();
    StartRoutine(RetryPressed());
}

void ActionManager::OnPressHome() {
    if (!TakeSwitchLock()) return;
    // The way home ends in the menu, so a quick start armed earlier must not carry over to the
    // next Play.
    quickStartArmed = quickStart = false;
    PlayButtonSound();
    StartRoutine(HomePressed());
}

void ActionManager::ResetScene() {
    GameplayManager::Instance()->LevelSwitch();
    ShowAlertCanvas(false);
    ResetRoadsAndPools();
}

void ActionManager::ResetRoadsAndPools() {
    // The Next, Retry and Home paths all come through here, so ads are initialised again at each
    // switch.
    RoadManager::Instance()->ResetRoads();
    PropManager::Instance()->ResetRoadProps();
    ResetPooledStars();
    AdManager::Instance()->InitializeAds();
}

engine::Routine ActionManager::NextPressed() {
    StartFadeIn();
    co_await engine::WaitWhile{[this] { return fadingIn; }};
    // Hidden once the cover is up, so the player does not see the panel vanish or the road jump
    // back.
    SetShown(SwitchLevelPanel, false);
    ResetScene();
    co_await WaitUnlessQuick(0.2f);
    // Released before `PlayPressed` starts. That routine finds the cover full and, on a quick
    // start, does not fade it in again.
    ReleaseSwitchLock();
    StartRoutine(PlayPressed(0, true));
}

engine::Routine ActionManager::RetryPressed() {
    StartFadeIn();
    co_await engine::WaitWhile{[this] { return fadingIn; }};
    SetShown(SwitchLevelPanel, false);
    // Unlike Next, Retry also pauses before the reset: 0.2 s and then 0.3 s, half a second under
    // the cover unless a quick start skips the waits.
    co_await WaitUnlessQuick(0.2f);
    ResetScene();
    co_await WaitUnlessQuick(0.3f);
    ReleaseSwitchLock();
    StartRoutine(PlayPressed(0, true));
}

engine::Routine ActionManager::HomePressed() {
    // The music changes at the press, ahead of the fade, while the screens wait for the cover.
    AudioManager::Instance()->StopAndChangeMusic();
    StartFadeIn();
    co_await engine::WaitWhile{[this] { return fadingIn; }};
    co_await HomeUnderCover();
}

engine::Routine ActionManager::HomeUnderCover() {
    GameplayManager* game = GameplayManager::Instance();
    // Needs the cover to be up already: the menu appears and the level is taken down in plain view
    // otherwise.
    SetShown(MenuPanel, true);
    ShowAlertCanvas(false);
    SetShown(GuideObj, game->newTypeUnlocked);
    SetShown(SwitchLevelPanel, false);
    // Sends the bar 400 units up out of the way; `IngameTopIn` brings it back to zero.
    MoveTopPanel({0, 400}, 0.5f);
    ResetRoadsAndPools();
    game->LevelSwitch();
    // A plain wait, since Home has cleared the quick start flags.
    co_await engine::WaitSeconds{0.2f};
    ReleaseSwitchLock();
    StartFadeOut(0.5f);
    AudioManager* audio = AudioManager::Instance();
    audio->PlayMusic(audio->MenuMusic);
}

// --- Top bar ----------------------------------------------------------------------------------

void ActionManager::MoveTopPanel(engine::Vec2 to, float time) {
    engine::UiRect* rect = inGameTopPanel.get();
    if (rect == nullptr) return;
    // The move starts from wherever the bar is now, so one that interrupts another does not jump.
    // From y 0 to 400, a progress of 0.5 puts it at 200.
    const engine::Vec2 from = rect->positionInParent;
    engine::Ref<engine::UiRect> handle(rect);
    Tweens::Blend(rect->owner(), 0.f, 1.f, time, [handle, from, to](float t) {
        if (engine::UiRect* r = handle.get()) r->positionInParent = engine::Vec2::Lerp(from, to, t);
    });
}

void ActionManager::IngameTopIn() {
    const bool learning = GameplayManager::Instance()->IsLearning();
    // Exactly one of the two counters is shown: the streak in learning levels, the stars in the
    // others.
    SetShown(streakObj, learning);
    SetShown(starCounterObj, !learning);
    MoveTopPanel({0, 0}, 0.5f);
}

void ActionManager::IngameTopOut() {
    // Outside learning the bar stays in place, and `HomeUnderCover` is what moves it away.
    if (TrafficManager::Instance()->isLearning) MoveTopPanel({0, 400}, 0.5f);
}

// --- Shop panel and low-star pop-up -----------------------------------------------------------

void ActionManager::ReleaseLockFromTween() {
    // A Next, Retry or Home sequence holds the lock through its cancel-all; it lets go itself.
    if (cancellingTweens && screen_.Switching()) return;
    // In the remaining cases the tween gives back the hold that `LockFor` took, even when it was
    // cut short with no switch under way.
    screen_.LetGo();
}

GameObject* ActionManager::LockFor(engine::Ref<GameObject>& panel) {
    // Returns null with nothing locked if the screen is busy or the panel is missing. A caller
    // that gets a panel must start a tween that ends in `ReleaseLockFromTween`, or the buttons
    // stay dead.
    if (!screen_.TakesPress()) return nullptr;
    GameObject* target = panel.get();
    if (target == nullptr) return nullptr;
    // Taken after the null test, because without a panel there would be no tween to release it.
    screen_.Hold();
    return target;
}

void ActionManager::OnPressStore() {
    GameObject* shop = LockFor(ShopPanel);
    if (shop == nullptr) return;
    PlayButtonSound();
    shop->transform().SetLocalScale(kZero);
    shop->SetShown(true);
    ShopManager* pages = ShopManager::Instance();
    // The shop opens on the bank page whatever page was left open last time, with its scale put
    // back to full.
    if (GameObject* bank = pages->bank.get()) {
        bank->SetShown(true);
        bank->transform().SetLocalScale(kOne);
    }
    if (GameObject* track = pages->trackShop.get()) track->SetShown(false);
    if (GameObject* cars = pages->carShop.get()) cars->SetShown(false);
    SetText(storeCoinText, ui::Count(LevelManager::Instance()->GetStars()));
    Tweens::ToScale(*shop, kOne, 0.2f).Then([this] { ReleaseLockFromTween(); });
}

void ActionManager::OnCloseStore() {
    GameObject* shop = LockFor(ShopPanel);
    if (shop == nullptr) return;
    PlayButtonSound();
    SetStars();
    Tweens::ToScale(*shop, kZero, 0.2f).Then([this] {
        // The panel is hidden after it has shrunk, and the lock is released last, so a new press
        // meets a closed shop.
        SetShown(ShopPanel, false);
        ReleaseLockFromTween();
    });
}

void ActionManager::ShowLowCoinPopUp() {
    GameObject* popUp = lowCoinWarning.get();
    if (popUp == nullptr) return;
    // Opening takes no lock of its own; closing does, through `LockFor`.
    popUp->transform().SetLocalScale(kZero);
    popUp->SetShown(true);
    Tweens::ToScale(*popUp, kOne, 0.2f);
}

void ActionManager::CloseShowLowCoinPopUp() {
    CloseLowCoinPopUp(false);
}

void ActionManager::OnPressGetCoins() {
    CloseLowCoinPopUp(true);
}

void ActionManager::CloseLowCoinPopUp(bool thenOpenStore) {
    GameObject* popUp = LockFor(lowCoinWarning);
    if (popUp == nullptr) return;
    Tweens::ToScale(*popUp, kZero, 0.2f).Then([this, thenOpenStore] {
        // The lock has to go first: `OnPressStore` asks for it again below and would do nothing
        // while it is still held.
        ReleaseLockFromTween();
        SetShown(lowCoinWarning, false);
        // A level switch that cuts the tween short still closes the pop-up but must not open the
        // shop over the new level.
        if (thenOpenStore && !cancellingTweens) OnPressStore();
    });
}

// --- Back key, quit panel, rate us ------------------------------------------------------------

void ActionManager::QuitPanelStatus() {
    // One press of the back key closes one thing. During play, during an ad, or with neither the
    // menu nor the level-end panel up, it does nothing here.
    if (!engine::Input::KeyPressed(engine::KeyCode::Escape)) return;
    if (GameplayManager::Instance()->isPlaying) return;
    if (AdManager::Instance()->IsShowingAd()) return;
    if (!IsActive(MenuPanel) && !IsActive(SwitchLevelPanel)) return;
    // The settings card is asked first; when it uses the press, nothing below it reacts.
    if (SettingsCard* settings = engine::FindFirstOfType<SettingsCard>(); settings && settings->CloseOnBack())
        return;
    // The shop is tested before the level-end panel, so with both open the key closes the shop and
    // a further press goes home.
    if (IsActive(ShopPanel)) {
        OnCloseStore();
    } else if (IsActive(SwitchLevelPanel)) {
        OnPressHome();
    } else if (IsActive(QuitPanel)) {
        // Already asking.
    } else if (GameObject* quit = QuitPanel.get()) {
        quit->SetShown(true);
        // Scaled to nothing in the same call that shows it, so it grows from zero.
        quit->transform().SetLocalScale(kZero);
        Tweens::ToScale(*quit, kOne, 0.2f);
    }
}

void ActionManager::OnQuitPressed() {
    GameObject* quit = QuitPanel.get();
    if (quit == nullptr) return;
    // The game quits from the callback, so the panel is seen to close first.
    Tweens::ToScale(*quit, kZero, 0.2f).Then([] { engine::Application::Quit(); });
}

void ActionManager::OnCancelQuiting() {
    GameObject* quit = QuitPanel.get();
    if (quit == nullptr) return;
    // Hiding waits for the shrink; until then `QuitPanelStatus` still finds the panel active and
    // does not open it again.
    Tweens::ToScale(*quit, kZero, 0.2f).Then([this] { SetShown(QuitPanel, false); });
}

void ActionManager::RateUs() {
    PlayButtonSound();
    if (rateUsUrl.empty()) {
        engine::Log::Warning("Rate us: no store page is set (\"rateUsUrl\" in settings.json)");
        ShowRateUsNote(ui::Tr("No store page is set"));
        return;
    }
    // The browser takes a moment to come up: the menu says what is happening meanwhile.
    if (engine::Application::OpenURL(rateUsUrl)) {
        ShowRateUsNote(ui::Tr("Opening the store page..."));
    } else {
        engine::Log::Warning("Rate us: could not open " + rateUsUrl);
        ShowRateUsNote(ui::Tr("Could not open the store page"));
    }
}

void ActionManager::ShowRateUsNote(const std::string& text) {
    if (engine::Text* label = rateUsNoteText.get()) label->text = text;
    SetShown(rateUsNote, true);
    // Each showing gets its own number. With presses at 0 s and 1 s, the first timer ends at 2.5
    // s, finds number 2 in place of its 1 and leaves the note; the second hides it at 3.5 s.
    StartRoutine(HideRateUsNote(++rateUsNoteSerial));
}

engine::Routine ActionManager::HideRateUsNote(int serial) {
    co_await engine::WaitSeconds{2.5f};
    // A later press shows the note for its own time.
    if (serial == rateUsNoteSerial) SetShown(rateUsNote, false);
}
