/*
 * Keeps each node's local position, rotation and scale as the source of truth and derives the
 * world values from them on demand. Setters mark the node and its whole subtree dirty; the next
 * read recomputes, first bringing the parents up to date. Setters taking world values convert them
 * into the parent's space before storing. Reparenting goes through DetachFromParent and AttachTo,
 * which change only the links, while SetParent restores the world pose, marks the subtree dirty
 * and informs the engine.
 */
#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {
// One counter shared by all transforms, raised for each node marked, so comparing a saved value
// shows whether anything has moved since.
unsigned long long g_changeStamp = 0;
}

unsigned long long Transform::GlobalChangeStamp() { return g_changeStamp; }

// Copies the local values only; the parent and children are not taken over.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

Transform::~Transform() {
    // The engine detaches hierarchies before deleting; this only guards stray cases.
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        if (GameObject* o = c->gameObject()) o->ForgetActive();
    }
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

// Does not stop at nodes that are already dirty, because hasChanged and the stamp must be renewed
// for every descendant. The cost therefore grows with the subtree.
void Transform::MarkDirty() {
    ++g_changeStamp;
    dirty_ = true;
    hasChanged = true;
    changeStamp_ = g_changeStamp;
    for (Transform* c : children_) c->MarkDirty();
    // Called once the subtree is marked, so world values read from the hook are recomputed, not
    // stale.
    OnTransformChanged();
}

void Transform::RecomputeWorld() const {
    // Translation x rotation x scale written out: the same numbers as the three matrix
    // products, without the products.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation matrix equals multiplying by a scale matrix on the
    // right, so scale applies before rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // The world rotation is carried separately because a matrix with uneven scale can shear
        // and no longer yields a clean rotation. Normalizing keeps rounding errors from building
        // up down the hierarchy.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseDirty_ = true;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) RecomputeWorld();
    return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // Must come before the test below, since recomputing the world matrix is what marks the
    // inverse as outdated.
    const glm::mat4& world = localToWorldMatrix();
    if (inverseDirty_) {
        inverse_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return inverse_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // A quaternion that is not of unit length would distort the matrix built from it.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
Quaternion Transform::rotation() const {
    if (dirty_) RecomputeWorld();
    return worldRotation_;
}
Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
// Takes the lengths of the matrix columns, so the result has no sign: a root scale of -2 reads as
// 2.
Vector3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorldMatrix();
    return Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    MarkDirty();
}
void Transform::SetRotation(const Quaternion& q) {
    // Removes the parent's rotation from the left, so that parent rotation times local rotation
    // gives q again.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
// Sets both values before a single MarkDirty, so the subtree is walked once instead of twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

// The fourth component 1 applies the translation; TransformVector passes 0 to leave it out, and
// TransformDirection uses the rotation alone, which preserves length.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * glm::vec4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * glm::vec4(v, 0)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(v, 0));
}

void Transform::Translate(const Vector3& d, Space space) {
    // In Self space the offset is turned by the rotation but not scaled, so its length stays in
    // world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left to turn about the world axes.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: position (3,0,0) about (1,0,0) by 180 degrees around Y has
    // offset (2,0,0), which becomes (-2,0,0), giving (-1,0,0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation is left alone.
    if (Vec::SqrMagnitude(d) < 1e-10f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::LookAt(const Transform* target, const Vector3& up) {
    if (target) LookAt(target->position(), up);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered within their scene.
        GameObject* o = gameObject();
        // An object without a scene has no ordered list to look in and reports 0.
        if (!o || !o->scene()) return 0;
        auto& r = o->scene()->roots;
        auto it = std::find(r.begin(), r.end(), o);
        return it == r.end() ? 0 : static_cast<int>(it - r.begin());
    }
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& v, auto item) {
        auto it = std::find(v.begin(), v.end(), item);
        if (it == v.end()) return;
        v.erase(it);
        // Clamped after the removal, so the index refers to the list without the item: moving the
        // first of three to index 2 puts it last. SetAsLastSibling relies on this with its
        // oversized index.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, item);
    };
    if (parent_) {
        move(parent_->children_, this);
        detail::HierarchyChanged(gameObject());
        parent_->OnHierarchyChanged();
    } else if (GameObject* o = gameObject(); o && o->scene()) {
        move(o->scene()->roots, o);
    }
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks one path segment at a time through direct children, taking the first with a matching name:
// "Arm/Hand" finds Arm below this node, then Hand below Arm. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Changes the links without touching local values or marking anything dirty; the caller has to do
// that.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    detail::HierarchyChanged(gameObject());
    // The old parent is notified before the pointer to it is cleared.
    parent_->OnHierarchyChanged();
    parent_ = nullptr;
    if (GameObject* o = gameObject()) o->ForgetActive();
}

// Does not check for cycles, which SetParent has ruled out beforehand. An index that is negative
// or past the end appends.
void Transform::AttachTo(Transform* parent, int index) {
    parent_ = parent;
    detail::HierarchyChanged(gameObject());
    if (GameObject* o = gameObject()) o->ForgetActive();
    if (!parent) return;
    auto& v = parent->children_;
    if (index < 0 || index > static_cast<int>(v.size())) v.push_back(this);
    else v.insert(v.begin() + index, this);
    parent->OnHierarchyChanged();
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent && parent->IsChildOf(this)) {
        Log::Warning("[Transform] refused to parent '" + name() + "' under its own child");
        return false;
    }
    // World pose and active state are read before relinking, because afterwards they would follow
    // the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* o = gameObject();
    bool wasActive = o && o->activeInHierarchy();
    SceneData* fromScene = o ? o->scene() : nullptr;
    DetachFromParent();
    AttachTo(parent, -1);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = Vector3(parent->worldToLocalMatrix() * glm::vec4(wp, 1));
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
            Vector3 ps = parent->lossyScale();
            // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A parent
            // axis of zero gives 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, since the world values now depend on another
    // parent.
    MarkDirty();
    if (Engine* e = Engine::Current(); e && o) {
        // An object that gets a parent is no longer a root, so null is passed as its new root
        // scene; otherwise it becomes a root in the scene it came from.
        e->RootChanged(o, fromScene, parent ? nullptr : fromScene);
        e->ActivationChanged(o, wasActive);
    }
    return true;
}

void Transform::DetachChildren() {
    // Iterates over a copy, because each SetParent call removes the child from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

} // namespace engine
