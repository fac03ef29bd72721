#pragma once
// The objects the autopilot reads every frame, found by one walk over the scene and kept as
// handles: the objects of a few names, and the objects of a few tags with their picture and
// trigger box. A frame of play then costs a few handle checks instead of a search by name per
// question.
//
// The answers are those of Scene::Find and Scene::FindPath. A handle whose object was
// destroyed since the walk answers "gone", and activity is read from the object each time. The
// walk is made again when the scene may have gained an object: when its newest component is
// another one, or it holds more objects or components than at the last look. That relies on an
// object getting its name, its tag and its components when it is built, which is how every
// template of the game makes them (the player cars are named in the same call that makes them).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Scene.h"

namespace engine {
class SpriteRenderer;
class BoxTrigger;
}  // namespace engine

namespace app::bot {

// A short list of words asked "which one is this?" for every object of the scene: grouped by
// length, so most texts are turned away by their length alone.
class WordList {
public:
    explicit WordList(std::span<const std::string_view> words);
    // The word's place in the list, or -1.
    int IndexOf(std::string_view text) const {
        const size_t length = text.size() < kLongest ? text.size() : kLongest;
        for (size_t k = start_[length]; k < start_[length + 1]; ++k)
            if (words_[byLength_[k]] == text) return byLength_[k];
        return -1;
    }
    size_t size() const { return words_.size(); }

private:
    static constexpr size_t kLongest = 32;  // longer words share the last group
    std::vector<std::string> words_;
    std::vector<uint16_t> byLength_;              // places in words_, shortest first
    std::array<uint16_t, kLongest + 2> start_{};  // where each length begins in byLength_
};

class SceneIndex {
public:
    // Names and tags are asked for by their place in these lists.
    explicit SceneIndex(std::span<const std::string_view> names, std::span<const std::string_view> tags = {});
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    // What scene.Find(names[name]) answers: the first active object so named.
    engine::GameObject* Find(engine::Scene& scene, size_t name);
    // What scene.FindPath(names[name] + "/" + rest) answers.
    engine::GameObject* FindPath(engine::Scene& scene, size_t name, std::string_view rest);

    struct TaggedObject {
        engine::ObjectId id{};
        uint8_t tag = 0;                            // its place in the tags list
        engine::SpriteRenderer* picture = nullptr;  // its first of each, as FindOwn finds them
        engine::BoxTrigger* box = nullptr;
    };
    // Every object with one of the tags, in creation order, as the last walk saw it (active or
    // not): read each through Live().
    const std::vector<TaggedObject>& TaggedObjects(engine::Scene& scene) {
        Refresh(scene);
        return tagged_;
    }
    // The object while it is alive and active in the hierarchy, else nullptr.
    static engine::GameObject* Live(const engine::Scene& scene, const TaggedObject& t) {
        engine::GameObject* o = scene.Resolve(t.id);
        return o && o->shownInTree() && !o->IsDestroyed() ? o : nullptr;
    }

    // Walks over the scene so far.
    uint64_t walks() const { return walks_; }

private:
    struct Named {
        engine::ObjectId id{};
        uint16_t name = 0;
    };
    struct Mark {
        const engine::Scene* scene = nullptr;
        size_t objects = 0, components = 0;
        const engine::Component* newest = nullptr;
        engine::ObjectId newestOwner{};
    };

    void Refresh(engine::Scene& scene);
    void Walk(engine::Scene& scene);

    WordList names_, tags_;
    std::vector<Named> named_;       // by name, then in creation order
    std::vector<uint32_t> firstOf_;  // where each name's objects begin in named_ (one more at the end)
    std::vector<TaggedObject> tagged_;
    Mark mark_{};
    uint64_t walks_ = 0;
};

}  // namespace app::bot
