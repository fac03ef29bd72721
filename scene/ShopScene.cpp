#include <algorithm>
#include <string>
#include <vector>

#include "engine/FieldRegistry.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "game/shop/BankPurchase.h"
#include "game/shop/CarPurchase.h"
#include "game/shop/RoadPurchase.h"
#include "game/shop/ShopManager.h"
#include "game/shop/StarPurchase.h"
#include "game/ui/ActionManager.h"
#include "game/ui/ColourWhileShown.h"
#include "game/ui/GameText.h"
#include "game/ui/ShopTabs.h"
#include "game/ui/TextMirror.h"
#include "scene/SceneBuilders.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"
#include "scene/shop/ShopArt.h"
#include "scene/shop/UiKit.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int kCarItems = 10;
constexpr int kRoadItems = 4;
constexpr int kLevelTypeCards = 5;
// The bank's one-line labels come down towards their normal size with larger text rather than wrap.
constexpr int kOneLineFloor = theme::font::kBody;
// The bank's two-line notes, each line its own: as wide as the sheet's margins let them be.
constexpr Vec2 kNote{900, 120};

GameObject* ChildOf(GameObject& parent, std::string_view path) {
    engine::Transform* t = parent.transform().Find(path);
    return t ? &t->owner() : nullptr;
}

// A page fills the shop panel. Built inactive so its items first run their
// activation step when the page is shown.
GameObject& Page(engine::Scene& scene, const std::string& name, GameObject& panel) {
    GameObject& page = scene.CreateObject(name, &panel);
    page.SetShown(false);
    shopui::Fill(page);
    return page;
}

// From the centre of the shop's body, a rectangle of kBodyHeight at the top of the sheet. The
// tabs sit under the sheet's title band, the items under the tabs.
constexpr float kBodyHeight = 1560;
constexpr float kTabY = 544;
constexpr float kItemsTop = 478;    // upper edge of the first row of items
constexpr Vec2 kCarItem{250, 295};  // the item pictures' proportions
constexpr float kCarRowStep = 314;  // four rows fit in the body
// Four roads fill the page in two rows of larger cards.
constexpr Vec2 kRoadItem{400, 520};
constexpr float kRoadGap = 60;
constexpr Vec2 kRoadPicture{270, 216};  // clear of the lock in the card's corner
constexpr Vec2 kTabSize{280, 100};
constexpr float kTabStep = 300;

// The tabs and the pages lie on a rectangle over the panel's sheet, so they follow the sheet
// wherever the panel's layout puts it.
GameObject& SheetBody(engine::Scene& scene, GameObject& panel) {
    Vec2 centre{0, 0};
    Vec2 size{1000, kBodyHeight};
    if (GameObject* sheet = ChildOf(panel, "shopSheet")) {
        if (auto* rt = sheet->FindOwn<engine::UiRect>()) {
            // Hung from the sheet's upper edge, where its title band is.
            const Vec2 sheetSize = rt->size();
            size.x = sheetSize.x;
            centre = rt->positionInParent;
            if (sheetSize.y > kBodyHeight) centre.y += (sheetSize.y - kBodyHeight) * 0.5f;
        }
    } else {
        engine::Log::Warning(
            "shop: ShopPanel has no shopSheet; the pages are laid out on the panel's centre");
    }
    return shopui::Node(scene, "shopBody", &panel, centre, size);
}

void Tabs(engine::Scene& scene, GameObject& panel, ShopManager& shop, const shopart::Art& art) {
    struct Tab {
        const char* name;
        const char* caption;
        float x;
        void (ShopManager::*open)();
    };
    // Three tabs across the sheet with a margin to its edges; the open one grows a little.
    const Tab tabs[] = {{"OpenCarShop", N_("Cars"), -kTabStep, &ShopManager::OpenCarShop},
                        {"OpenTrackShop", N_("Roads"), 0, &ShopManager::OpenTrackShop},
                        {"OpenBank", N_("Bank"), kTabStep, &ShopManager::OpenBank}};
    auto& marks = panel.AddComponent<ShopTabs>();
    marks.openFace = art.tabTint;
    marks.openText = art.onFace;
    marks.closedFace = theme::kPanelBottom.As<Color>();
    marks.closedText = theme::kTextMuted.As<Color>();
    for (const Tab& tab : tabs) {
        if (ChildOf(panel, tab.name)) continue;  // the panel may bring its own tabs
        engine::Button& b = ui::TranslateCaption(
            shopui::MakeButton(scene, tab.name, &panel, {tab.x, kTabY}, kTabSize, art.tabTint, tab.caption,
                               theme::font::kButton, art.onFace, art.tab));
        engine::Ref<ShopManager> ref(&shop);
        auto open = tab.open;
        b.WhenClicked([ref, open] {
            if (ShopManager* s = ref.get()) (s->*open)();
        });
        GameObject* caption = ChildOf(b.owner(), "caption");
        marks.tabs.push_back({b.owner().FindOwn<engine::Image>(),
                              caption ? caption->FindOwn<engine::Text>() : nullptr, nullptr});
    }
}

// After the pages exist: each tab learns the page it opens.
void TabPages(GameObject& body, GameObject& cars, GameObject& roads, GameObject& bank) {
    auto* marks = body.FindOwn<ShopTabs>();
    if (marks == nullptr || marks->tabs.size() != 3) return;
    marks->tabs[0].page = &cars;
    marks->tabs[1].page = &roads;
    marks->tabs[2].page = &bank;
}

// The parts every shop item shares: the picture that shows its state (and takes the click that
// makes it current), the buy/select button with its label, and the cover over every item but
// the current one, drawn last.
template <class Item>
Item& ShopItem(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 pos, Vec2 size,
               const shopart::Art& art) {
    engine::Image& picture =
        shopui::Picture(scene, name, &parent, pos, size, Color{1, 1, 1, 1}, art.notBought);
    picture.owner().AddComponent<engine::Button>();
    Item& item = picture.owner().template AddComponent<Item>();
    item.buttonImage = &picture;
    item.notBought = art.notBought;
    item.bought = art.bought;
    item.selected = art.selected;
    return item;
}

template <class Item>
void FinishItem(engine::Scene& scene, Item& item, Vec2 size, const shopart::Art& art) {
    GameObject& card = item.owner();
    engine::Button& buy = shopui::MakeButton(scene, "button", &card, {0, -size.y * 0.5f + 52},
                                             {size.x - 28, 80}, Color{1, 1, 1, 1}, "", theme::font::kTiny + 2,
                                             art.onFace, art.buyFace, "buttonCost");
    item.button = &buy;
    item.buttonCost = ChildOf(buy.owner(), "buttonCost")->template FindOwn<engine::Text>();
    item.buttonCost->minFontSize = theme::font::kTiny - 12;
    engine::Ref<Item> ref(&item);
    card.template FindOwn<engine::Button>()->WhenClicked([ref] {
        if (Item* i = ref.get()) i->OnClick();
    });
}

// The cover that marks every item but the current one: over the item's picture, under its name
// and its price, which stay readable on every item.
template <class Item>
void CoverItem(engine::Scene& scene, Item& item, Vec2 size, const shopart::Art& art) {
    // Lets clicks through: the picture under it makes the item current.
    engine::Image& cover = shopui::Picture(scene, "spriteButtonCover", &item.owner(), {0, 0}, size,
                                           Color{1, 1, 1, 1}, art.cover);
    cover.raycastTarget = false;
    item.spriteButtonCover = &cover.owner();
}

// The item's name: light on the darkening cover, dark on the bright card of the current item.
void NameOnCard(engine::Text& name, CatalogueItem& item, const shopart::Art& art) {
    auto& colour = item.owner().AddComponent<ColourWhileShown>();
    colour.watched = item.spriteButtonCover;
    colour.label = &name;
    colour.whileShown = art.text;
    colour.whileHidden = art.onFace;
}

void CarShop(engine::Scene& scene, GameObject& page, ShopManager& shop, const shopart::Art& art) {
    GameObject& parent = scene.CreateObject("carButtonParent", &page);
    shopui::Fill(parent);
    shop.carButtonParent = &parent;
    for (int n = 1; n <= kCarItems; ++n) {
        const int row = (n - 1) / 3;
        const int col = (n - 1) % 3;
        // The tenth car sits alone in the middle of the last row.
        const float x = n == kCarItems ? 0.0f : (col - 1) * (kCarItem.x + 50);
        const Vec2 pos{x, kItemsTop - kCarItem.y * 0.5f - row * kCarRowStep};
        CarPurchase& item =
            ShopItem<CarPurchase>(scene, "CarItem" + std::to_string(n), parent, pos, kCarItem, art);
        item.carNumber = n;
        GameObject& card = item.owner();
        shopui::Picture(scene, "carPicture", &card, {0, 16}, {66, 122}, Color{1, 1, 1, 1}, art.CarSprite(n))
            .raycastTarget = false;
        CoverItem(scene, item, kCarItem, art);
        NameOnCard(shopui::Label(scene, "carName", &card, {0, kCarItem.y * 0.5f - 36}, {kCarItem.x - 40, 50},
                                 scene::sprites::kPlayerCarTitles[n - 1], theme::font::kTiny, art.text, true),
                   item, art);
        FinishItem(scene, item, kCarItem, art);
    }
}

void TrackShop(engine::Scene& scene, GameObject& page, ShopManager& shop, const shopart::Art& art) {
    GameObject& parent = scene.CreateObject("roadButtonParent", &page);
    shopui::Fill(parent);
    shop.roadButtonParent = &parent;
    // Two rows of two, the block in the middle of the room under the tabs.
    const float room = kItemsTop + kBodyHeight * 0.5f;
    const float block = 2 * kRoadItem.y + kRoadGap;
    const float top = kItemsTop - std::max(0.0f, (room - block) * 0.5f);
    for (int n = 1; n <= kRoadItems; ++n) {
        const int row = (n - 1) / 2;
        const int col = (n - 1) % 2;
        const Vec2 pos{(col == 0 ? -1.0f : 1.0f) * (kRoadItem.x + kRoadGap) * 0.5f,
                       top - kRoadItem.y * 0.5f - row * (kRoadItem.y + kRoadGap)};
        RoadPurchase& item =
            ShopItem<RoadPurchase>(scene, "RoadItem" + std::to_string(n), parent, pos, kRoadItem, art);
        item.roadNumber = n;
        GameObject& card = item.owner();
        shopui::Picture(scene, "roadPicture", &card, {0, 4}, kRoadPicture, Color{1, 1, 1, 1},
                        art.RoadSprite(n))
            .raycastTarget = false;
        CoverItem(scene, item, kRoadItem, art);
        NameOnCard(ui::Translate(shopui::Label(scene, "roadName", &card, {0, kRoadItem.y * 0.5f - 44},
                                               {kRoadItem.x - 40, 60}, scene::sprites::kRoadTitles[n - 1],
                                               theme::font::kSmall, art.text, true)),
                   item, art);
        FinishItem(scene, item, kRoadItem, art);
    }
}

// The bunch that flies to the shop's star total; its amount label is the second child.
engine::Scene::Template StarBunch(const shopart::Art& art) {
    // Copied because the template runs later, when the Art that BuildShopScene holds as a local is
    // gone.
    const engine::SpriteId picture = art.starBunch;
    const Color gold = art.gold;
    return [picture, gold](engine::Scene& s, GameObject* parent) -> GameObject& {
        GameObject& root = shopui::Node(s, "starBunch", parent, {0, 0}, {240, 200});
        shopui::Picture(s, "bunchStars", &root, {0, 20}, {240, 200}, Color{1, 1, 1, 1}, picture)
            .raycastTarget = false;
        shopui::Label(s, "bunchAmount", &root, {0, -90}, {240, 80}, "", theme::font::kLarge, gold, true);
        return root;
    };
}

// A burst where the bunch lands: grows, fades and removes itself.
engine::Scene::Template StarReach(const shopart::Art& art) {
    const engine::SpriteId picture = art.starReach;
    return [picture](engine::Scene& s, GameObject* parent) -> GameObject& {
        engine::Image& img =
            shopui::Picture(s, "starReach", parent, {0, 0}, {160, 160}, Color{1, 1, 1, 1}, picture);
        img.raycastTarget = false;
        GameObject& root = img.owner();
        engine::Ref<engine::Image> ref(&img);
        engine::Ref<GameObject> self(&root);
        engine::Tweens::ToScale(root, {1.8f, 1.8f, 1}, 0.35f);
        engine::Tweens::Blend(root, 1.0f, 0.0f, 0.35f, [ref](float a) {
            if (auto* i = ref.get()) i->color.a = a;
        }).Then([self] {
            if (auto* o = self.get()) engine::Destroy(*o);
        });
        return root;
    };
}

// The bank's other rows: the player's total, and what stars buy at the shop's prices.
void BankGuide(engine::Scene& scene, GameObject& page, ShopManager& shop, const shopart::Art& art) {
    const Color white{1, 1, 1, 1};
    engine::Image& totalRow = shopui::Picture(scene, "bankTotalRow", &page, {0, 400}, {820, 120}, white,
                                              engine::Sprites::Find(scene::sprites::kPill));
    totalRow.raycastTarget = false;
    GameObject& row = totalRow.owner();
    shopui::Picture(scene, "star", &row, {-330, 0}, {90, 90}, white, art.star).raycastTarget = false;
    ui::Translate(shopui::Label(scene, "bankTotalCaption", &row, {-80, 0}, {360, 80}, N_("YOUR STARS"),
                                theme::font::kBody, art.text, true))
        .minFontSize = kOneLineFloor;
    engine::Text& total = shopui::Label(scene, "bankTotal", &row, {250, 0}, {260, 100}, "0",
                                        theme::font::kLarge, art.gold, true);
    total.minFontSize = theme::font::kTiny - 12;  // shrinks to fit, as the total it mirrors
    if (GameObject* shown = scene.FindAny("storeCoinText")) {
        auto& mirror = row.AddComponent<TextMirror>();
        mirror.source = shown->FindOwn<engine::Text>();
        mirror.target = &total;
    }

    ui::Translate(shopui::Label(scene, "bankBuysTitle", &page, {0, -110}, {820, 70}, N_("WHAT STARS BUY"),
                                theme::font::kBody, art.darkText, true));
    auto cheapest = [](const std::vector<int>& prices) {
        int best = 0;
        for (int p : prices)
            if (p > 0 && (best == 0 || p < best)) best = p;
        return best;
    };
    struct Buy {
        const char* name;
        const char* icon;
        const char* what;
        const char* price;  // a message with the prices in its places
        std::vector<long long> prices;
    };
    const Buy buys[] = {
        {"bankBuysCars", scene::sprites::kIconCar, N_("New cars"), N_("from %s"), {cheapest(shop.carPrice)}},
        {"bankBuysRoads",
         scene::sprites::kIconRoad,
         N_("New roads"),
         N_("from %s"),
         {cheapest(shop.trackPrice)}},
        {"bankBuysTypes",
         scene::sprites::kIconPlay,
         N_("Level types"),
         // TRANSLATORS: the cheapest and the dearest level type's price in stars.
         N_("%s-%s"),
         {shop.SetButtonFunction(ShopManager::ButtonFunc::LevelType2),
          shop.SetButtonFunction(ShopManager::ButtonFunc::LevelType5)}},
    };
    float y = -220;
    for (const Buy& buy : buys) {
        engine::Image& card =
            shopui::Picture(scene, buy.name, &page, {0, y}, {820, 112}, theme::Hex(0xDFE5F4).As<Color>());
        card.raycastTarget = false;
        GameObject& c = card.owner();
        shopui::Picture(scene, "badge", &c, {-330, 0}, {88, 88}, white,
                        engine::Sprites::Find(scene::sprites::ButtonRound(scene::sprites::ButtonColor::Blue)))
            .raycastTarget = false;
        shopui::Picture(scene, "icon", &c, {-330, 2}, {60, 60}, white, engine::Sprites::Find(buy.icon))
            .raycastTarget = false;
        // The name, then the price, each on one line between the badge and the star, apart.
        ui::Translate(shopui::Label(scene, "what", &c, {-116, 0}, {320, 80}, buy.what, theme::font::kBody,
                                    art.darkText, true))
            .minFontSize = kOneLineFloor;
        ui::Translate(
            shopui::Label(scene, "price", &c, {193, 0}, {250, 80}, "", theme::font::kBody, art.darkText),
            buy.price, buy.prices)
            .minFontSize = kOneLineFloor;
        shopui::Picture(scene, "star", &c, {355, 0}, {64, 64}, white, art.star).raycastTarget = false;
        y -= 132;
    }
    ui::Translate(shopui::Label(scene, "bankRoadNote", &page, {0, -640}, kNote,
                                N_("More stars lie on the road:\nwin a level to keep the ones you pick up."),
                                theme::font::kSmall, art.darkText))
        .minFontSize = theme::font::kSmall;
}

void Bank(engine::Scene& scene, GameObject& page, GameObject& panel, ShopManager& shop,
          const shopart::Art& art) {
    BankGuide(scene, page, shop, art);
    // Under the pack's card, so it shows only while the card is hidden (no ad ready, or paid out).
    ui::Translate(shopui::Label(scene, "bankEmptyNote", &page, {0, 160}, kNote,
                                N_("No star pack to watch right now.\nCheck back later."),
                                theme::font::kSmall, art.darkText))
        .minFontSize = theme::font::kSmall;
    // The offer is the page's main row: drawn larger than its card art.
    GameObject& packObj = shopui::Node(scene, "OneAdPack", &page, {0, 160}, {820, 300});
    packObj.transform().SetLocalScale({1.12f, 1.12f, 1});
    BankPurchase& pack = packObj.AddComponent<BankPurchase>();
    pack.bankPack = ShopManager::BankPack::OneAd;

    // Hidden while no ad is ready; the pack around it keeps running its activation step.
    engine::Image& card =
        shopui::Picture(scene, "shopAdObj", &packObj, {0, 0}, {820, 300}, Color{1, 1, 1, 1}, art.bankPack);
    GameObject& c = card.owner();
    // The card's picture has a dark well on the left for the stars and their amount, and a light
    // face for the offer and its button.
    shopui::Picture(scene, "packStars", &c, {-266, 28}, {190, 158}, Color{1, 1, 1, 1}, art.starBunch)
        .raycastTarget = false;
    shopui::Label(scene, "packAmount", &c, {-266, -78}, {210, 76}, "65", theme::font::kBody, art.gold, true);
    ui::Translate(shopui::Label(scene, "packInfo", &c, {120, 62}, {500, 110},
                                N_("Watch a video\nfor free stars"), theme::font::kSmall, art.darkText,
                                true));
    engine::Button& watch = ui::TranslateCaption(shopui::MakeButton(
        scene, "buyButton", &c, {120, -72}, {360, 100}, Color{1, 1, 1, 1}, N_("Watch"), theme::font::kButton,
        art.onFace, engine::Sprites::Find(scene::sprites::ButtonWide(scene::sprites::ButtonColor::Blue))));
    pack.buyButton = &watch;

    GameObject& spawn = shopui::Node(scene, "spawnPoint", &page, {-300, 160}, {10, 10});
    pack.spawnPoint = &spawn;
    GameObject* storeCoin = scene.FindAny("storeCoinText");
    pack.reachPoint = storeCoin ? storeCoin : &spawn;
    pack.bunchOfCoinSpawn = StarBunch(art);

    GameObject& bunchParent = shopui::Node(scene, "coinBunchParent", &panel, {0, -160}, {10, 10});
    shop.coinBunchParent = &bunchParent;
    shop.coinReachEffect = StarReach(art);
    shop.shopAdObj = &c;
}

// The buy side of the carousel cards. Card 1 sells nothing: its level type is the one every
// player starts with.
void LevelTypeItems(engine::Scene& scene) {
    ActionManager* screens = ActionManager::Instance();
    for (int n = 1; n <= kLevelTypeCards; ++n) {
        GameObject* card = scene.FindAny("LevelTypeCard" + std::to_string(n));
        if (!card) {
            engine::Log::Error("shop: LevelTypeCard" + std::to_string(n) + " is missing from the carousel");
            continue;
        }
        GameObject* buy = ChildOf(*card, "button");
        GameObject* play = ChildOf(*card, "playButton");
        GameObject* price = ChildOf(*card, "priceText");
        if (n == 1) {
            if (buy) buy->SetShown(false);
            if (play) play->SetShown(true);
            continue;
        }
        if (!buy || !play || !price) {
            engine::Log::Error("shop: LevelTypeCard" + std::to_string(n) +
                               " lacks button, playButton or priceText");
            continue;
        }
        // Fields first, then the activation step: the card is re-activated once they are set.
        const bool wasActive = card->shownSelf();
        card->SetShown(false);
        StarPurchase& item = card->AddComponent<StarPurchase>();
        item.button = buy->FindOwn<engine::Button>();
        item.playButton = play->FindOwn<engine::Button>();
        item.priceText = price->FindOwn<engine::Text>();
        item.coinToPosition = buy;
        item.buttonFunctionNumber = static_cast<ShopManager::ButtonFunc>(n);
        if (n == 5 && screens) screens->defaulter = &item;
        card->SetShown(wasActive);
    }
}

// Gives the price lists to the Inspector as lists of text: {5, 12} becomes {"5", "12"}, and an
// empty list stays empty.
std::vector<std::string> AsTexts(const std::vector<int>& values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

void RegisterFields() {
    engine::DriverFields::Register("ShopManager", "carPrice",
                                   [] { return AsTexts(ShopManager::Instance()->carPrice); });
    engine::DriverFields::Register("ShopManager", "trackPrice",
                                   [] { return AsTexts(ShopManager::Instance()->trackPrice); });
    engine::DriverFields::Register("ShopManager", "currentClicked",
                                   [] { return ShopManager::Instance()->currentClicked; });
    engine::DriverFields::Register("ShopManager", "currentRoadClicked",
                                   [] { return ShopManager::Instance()->currentRoadClicked; });
    engine::DriverFields::Register("ShopManager", "adSeen", [] { return ShopManager::Instance()->adSeen; });
    engine::DriverFields::Register("ShopManager", "CarSaveString",
                                   [] { return ShopManager::Instance()->CarSaveString; });
    engine::DriverFields::Register("ShopManager", "RoadSaveString",
                                   [] { return ShopManager::Instance()->RoadSaveString; });
    engine::DriverFields::Register("ShopManager", "shopCarButtons", [] {
        return static_cast<int>(ShopManager::Instance()->shopCarButtons.size());
    });
    engine::DriverFields::Register("ShopManager", "shopRoadButtons", [] {
        return static_cast<int>(ShopManager::Instance()->shopRoadButtons.size());
    });
}

}  // namespace

// The manager is created first because the pages, tabs and items all link to it. The pages depend
// on ShopPanel, but the level-type cards do not.
void BuildShopScene(engine::Scene& scene) {
    ShopManager& shop = scene.CreateObject("ShopManager").AddComponent<ShopManager>();
    RegisterFields();

    GameObject* panel = scene.FindAny("ShopPanel");
    if (!panel) {
        engine::Log::Error("shop: the scene has no ShopPanel; the shop pages are not built");
    } else {
        const shopart::Art art = shopart::Load();
        // The order matters from here on: the tabs and pages need the body, filling needs the
        // pages, and TabPages needs both the tabs and the pages.
        GameObject& body = SheetBody(scene, *panel);
        Tabs(scene, body, shop, art);
        GameObject& cars = Page(scene, "carShop", body);
        GameObject& roads = Page(scene, "trackShop", body);
        GameObject& bank = Page(scene, "bank", body);
        CarShop(scene, cars, shop, art);
        TrackShop(scene, roads, shop, art);
        Bank(scene, bank, body, shop, art);
        TabPages(body, cars, roads, bank);
        // The tabs' listeners only call methods of ShopManager, so it needs its own links to the
        // pages.
        shop.carShop = &cars;
        shop.trackShop = &roads;
        shop.bank = &bank;
    }
    // Outside the branch above, so level types can still be bought when there is no ShopPanel.
    LevelTypeItems(scene);
}

}  // namespace scene
