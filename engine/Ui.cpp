#include "engine/Ui.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

RectTransform& RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    return *this;
}

Rect RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    if (!p) return {0, 0, kReferenceWidth, kReferenceHeight};
    if (auto* rt = p->gameObject().GetComponent<RectTransform>()) return rt->ScreenRect();
    return {0, 0, kReferenceWidth, kReferenceHeight};
}

Rect RectTransform::LayoutRect() const {
    Rect pr = ParentRect();
    float w = (anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y;
    float px = pr.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * pr.w + anchoredPosition.x;
    float py = pr.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * pr.h + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::ScreenRect() const {
    Rect r = LayoutRect();
    const Transform& tr = transform();
    Vec3 off = tr.localPosition();
    Vec3 sc = tr.localScale();
    float px = r.x + pivot.x * r.w + off.x, py = r.y + pivot.y * r.h + off.y;
    float w = r.w * sc.x, h = r.h * sc.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

void Button::AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
void Button::RemoveAllListeners() { listeners_.clear(); }
void Button::Click() {
    // A listener may change the listeners; run the ones bound when the click happened.
    auto run = listeners_;
    for (auto& fn : run)
        if (fn) fn();
}

NormalizedPosition::operator float() const { return owner_->GetNormalizedPosition(); }
NormalizedPosition& NormalizedPosition::operator=(float v) {
    owner_->SetNormalizedPosition(v);
    return *this;
}

float ScrollRect::GetNormalizedPosition() const { return 0; }
void ScrollRect::SetNormalizedPosition(float) {}
void ScrollRect::BeginDrag() {}
void ScrollRect::Drag(Vec2, float) {}
void ScrollRect::EndDrag() {}
void ScrollRect::LateUpdate() {}
float ScrollRect::ContentOverflow(float) const { return 0; }

void UiSystem::Process(float) {}
void UiSystem::Clear() {}
GameObject* UiSystem::Raycast(Vec2) const { return nullptr; }

}  // namespace engine
