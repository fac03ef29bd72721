/*
 * Moves one focus among the buttons of a screen and presses the focused one. When there is input,
 * or the ring is up, Apply lists the controls afresh (Gather), puts the focus on one of them
 * (Settle), then carries out the move and the press. Indexes into controls_ hold only until the
 * next Gather, so between frames the focus is kept as an object reference with a carousel flag.
 * AfterUpdate places the ring from those two without gathering again.
 */
#include "game/ui/Focus.h"

#include <algorithm>
#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/core/GameplayManager.h"
#include "game/replay/ReplayManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/ScrollRectSnap.h"

using engine::GameObject;

namespace {

// The walk starts at the object itself, so an object counts as under itself; a null object or a
// null ancestor gives false.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->owner() == ancestor) return true;
    return false;
}

// The topmost object that takes a tap at `p` in this picture of the screen.
GameObject* HitAt(const engine::DrawList& list, engine::Scene& scene, engine::Vec2 p) {
    const auto& items = list.items();
    // Runs from the end of the list because later items are drawn over earlier ones. An item whose
    // object is gone or hidden is passed over, and the one beneath it may take the tap.
    for (size_t i = items.size(); i-- > 0;) {
        const engine::DrawItem& it = items[i];
        if (!it.ui || !it.raycastTarget) continue;
        const engine::Rect r{it.center.x - it.size.x / 2, it.center.y - it.size.y / 2, it.size.x, it.size.y};
        if (!r.Contains(p) || (it.clipped && !it.clip.Contains(p))) continue;
        GameObject* go = scene.Resolve(it.object);
        if (go && go->shownInTree() && !go->IsDestroyed()) return go;
    }
    return nullptr;
}

engine::Rect ScreenRectOf(const GameObject& o) {
    const auto* rect = o.FindOwn<engine::UiRect>();
    return rect ? rect->ScreenRect() : engine::Rect{};
}

// The highest card the carousel turns to.
constexpr int kLastCard = 4;

}  // namespace

// The pause is asked first so that it wins over a running level or replay: the pause card gets a
// focus even while isPlaying is still set.
bool Focus::InPlay() const {
    if (ActionManager* screens = ActionManager::Instance(); screens && screens->paused) return false;
    if (ReplayManager* replays = ReplayManager::Instance(); replays && replays->playing) return true;
    const GameplayManager* game = GameplayManager::Instance();
    return game && game->isPlaying && !game->levelComplete && !game->levelFailed;
}

GameObject* Focus::CarouselButton() const {
    ScrollRectSnap* snap = carousel.get();
    if (snap == nullptr || !snap->owner().shownInTree()) return nullptr;
    // Points count from 0 and the cards' names from 1: currentPoint 2 looks for LevelTypeCard3.
    const int card = std::clamp(snap->currentPoint, 0, kLastCard) + 1;
    engine::Scene& scene = owner().scene();
    const std::string cardName = "LevelTypeCard" + std::to_string(card);
    // A card has two faces; the first one that is shown and can be pressed is the control, with
    // playButton tried before button.
    for (const char* face : {"/playButton", "/button"}) {
        GameObject* o = scene.FindPath(cardName + face);
        if (o == nullptr || !o->shownInTree()) continue;
        const auto* button = o->FindOwn<engine::Button>();
        if (button != nullptr && button->enabled && button->interactable) return o;
    }
    return nullptr;
}

void Focus::Gather() {
    controls_.clear();
    engine::Engine& engine = engine::Engine::Require();
    engine::Scene& scene = engine.scene();
    // Built now rather than taken from the last frame: a backend that draws nothing keeps none.
    const engine::DrawList& list = engine.BuildDrawList();
    const GameObject* view = carousel ? &carousel->owner() : nullptr;
    buttons_.clear();
    scene.FindAllOfType<engine::Button>(buttons_);
    for (engine::Button* button : buttons_) {
        GameObject& o = button->owner();
        // Buttons inside the carousel are left out here because the shown card is added once,
        // below, as a single control.
        if (!button->enabled || !button->interactable || IsUnder(&o, view)) continue;
        const engine::Rect rect = ScreenRectOf(o);
        if (rect.w <= 1 || rect.h <= 1) continue;  // folded away by a tween
        // A tap anywhere (the pause card's dimmer) is no control of its own.
        if (rect.w >= engine::kReferenceWidth && rect.h >= engine::kReferenceHeight) continue;
        // The hit may be a child of the button, such as its label, so being under the button is
        // enough. A hit on anything else means the button is covered at its middle.
        if (!IsUnder(HitAt(list, scene, rect.center()), &o)) continue;
        controls_.push_back({&o, rect, false});
    }
    // The shown card counts while a tap on the carousel would reach it, also while it glides in.
    if (GameObject* card = CarouselButton()) {
        const engine::Rect viewRect = ScreenRectOf(*view);
        const engine::Rect rect = ScreenRectOf(*card);
        const engine::Vec2 c = rect.center();
        // A gliding card can have its centre outside the view, so the tested point is pulled to 1
        // unit inside the edge: with a view from x 100 to 500, a centre at 620 is tested at 499.
        // The view must be at least 2 units wide and high for the clamp to be valid.
        const engine::Vec2 inView{std::clamp(c.x, viewRect.xMin() + 1, viewRect.xMax() - 1),
                                  std::clamp(c.y, viewRect.yMin() + 1, viewRect.yMax() - 1)};
        if (IsUnder(HitAt(list, scene, inView), view)) controls_.push_back({card, rect, true});
    }
    // Kept parallel to controls_, so an index that focus_order returns for rects_ also picks the
    // control.
    rects_.clear();
    for (const Control& c : controls_) rects_.push_back(c.rect);
}

int Focus::IndexOf(const GameObject* o) const {
    // On the carousel any card matches, not just the remembered object: turning it changes which
    // card's button is listed, and the focus must survive that.
    for (size_t i = 0; i < controls_.size(); ++i)
        if (currentOnCarousel_ ? controls_[i].onCarousel : controls_[i].object == o) return int(i);
    return -1;
}

int Focus::MainIndex() const {
    // Names are the outer loop, so the order of mainButtons decides, not the order in which the
    // controls were gathered.
    for (const std::string& name : mainButtons)
        for (size_t i = 0; i < controls_.size(); ++i)
            if (name == kCarousel ? controls_[i].onCarousel : controls_[i].object->name == name)
                return int(i);
    return -1;
}

void Focus::Settle() {
    int at = current_ ? IndexOf(current_.get()) : -1;
    if (at < 0) chosen_ = false;
    if (!chosen_) {
        at = MainIndex();
        // With no main button on the screen, the first control in reading order is taken; -1 comes
        // back only for an empty list, and the focus is then cleared.
        if (at < 0) at = focus_order::Step(rects_, -1, FocusMove::None);
    }
    current_ = at >= 0 ? controls_[size_t(at)].object : nullptr;
    currentOnCarousel_ = at >= 0 && controls_[size_t(at)].onCarousel;
}

bool Focus::TurnCarousel(int step) {
    ScrollRectSnap* snap = carousel.get();
    if (snap == nullptr || snap->points.empty()) return false;
    // The last card is limited by both the constant and the points: with 3 points it is 2, and a
    // step right from there changes nothing, as the carousel does not wrap.
    const int last = std::min(kLastCard, int(snap->points.size()) - 1);
    const int to = std::clamp(snap->currentPoint + step, 0, last);
    if (to == snap->currentPoint) return false;
    // As a swipe on the carousel ends: it glides to the next card, which becomes the level type.
    snap->currentPoint = snap->nextPoint = to;
    snap->targetH = snap->points[size_t(to)];
    GameplayManager::Instance()->newTypeUnlocked = false;
    snap->LerpH = true;
    return true;
}

void Focus::Apply(const FocusInput& in) {
    if (in.pointer) ringShown = false;
    if (InPlay()) return;
    const bool asked = in.press || in.move != FocusMove::None;
    if (!asked && !in.keyOrPad && !ringShown) return;  // nothing to show or do: no work
    Gather();
    Settle();
    if (in.keyOrPad) ringShown = true;
    GameObject* focused = current_.get();
    if (focused == nullptr) return;
    if (in.move != FocusMove::None) {
        chosen_ = true;
        const bool sideways = in.move == FocusMove::Left || in.move == FocusMove::Right;
        // Left and right on the carousel never leave it, even at its first or last card; the other
        // moves do.
        if (currentOnCarousel_ && sideways) {
            TurnCarousel(in.move == FocusMove::Right ? 1 : -1);
        } else {
            const int to = focus_order::Step(rects_, IndexOf(focused), in.move);
            if (to >= 0) {
                current_ = controls_[size_t(to)].object;
                currentOnCarousel_ = controls_[size_t(to)].onCarousel;
            }
        }
    }
    // Comes after the move, so a frame that brings both presses the control just moved to.
    if (in.press) {
        // The carousel's card may have turned to another face since it was gathered.
        GameObject* target = currentOnCarousel_ ? CarouselButton() : current_.get();
        auto* button = target ? target->FindOwn<engine::Button>() : nullptr;
        if (button != nullptr && button->interactable) button->Click();
    }
}

void Focus::Update() {
    Apply(PadControls::Read());
}

// Gathers and settles on each call, so asking can itself move the focus when the screen has
// changed since the last frame.
GameObject* Focus::Current() {
    if (InPlay()) return nullptr;
    Gather();
    Settle();
    return current_.get();
}

std::string Focus::name() {
    GameObject* o = Current();
    return o ? o->name : std::string();
}

std::string Focus::path() {
    GameObject* o = Current();
    if (o == nullptr) return {};
    // The shortest tail of its path that finds this very object and starts with a name no other
    // object has, so it says which card or item it is on.
    const engine::Scene& scene = owner().scene();
    auto unique = [&scene](const std::string& name) {
        // The object itself is counted too, so a unique name gives exactly 1.
        int n = 0;
        scene.ForEachObject(
            [&](const GameObject& other) { n += !other.IsDestroyed() && other.name == name; });
        return n == 1;
    };
    std::string p = o->name;
    std::string head = o->name;
    // For a "button" under "LevelTypeCard2", the bare name is shared by other cards, so the parent
    // is put in front and "LevelTypeCard2/button" is tested next. If no tail passes, the full path
    // from the root is returned.
    for (engine::Transform* t = o->transform().parent(); t; t = t->parent()) {
        if (scene.FindPath(p) == o && unique(head)) break;
        head = t->owner().name;
        p = head + "/" + p;
    }
    return p;
}

void Focus::ShowRing(bool on) {
    engine::UiRect* r = ring.get();
    if (r != nullptr && r->owner().shownSelf() != on) r->owner().SetShown(on);
}

void Focus::AfterUpdate() {
    GameObject* focused = ringShown && !InPlay() ? current_.get() : nullptr;
    engine::UiRect* r = ring.get();
    if (focused == nullptr || r == nullptr || !focused->shownInTree()) {
        ShowRing(false);
        return;
    }
    // After a turn, current_ still holds the former card's button until the next Settle, so the
    // ring asks for the card shown now.
    if (currentOnCarousel_)
        if (GameObject* card = CarouselButton()) focused = card;
    const engine::Rect rect = ScreenRectOf(*focused);
    // Anchors and pivot at the lower left make the position the ring's lower left corner. With a
    // margin of 14, a 300 by 80 control at (100, 200) gets a 328 by 108 ring at (86, 186).
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->positionInParent = {rect.x - ringMargin, rect.y - ringMargin};
    r->rectSize = {rect.w + 2 * ringMargin, rect.h + 2 * ringMargin};
    ShowRing(true);
}
