#pragma once
// An item of the car shop or the track shop: shows its price or "Select"/"Selected", buys the
// item with stars or selects it once owned. The two shops run the same flow over their own keys,
// price list and current-item field; where their rules part, CatalogueRules says how.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class AnalyticsManager;
class ShopManager;

struct CatalogueRules {
    int ownedFromStart = 0;  // the item every player owns once its page has been shown
    std::vector<int> ShopManager::*prices = nullptr;
    std::string ShopManager::*ownershipPrefix = nullptr;
    int ShopManager::*current = nullptr;
    void (ShopManager::*refresh)() = nullptr;
    const std::string& (*selectionKey)() = nullptr;  // read with default 1
    // What a press on an owned item compares with before selecting it.
    int (*selectedForPress)() = nullptr;
    void (AnalyticsManager::*clicked)(const std::string&, int) = nullptr;
    void (AnalyticsManager::*bought)(const std::string&, int) = nullptr;
    bool storesTotalBeforeSound = false;
    // At the end of the count: store the ownership again (cars) or re-bind the button (roads).
    bool savesWhenCounted = false;
};

class CatalogueItem : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonCost;
    engine::Ref<engine::Image> buttonImage;
    engine::SpriteId notBought = 0;
    engine::SpriteId bought = 0;
    engine::SpriteId selected = 0;
    engine::Ref<engine::GameObject> spriteButtonCover;

    void OnShown() override;

    void SetImage();
    // Writes the cost or Select/Selected label again (after a change of language).
    void Relabel() { SetProperties(); }
    // The label and the picture for what the item is now (a refresh after another item was
    // bought or selected: only one item reads "Selected").
    void ShowState();
    void OnClick();
    void SetButtonFunction();
    void UpdateStarStatus(int numberToChange, int to, int from);
    engine::Routine StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue, float start,
                                  float end, float time, float speed);

protected:
    explicit CatalogueItem(const CatalogueRules& rules) : rules_(rules) {}

    int Price();
    int SaveStatus();
    void SavePurchase();
    void SetProperties();
    void Buy();

private:
    virtual int Number() const = 0;
    bool Owned() { return SaveStatus() == 1; }
    int SelectedNumber() const;
    std::string OwnershipKey() const;

    const CatalogueRules& rules_;
};
