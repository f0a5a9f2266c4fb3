#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"

namespace platform {

// Position, rotation and scale relative to the parent; world values are cached and refreshed
// when the transform or one of its ancestors changes.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localPosition(Vector3 p);
    void set_localRotation(const Quaternion& q);
    void set_localScale(Vector3 s);
    // Stored as a quaternion, so reading the angles back may give different numbers for the same
    // rotation.
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void set_position(Vector3 p);
    void set_rotation(const Quaternion& q);
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    // Replaces the whole rotation, starting from the world's up axis; the earlier heading is not
    // kept.
    void set_up(Vector3 v) { set_rotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void set_forward(Vector3 v) { set_rotation(Quaternion::LookRotation(v)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Uses rotation only, so the length is kept. TransformVector goes through the matrix and
    // applies scale as well.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const;
    // The delta is along world axes, whatever the rotation of this transform or its parent.
    void Translate(Vector3 delta) { set_position(position() + delta); }
    void Rotate(Vector3 eulers);  // in local space
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    // Reads the target's position once; it does not follow the target afterwards.
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as re-parenting in the editor does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The index must lie between 0 and childCount() - 1; it is not checked.
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    // This is the live list: re-parenting or reordering children while looping over it invalidates
    // the loop, so copy it first.
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    Transform* Find(const std::string& childName) const;  // direct children, "a/b" paths
    bool IsChildOf(const Transform* other) const;
    // Bumped whenever the world pose may have changed; renderers and colliders poll it.
    uint64_t version() const;

    // Once watching is on, a transform whose world pose may have changed notes itself in a list
    // (once until the list is taken), so the physics world looks only at what moved.
    static void WatchMoves();
    // The transforms moved since the last call, each once and still alive, in the order they
    // first moved.
    static void TakeMoved(std::vector<Transform*>& out);
    ~Transform() override;

private:
    friend void DestroyImmediate(Object*);
    void MarkDirty();
    void Detach();
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_{1.0f};
    mutable bool dirty_ = true;
    uint64_t version_ = 1;
    static constexpr size_t NotMoved = ~size_t{0};
    size_t movedAt_ = NotMoved;  // place in the moved list
};

}  // namespace platform
