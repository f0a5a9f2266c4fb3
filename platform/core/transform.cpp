/*
 * Keeps a tree of poses: each node stores its position, rotation and scale relative to its parent,
 * and its world matrix is worked out on demand and cached. The pose setters end in MarkDirty,
 * which flags the node and everything below it, raises their versions and, once watching is on,
 * notes them in one list shared by all transforms. Reading a matrix later refreshes stale
 * ancestors first. SetParent changes both sides of a link and can also move the object into
 * another scene.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

namespace {
bool watchingMoves = false;
std::vector<Transform*> movedTransforms;  // a destroyed one leaves a null
}  // namespace

void Transform::WatchMoves() {
    watchingMoves = true;
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : movedTransforms) {
        if (!t) continue;
        // Resetting the place lets the transform enter the list again at its next change.
        t->movedAt_ = NotMoved;
        out.push_back(t);
    }
    movedTransforms.clear();
}

Transform::~Transform() {
    // The slot is nulled rather than erased, because the other noted transforms hold their own
    // places in the list as indexes.
    if (movedAt_ != NotMoved) movedTransforms[movedAt_] = nullptr;
}

void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    if (watchingMoves && movedAt_ == NotMoved) {
        movedAt_ = movedTransforms.size();
        movedTransforms.push_back(this);
    }
    // Children are visited even when already dirty, since their versions must rise with each
    // change.
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::set_localPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::set_localScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    // A clean flag also vouches for the ancestors, as a change in one of them marks everything
    // below it.
    if (dirty_) {
        Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    const auto& m = localToWorldMatrix();
    return {m[3].x, m[3].y, m[3].z};
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it
    // differs from the stretch in the world matrix.
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::set_position(Vector3 p) {
    set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::set_rotation(const Quaternion& q) {
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return MultiplyPoint(localToWorldMatrix(), p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return MultiplyPoint(worldToLocalMatrix(), p);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return MultiplyVector(localToWorldMatrix(), v);
}

void Transform::Rotate(Vector3 eulers) {
    set_localRotation(localRotation_ * Quaternion::Euler(eulers));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // The world pose has to be read before the links change, since it is worked out through the
    // old parent.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    Detach();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        set_position(p);
        set_rotation(q);
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 it stays 6, which avoids the division.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        set_localScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    } else {
        // The local values stay, but under the new parent they give another world pose.
        MarkDirty();
    }
    // An object lives in its root's scene, so clearing a scene never reaches into another.
    Scene* rootScene = newParent ? newParent->gameObject()->scene() : nullptr;
    if (rootScene && rootScene != gameObject()->scene()) rootScene->TakeTree(gameObject());
    if (!Engine::activationSuspended()) gameObject()->PropagateActivity();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal: of four siblings three remain, so an index of 10 becomes 3, the
    // last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(const std::string& childName) const {
    auto slash = childName.find('/');
    std::string head = childName.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name != head) continue;
        if (slash == std::string::npos) return child;
        // A miss below this child goes on to the next child of the same name.
        if (Transform* t = child->Find(childName.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

uint64_t Transform::version() const {
    return version_;
}

}  // namespace platform
