#pragma once
// The game's one screen controller: the menu, Play, the level-end panel, Next, Retry and Home
// with their fades, the top bar, the shop panel, the pop-ups, the back key (ActionManager.cpp).
// It keeps the design's operations and fields as its face; the pieces do the work and own what
// is theirs: the in-game feedback (HudFeedback, through ActionManagerHud.cpp), the objective
// card, the hands and the guides (Guides, through ActionManagerGuides.cpp), the level-type
// purchase (TypePurchase, through ActionManagerPurchase.cpp), the pause card (PauseCard, through
// ActionManagerPause.cpp, which also has the quick start). Who holds the input, and whether the
// game is paused, is one ScreenState: presses, the lock's release and pausing ask it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/core/Singleton.h"
#include "game/core/StarAccount.h"
#include "game/ui/Guides.h"
#include "game/ui/HudFeedback.h"
#include "game/ui/PauseCard.h"
#include "game/ui/ScreenState.h"
#include "game/ui/TypePurchase.h"

class StarPurchase;

class ActionManager : public Singleton<ActionManager> {
public:
    // --- Screen flow -------------------------------------------------------------------------
    // The screens' single input lock: held from a locked press until its sequence ends. Read
    // only: `screen_` keeps it (with switchSequenceRunning and paused) in step with its state.
    bool buttonPressed = false;
    engine::Ref<engine::GameObject> MenuPanel;
    engine::Ref<engine::Button> rewardedAdButton;
    engine::Ref<engine::Text> starsToCollect;
    engine::Ref<engine::GameObject> SwitchLevelPanel;
    engine::Ref<engine::Text> levelNumber;
    engine::Ref<engine::GameObject> NextretryButton;
    engine::Ref<engine::GameObject> HomeButton;
    engine::Ref<engine::GameObject> SecondaryHomeButton;
    engine::Ref<engine::Text> totalStarCountText;
    // Entry 0: the Next face, entry 1: the Retry face of NextretryButton.
    std::array<engine::SpriteId, 2> imgs{};
    engine::Ref<engine::Image> nextRetryImg;
    engine::Ref<engine::Text> switchPanelAwsmText;
    engine::Ref<engine::Text> switchPanelStreak2;
    bool adWatched = false;
    engine::Ref<engine::GameObject> IngamePanel;
    engine::Ref<engine::UiRect> inGameTopPanel;
    engine::Ref<engine::GameObject> transitionPanel;
    engine::Ref<engine::Image> transitionImage;
    bool transitionCompleted = false;
    bool fadingIn = false;
    bool fadingOut = false;
    float transitionWaitTime = 0;
    float transitionSpeed = 0;
    engine::Ref<engine::GameObject> GuideObj;
    engine::Ref<engine::GameObject> ShopPanel;
    engine::Ref<engine::Text> storeCoinText;
    engine::Ref<engine::GameObject> storeCloseButton;
    engine::Ref<engine::GameObject> QuitPanel;
    bool isLearning = false;
    engine::Ref<engine::GameObject> lowCoinWarning;

    // --- In-game feedback --------------------------------------------------------------------
    // The scene builder sets these and the driver reads them; HudFeedback (hud_) does the work.
    // The flying UI star: builds a star object (inactive, with a MoveMe) under the parent given.
    engine::Scene::Template starUI;
    engine::Ref<engine::Image> menuStarImg;
    engine::Ref<engine::Text> totalStarText;
    int totalGameStar = 0;
    engine::Ref<engine::GameObject> starCounterObj;
    engine::Ref<engine::GameObject> streakObj;
    engine::Ref<engine::Text> streakTxt;
    engine::Ref<engine::Text> streakForLevelTxt;
    engine::Ref<engine::Text> starCountShow;
    // Target and parent of the pooled flying stars (the star picture of the HUD counter).
    engine::Ref<engine::GameObject> starPosition;
    engine::Ref<engine::Image> streakMissed;
    engine::Ref<engine::GameObject> alertObj;
    engine::Ref<engine::Image> l_Alert;
    engine::Ref<engine::Image> r_alert;
    std::vector<std::string> praise;
    std::vector<std::string> loseMessage;
    std::vector<engine::Ref<engine::GameObject>> uiStarPool;
    int amountToPool = 10;
    engine::Color redLite;
    engine::Color redDark;
    engine::Color cyanLite;
    engine::Color cyanDark;

    // --- Objective, tutorial hand and guides -------------------------------------------------
    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> levelObjectiveTxt;
    engine::Ref<engine::StatePlayer> handAnimation;
    std::string animationName;
    engine::Ref<engine::Text> swipeInstructionText;
    engine::Ref<engine::StatePlayer> menuHand;
    engine::Ref<engine::GameObject> GuideObj2;
    engine::Ref<engine::Text> typeInfoText;
    std::vector<std::string> defaulterDescription;
    int InfoNo = 0;
    // Works the fields above (GuideObj2 is the DEFAULTER guide); ActionManagerGuides.cpp decides
    // when.
    Guides guides{ObjectivePanel, levelNumberText,      levelObjectiveTxt, handAnimation,
                  animationName,  swipeInstructionText, menuHand,          GuideObj2,
                  typeInfoText,   defaulterDescription};

    // --- Level-type purchase (defined with the shop) -----------------------------------------
    engine::Ref<StarPurchase> defaulter;
    // The purchase's stores and the DEFAULTER card; ActionManagerPurchase.cpp runs the count.
    TypePurchase purchase{defaulter};

    // The app's page in the store, opened by the rate-us button; a setting.
    std::string rateUsUrl;
    // A note on the menu that says the page is opening (or could not be opened), for a moment.
    engine::Ref<engine::GameObject> rateUsNote;
    engine::Ref<engine::Text> rateUsNoteText;

    // --- Pause and quick start (ActionManagerPause.cpp) -----------------------------------------
    // The HUD's pause button and the "Paused" card, with the object that runs while paused.
    PauseCard pauseCard;
    // The "Paused" card is up and the game stands still.
    bool paused = false;
    // A Next or Retry started the level now starting: a tap, click, key or swipe before the
    // objective card has folded skips what is left of the covered waits and of the card.
    bool quickStartArmed = false;
    bool quickStart = false;
    // A recorded level is being watched (twinlane --replay in the window): the watcher's presses
    // do not reach the level, so the pause button stays hidden.
    bool watchingReplay = false;

    // --- Screen flow -------------------------------------------------------------------------
    void Start() override;

    // Bound to buttons.
    void PressPlay(bool play);
    void LevelChangedPressed();
    void OnPressNext();
    void OnPressRetry();
    void OnPressHome();
    void OnPressStore();
    void OnCloseStore();
    void CloseShowLowCoinPopUp();
    void OnPressGetCoins();
    void OnQuitPressed();
    void OnCancelQuiting();
    void RateUs();

    void PopIn(bool active);
    void ShowSwitchUIButtons();
    void WatchingAd();
    void IngameTopIn();
    void IngameTopOut();
    void QuitPanelStatus();
    void ShowLowCoinPopUp();
    engine::Routine PlayPressed(float waitTime, bool play);
    engine::Routine FadeInWithCallback(float waitTime, engine::Ref<engine::Image> image, float start,
                                       float end, float time, float speed, std::function<void()> onComplete);
    engine::Routine FadeOutWithCallback(float waitTime, engine::Ref<engine::Image> image, float start,
                                        float end, float time, float speed, std::function<void()> onComplete);
    void TransitionComplete();
    void EmptyFunction();
    void SetSwitchPanelDescriptions();
    void HideSwitcUiButtons();
    engine::Routine NextPressed();
    engine::Routine RetryPressed();
    engine::Routine HomePressed();

    // --- In-game feedback --------------------------------------------------------------------
    void CreateStarPool();
    // A free pooled star, or nullptr when every star is in flight.
    engine::GameObject* GetPooledStar();
    void ResetPooledStars();
    void UpdateCoinStatus();
    void CoinUiToUi(engine::GameObject* fromPosition, engine::GameObject* toPosition);
    void SetStars();
    // The menu's and the shop's totals follow a save merged in late (see StarAccount).
    void OnStarAccountChanged(const StarAccount::Change& change);
    void ShowAlertCanvas(bool accident);
    void LicenseCollectEffectCanvas(bool starCollected);
    void ScaleStreakText(bool streakGot);
    void StreakMissed(engine::Ref<engine::Image> image);
    std::string RandomPraiseText();
    std::string RandomLoseText();

    // --- Objective, tutorial hand and guides -------------------------------------------------
    void ResetLearning();
    engine::Routine ShowObjective();
    void SetObjectiveText();
    void ShowTutHand();
    bool CanShowTutHand();
    void HandAnimation();
    void ShowMenuhelp();
    void ShowGameTypeInfo();
    void GuideTextForDefaulter(bool ShowHand);
    void OnPressOk();

    // --- Pause and quick start ----------------------------------------------------------------
    // Bound to PauseButton, ResumeButton (and the card itself) and the card's Home button.
    void OnPressPause();
    void OnPressResume();
    void OnPressPauseHome();
    // Once a frame, paused or not (from the keeper): the P key, Escape while paused, the window
    // losing focus, the pause button's visibility and the taps of a quick start.
    void PauseStatus();
    // A level is playing: the cars are steered and no level end or screen change is under way.
    bool CanPause();
    // A level is playing or starting (the objective card, the cars driving in), with no cover up.
    bool LevelUnderWay();
    void Pause();
    void Resume();
    // Waits `seconds` as a WaitSeconds would, but ends early once a quick start is asked for.
    static engine::Routine WaitUnlessQuick(float seconds);

    // --- Level-type purchase (defined with the shop) -----------------------------------------
    void OnBuyLevel(int amount, engine::Image* buttonCoverImage, engine::GameObject* fromPosition,
                    engine::GameObject* toPosition, int lvlType);
    engine::Routine StarValueLerp(float waitTime, engine::Ref<engine::Text> textToChange,
                                  float changeThisValue, float start, float end, float time, float speed,
                                  engine::Ref<engine::GameObject> fromPosition,
                                  engine::Ref<engine::GameObject> toPosition,
                                  std::function<void()> onComplete);
    void onCompleteStarTransfer();

private:
    // ShowAlertCanvas(false) cancels every tween and runs its completion at once. The screens'
    // own completions check this so that, run that way, they only put their objects in their end
    // state: they start no level, open no shop and do not release a lock a sequence holds.
    bool cancellingTweens = false;
    // True from a Next, Retry or Home press until that sequence has released the lock.
    bool switchSequenceRunning = false;
    bool rewardedAdBound = false;
    // Counts fades; a fade that a newer one has overtaken stops writing the cover.
    int fadeSerial = 0;
    // Who holds the screens' input, and whether the game is paused: decides what a press may do.
    ScreenState screen_{buttonPressed, switchSequenceRunning, paused};

    void PlayButtonSound();
    // The level-end panel's and the objective card's title: "Learning" or "Level <n>".
    static std::string LevelTitle(bool learning);
    // The cover's fade in either direction; `fading` (fadingIn or fadingOut) is held while it runs.
    engine::Routine Fade(bool& fading, float waitTime, engine::Ref<engine::Image> image, float start,
                         float end, float time, float speed, std::function<void()> onComplete);
    void StartFadeIn();
    void StartFadeOut(float waitTime);
    // Next, Retry and Home hold the input lock from the press until their sequence has ended.
    bool TakeSwitchLock();
    void ReleaseSwitchLock();
    void ResetScene();
    void ResetRoadsAndPools();
    // Takes the input lock for a press that works on `panel`: the panel, or nullptr (and no
    // lock) when the lock is already held or the panel is missing.
    engine::GameObject* LockFor(engine::Ref<engine::GameObject>& panel);
    // Releases the input lock from a tween's completion, unless a level switch is holding it.
    void ReleaseLockFromTween();
    void MoveTopPanel(engine::Vec2 to, float time);
    void CloseLowCoinPopUp(bool thenOpenStore);
    // Does the in-game feedback on the fields of that block (ActionManagerHud.cpp forwards to it).
    HudFeedback hud_{*this, {starUI,    menuStarImg,   totalStarText, totalGameStar, starCounterObj,
                             streakTxt, starCountShow, starPosition,  alertObj,      l_Alert,
                             r_alert,   praise,        loseMessage,   uiStarPool,    amountToPool,
                             redLite,   redDark,       cyanLite,      cyanDark,      cancellingTweens}};

    engine::Routine PauseHomePressed();
    void ShowRateUsNote(const std::string& text);
    engine::Routine HideRateUsNote(int serial);
    int rateUsNoteSerial = 0;
    // Home once the cover is up: the menu back, the level reset, the fade-out.
    engine::Routine HomeUnderCover();
    // Arms the quick start for a Next or Retry pressed outside the learning levels.
    void ArmQuickStart();
    // A quick start's end: the cars drive in and can be steered while they do.
    void DriveInSteered();
    engine::Routine SteerWhileDrivingIn();
};
