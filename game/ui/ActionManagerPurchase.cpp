// The level-type purchase of the menu's carousel: count the menu's stars down while stars fly
// to the card, store the new total and the unlock at once (TypePurchase), then start a level.
#include "game/audio/AudioManager.h"
#include "game/shop/StarCounter.h"
#include "game/shop/StarPurchase.h"
#include "game/ui/ActionManager.h"

void ActionManager::OnBuyLevel(int amount, engine::Image* /*buttonCoverImage*/,
                               engine::GameObject* fromPosition, engine::GameObject* toPosition,
                               int lvlType) {
    // A second press during the count would charge from the menu total the first has not
    // refreshed yet and start a second level.
    if (!screen_.TakesPress()) return;
    if (purchase.Balance() < amount) {
        ShowLowCoinPopUp();
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->buttonPress);
    // Charged from the account the check passed on. The menu's total can lag behind it (a bank
    // ad that pays after the back key closed the shop), and charging from that would store a
    // total short of what the player owns, or below zero.
    const int v = purchase.Balance();
    screen_.Hold();
    StartRoutine(
        StarValueLerp(0, totalStarText, static_cast<float>(v), static_cast<float>(v),
                      static_cast<float>(v - amount), 1, 2, engine::Ref<engine::GameObject>(fromPosition),
                      engine::Ref<engine::GameObject>(toPosition), [this] { onCompleteStarTransfer(); }));
    purchase.Charge(v, amount, lvlType);
}

engine::Routine ActionManager::StarValueLerp(float waitTime, engine::Ref<engine::Text> textToChange,
                                             float changeThisValue, float start, float end, float time,
                                             float speed, engine::Ref<engine::GameObject> fromPosition,
                                             engine::Ref<engine::GameObject> toPosition,
                                             std::function<void()> onComplete) {
    co_await engine::WaitSeconds{waitTime};
    co_await starcount::Count(textToChange, changeThisValue, start, end, time, speed,
                              [this, fromPosition, toPosition] {
                                  if (fromPosition && toPosition)
                                      CoinUiToUi(fromPosition.get(), toPosition.get());
                              });
    if (onComplete) onComplete();
}

void ActionManager::onCompleteStarTransfer() {
    purchase.Completed();
    // The purchase's lock ends here; the DEFAULTER re-arming and the guide see the screens free.
    screen_.LetGo();
    if (purchase.DefaulterChosen()) {
        if (purchase.DefaulterUnlocked()) {
            if (StarPurchase* item = purchase.DefaulterCard()) StartRoutine(item->SetForDefaulter());
        } else {
            ShowGameTypeInfo();
            return;
        }
    }
    // Held again until the level has started, as Play holds it.
    screen_.Hold();
    StartRoutine(PlayPressed(0, true));
}
