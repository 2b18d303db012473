/*
 * Stores a placement relative to the parent and derives the world one from it on demand. Setters,
 * the world ones included, write the local fields and call MarkDirty, which stamps the change and
 * flags the subtree; localToWorldMatrix rebuilds flagged nodes, ancestors first, when something
 * reads them. Reparenting also keeps the World's root list and the active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace burrow {

namespace {
// Scales the rotation's columns, then sets the translation, so a point is scaled first, rotated
// next and moved last: with s = 2, no rotation and p = (5, 0, 0), the point (1, 0, 0) lands on (7,
// 0, 0).
Matrix4x4 Compose(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

// Euler degrees (z, then x, then y) of a rotation, each in [0, 360).
Vector3 ToEuler(Quaternion q) {
    Matrix4x4 m = glm::mat4_cast(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(x) (column 2, row 1).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so
        // z is fixed at 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Maps -90 to 270; a tiny negative angle that would read as 359.99999 becomes 0.
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 359.9999f) w = 0.0f;
        return w;
    };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}
}  // namespace

Vector3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Compose(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // Must come before the next lines: the call brings the parent's cached rotation and
            // scale up to date, and these are then read directly.
            world_ = parent_->localToWorldMatrix() * local;
            // Unit times unit: each level adds only rounding, and the chain is recomposed from
            // normalised local rotations every time, so nothing builds up.
            worldRotation_ = parent_->worldRotation_ * localRotation_;
            // Multiplied axis by axis, so the shear of a turned child under an unevenly scaled
            // parent shows in the matrix but not here.
            worldScale_ = parent_->worldScale_ * localScale_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            worldScale_ = localScale_;
        }
        dirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

Vector3 Transform::eulerAngles() const { return ToEuler(rotation()); }

Vector3 Transform::lossyScale() const {
    localToWorldMatrix();
    return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// World rotation is parent times local, so the parent's is taken off on the left: parent at 90
// degrees about y and target at 120 give local 30.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0.0f));
}

void Transform::MarkDirty() {
    // Stamps come from the world's clock: a chain lives in one world, so a version never comes back.
    changed_ = ++gameObject_->world()->changeStamps_;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    // A second change before any read stops here, as the subtree is flagged already.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

// Descendants get no stamp of their own when an ancestor moves, so the chain is climbed: own 12,
// parent 40, root 7 gives 40.
uint64_t Transform::version() const {
    uint64_t v = changed_;
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->changed_);
    return v;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    // Read while the old parent is still attached, since these go through parent_.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    gameObject_->world()->OnReparented(gameObject_, wasRoot, newParent == nullptr);
    if (worldPositionStays) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(p) : p;
        localRotation_ = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * q) : q;
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // World 6 under a parent of 2 gives local 3; an axis where the parent is 0 keeps the world
        // value, which avoids dividing by zero.
        localScale_ = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                              ps.z != 0 ? s.z / ps.z : s.z);
    }
    // MarkSubtreeDirty returns at once on a dirty node, so the flag must be clear for the change
    // to reach the descendants.
    dirty_ = false;
    MarkDirty();
    gameObject_->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C.
    // SetAsLastSibling passes 3 here, which clamps to 2.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Follows the path one part at a time: ".." climbs to the parent, while "." and empty parts stay
// put. The first child with a matching name is taken without backtracking, so a later sibling of
// the same name is not searched even if only it holds the rest of the path.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
        } else if (!part.empty() && part != ".") {
            const Transform* next = nullptr;
            for (const Transform* c : cur->children_)
                if (c->gameObject_->name == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// Also true for the transform itself, and false for null.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace burrow
