/*
 * Reads the account's star total once and writes it to both labels, so they agree; a label whose
 * handle is empty is skipped.
 */
#include "game/shop/StarCounter.h"

#include "game/levels/LevelManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

namespace starcount {

void ShowAccount(engine::Ref<engine::Text> label) {
    const int stars = LevelManager::Instance()->GetStars();
    if (auto* t = label.get()) t->text = ui::Count(stars);
    if (auto* t = ActionManager::Instance()->totalStarCountText.get()) t->text = ui::Count(stars);
}

}  // namespace starcount
