#pragma once
// Placement of a GameObject: local position, rotation and scale under an ordered parent.
// World values are derived on demand and cached until this transform or an ancestor
// changes. `hasChanged` is raised by every change (also through an ancestor) and
// lowered by whoever consumes it (the physics module lowers its own copy via changeStamp).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    // Local placement.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World placement.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;   // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;      // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    enum class Space { Self, World };
    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));
    void LookAt(const Transform* target, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy. With worldPositionStays the world placement is kept, otherwise the
    // local values are kept. Refused (false, warning) when it would make a cycle.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* parent() const { return parent_; }
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Child by name, or by a path of names "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    void DetachChildren();

    bool hasChanged = false;
    // Raised on every change of this transform's world placement.
    unsigned long long changeStamp() const { return changeStamp_; }
    // Bumped whenever any transform's world placement changes.
    static unsigned long long GlobalChangeStamp();

protected:
    // For transform subclasses (rect transforms): called after any change.
    virtual void OnTransformChanged() {}
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void RecomputeWorld() const;
    void AttachTo(Transform* parent, int index);
    void DetachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 inverse_{1.0f};  // of world_, made when first asked
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    unsigned long long changeStamp_ = 0;
};

} // namespace engine
