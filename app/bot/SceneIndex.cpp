#include "app/bot/SceneIndex.h"

#include <algorithm>

#include "engine/Physics.h"
#include "engine/Render.h"

namespace app::bot {

namespace {

// Room for a busy level, so the walks made in play do not reach the heap.
constexpr size_t kNamedRoom = 256;
constexpr size_t kTaggedRoom = 1024;

}  // namespace

WordList::WordList(std::span<const std::string_view> words) : words_(words.begin(), words.end()) {
    auto group = [](size_t length) { return std::min(length, kLongest); };
    for (size_t i = 0; i < words_.size(); ++i) byLength_.push_back(uint16_t(i));
    std::stable_sort(byLength_.begin(), byLength_.end(), [&](uint16_t a, uint16_t b) {
        return group(words_[a].size()) < group(words_[b].size());
    });
    size_t at = 0;
    for (size_t length = 0; length <= kLongest + 1; ++length) {
        start_[length] = uint16_t(at);
        while (at < byLength_.size() && group(words_[byLength_[at]].size()) == length) ++at;
    }
}

SceneIndex::SceneIndex(std::span<const std::string_view> names, std::span<const std::string_view> tags)
    : names_(names), tags_(tags) {
    firstOf_.assign(names_.size() + 1, 0);
    named_.reserve(kNamedRoom);
    tagged_.reserve(tags_.size() == 0 ? 0 : kTaggedRoom);
}

void SceneIndex::Refresh(engine::Scene& scene) {
    Mark now;
    now.scene = &scene;
    now.objects = scene.objectCount();
    const std::vector<engine::Component*>& components = scene.components();
    now.components = components.size();
    if (!components.empty()) {
        // Components are listed in creation order, so a new one is the newest; its owner tells a
        // new component apart from one made where a deleted one was.
        now.newest = components.back();
        now.newestOwner = now.newest->owner().id();
    }
    // Objects that only went away leave handles that answer "gone": no walk needed for them.
    const bool gained = now.scene != mark_.scene || now.newest != mark_.newest ||
                        !(now.newestOwner == mark_.newestOwner) || now.objects > mark_.objects ||
                        now.components > mark_.components;
    mark_ = now;
    if (gained) Walk(scene);
}

void SceneIndex::Walk(engine::Scene& scene) {
    ++walks_;
    named_.clear();
    tagged_.clear();
    scene.ForEachObject([&](engine::GameObject& o) {
        if (o.IsDestroyed()) return;
        if (int name = names_.IndexOf(o.name); name >= 0) named_.push_back({o.id(), uint16_t(name)});
        if (int tag = tags_.IndexOf(o.tag); tag >= 0)
            tagged_.push_back(
                {o.id(), uint8_t(tag), o.FindOwn<engine::SpriteRenderer>(), o.FindOwn<engine::BoxTrigger>()});
    });
    // Grouped by name, each group in creation order, so a question reads only its own name's.
    // A few dozen entries, mostly in order already: an insertion sort, which keeps the order of
    // equals and, unlike the library's stable sort, takes no buffer from the heap.
    for (size_t k = 1; k < named_.size(); ++k) {
        const Named n = named_[k];
        size_t j = k;
        for (; j > 0 && named_[j - 1].name > n.name; --j) named_[j] = named_[j - 1];
        named_[j] = n;
    }
    size_t at = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
        firstOf_[i] = uint32_t(at);
        while (at < named_.size() && named_[at].name == i) ++at;
    }
    firstOf_[names_.size()] = uint32_t(at);
}

engine::GameObject* SceneIndex::Find(engine::Scene& scene, size_t name) {
    Refresh(scene);
    for (uint32_t i = firstOf_[name]; i < firstOf_[name + 1]; ++i) {
        engine::GameObject* o = scene.Resolve(named_[i].id);
        if (o && o->shownInTree() && !o->IsDestroyed()) return o;
    }
    return nullptr;
}

engine::GameObject* SceneIndex::FindPath(engine::Scene& scene, size_t name, std::string_view rest) {
    Refresh(scene);
    // As the scene does it: an active object of that name whose path resolves, then any.
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = firstOf_[name]; i < firstOf_[name + 1]; ++i) {
            engine::GameObject* o = scene.Resolve(named_[i].id);
            if (!o || o->IsDestroyed() || (pass == 0 && !o->shownInTree())) continue;
            if (engine::Transform* t = o->transform().Find(rest)) return &t->owner();
        }
    return nullptr;
}

}  // namespace app::bot
