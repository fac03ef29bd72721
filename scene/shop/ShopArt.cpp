/*
 * Fills an Art value from two sources: theme colours converted to the engine's type, and sprite
 * ids looked up by catalogue name. Nothing is cached here, so another call repeats each lookup.
 */
#include "scene/shop/ShopArt.h"

#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::shopart {

Art Load() {
    namespace sp = scene::sprites;
    using engine::Sprites;
    Art art;
    art.text = theme::kTextLight.As<engine::Color>();
    art.darkText = theme::kTextDark.As<engine::Color>();
    art.onFace = theme::kInk.As<engine::Color>();
    art.gold = theme::kStarGold.As<engine::Color>();
    art.tabTint = theme::kOrange.As<engine::Color>();
    art.notBought = Sprites::Find(sp::kShopItemNotBought);
    art.bought = Sprites::Find(sp::kShopItemBought);
    art.selected = Sprites::Find(sp::kShopItemSelected);
    art.cover = Sprites::Find(sp::kShopItemCover);
    art.tab = Sprites::Find(sp::kShopTab);
    art.buyFace = Sprites::Find(sp::ButtonSmall(sp::ButtonColor::Green));
    art.bankPack = Sprites::Find(sp::kBankPack);
    art.starBunch = Sprites::Find(sp::kStarBunch);
    art.starReach = Sprites::Find(sp::kStarReach);
    art.star = Sprites::Find(sp::kIconStar);
    art.adIcon = Sprites::Find(sp::kIconAd);
    // Order matters: name n lands at index n - 1, where CarSprite(n) reads it, so car 3 is
    // cars[2]. A lookup that gives 0 still takes its slot, which keeps later numbers from
    // shifting.
    for (const char* name : sp::kPlayerCars) art.cars.push_back(Sprites::Find(name));
    for (const char* name : sp::kRoadPreviews) art.roads.push_back(Sprites::Find(name));
    return art;
}

}  // namespace scene::shopart
