/*
 * Implements the object tree: where objects are, who their parents are and whether they are shown.
 * Transforms store only local values, and world values are worked out by walking up the parents on
 * each call. SetParent updates the child lists on both sides and then has the owner refresh its
 * shown state, which RefreshActive passes down to the children. Attach hands a component to its
 * object and runs its first hooks. The enableNotified_ flag is shared by Attach and RefreshActive,
 * so that a component is not told twice in a row that it is shown.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Turns counterclockwise about z, so {1, 0} by 90 degrees becomes {0, 1}. Zero degrees returns the
// input without rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Maths::kRadiansPerDegree, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// --- Transform ---

Vec3 Transform::TransformPoint(Vec3 local) const {
    // The order is scale, rotate, move, then the parents. With scale 2, rotation 90 and position
    // {5, 0}, the point {1, 0} becomes {2, 0}, {0, 2} and finally {5, 2}.
    Vec3 p = Vec3::Scale(local, localScale_);
    p = Rotate(p, localEuler_.z) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse, starting with the outermost parent.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localEuler_.z);
    // An axis scaled to 0 has lost its coordinate, so it gives 0 instead of infinity.
    auto inv = [](float s) { return s != 0 ? 1.f / s : 0.f; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Vec3 Transform::worldScale() const {
    Vec3 s = localScale_;
    for (Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
    return s;
}

float Transform::rotationZ() const {
    // Angles are summed without wrapping, so 300 under a parent at 90 gives 390.
    float z = localEuler_.z;
    for (Transform* t = parent_; t; t = t->parent_) z += t->localEuler_.z;
    return z;
}

void Transform::SetRotationZ(float worldDegrees) {
    localEuler_.z = worldDegrees - (parent_ ? parent_->rotationZ() : 0.f);
}

void Transform::Translate(Vec3 d) {
    // d is measured along the object's own turned axes but in world units, since scale is not
    // applied.
    Vec3 w = Rotate(d, rotationZ());
    SetPosition(position() + w);
}

Vec3 Transform::up() const {
    return Rotate({0, 1, 0}, rotationZ());
}
Vec3 Transform::right() const {
    return Rotate({1, 0, 0}, rotationZ());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->IsChildOf(*this)) return;  // would make a cycle
    // World values must be read before the links change, as they depend on the old parents.
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 scaleNow = worldScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = p ? p->worldScale() : Vec3{1, 1, 1};
        // A parent scale of 0 cannot be divided out, so the world scale is kept as the local one.
        // Otherwise world scale 6 under a parent of 2 gives 3.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(scaleNow.x, ps.x), div(scaleNow.y, ps.y), div(scaleNow.z, ps.z)};
        SetRotationZ(worldRot);
        SetPosition(worldPos);
    }
    // Needed even when local values are kept, because the new parent may be hidden where the old
    // one was shown.
    owner_->RefreshActive();
}

// Follows a path such as "a/b" through direct children only, taking the first child in sibling
// order when names repeat. An empty path or a missing part gives nullptr.
Transform* Transform::Find(std::string_view childName) const {
    const Transform* cur = this;
    while (!childName.empty()) {
        size_t slash = childName.find('/');
        std::string_view part = childName.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        childName = childName.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removed before clamping, so i counts positions without this object: in A, B, C, moving A to
    // 1 gives B, A, C. SetAsLastSibling passes 3 there, which is clamped to 2.
    std::erase(v, this);
    i = std::clamp(i, 0, int(v.size()));
    v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// An object counts as its own child here.
bool Transform::IsChildOf(const Transform& t) const {
    for (const Transform* c = this; c; c = c->parent_)
        if (c == &t) return true;
    return false;
}

// --- GameObject ---

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetShown(bool on) {
    if (shownSelf_ == on) return;
    shownSelf_ = on;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Reads only the parent's stored result, so a parent must be refreshed before its children;
    // the recursion at the end keeps that order.
    bool now = shownSelf_ && (!transform_.parent_ || transform_.parent_->owner_->shownInTree_);
    if (now != shownInTree_) {
        shownInTree_ = now;
        if (!now) scene_->engine().routines().StopAllOn(id_);
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->dead_ || !c->enabled) continue;
            if (now && !c->enableNotified_) {
                c->enableNotified_ = true;
                c->OnShown();
            } else if (!now && c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnHidden();
            }
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->owner_->RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    // Owner and registration are in place before the hooks run, so the hooks can rely on them.
    c->owner_ = this;
    components_.push_back(std::move(owned));
    scene_->RegisterComponent(c);
    c->Attached();
    c->OnCreated();
    // OnCreated may have disabled the component, hidden the object or already led to OnShown, so
    // everything is tested again here.
    if (!c->dead_ && c->enabled && shownInTree_ && !c->enableNotified_) {
        c->enableNotified_ = true;
        c->OnShown();
    }
}

}  // namespace engine
