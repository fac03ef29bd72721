#pragma once
// Null-safe one-liners for the scene references of the screens: a reference the scene left
// empty makes the call do nothing instead of crashing the frame.
#include <string>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace ui {

inline void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetShown(on);
}

inline bool IsActive(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject* go = obj.get();
    return go != nullptr && go->shownSelf();
}

template <class C>
engine::GameObject* ObjectOf(const engine::Ref<C>& component) {
    C* c = component.get();
    return c != nullptr ? &c->owner() : nullptr;
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace ui
