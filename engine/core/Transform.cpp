/*
 * Keeps a local pose per transform and derives world values through the parent chain. Setters end
 * in MarkDirty(), which stamps a new version, flags the subtree and tells watchers; the world
 * matrix is rebuilt only when next read. Rotation is stored twice, as a quaternion for the maths
 * and as Euler angles for exact read-back, so code that changes one must update the other. Parent
 * and child links are plain pointers without ownership, and both ends must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Rotation.h"

namespace tw {
namespace {
// One counter shared by all transforms, so versions of different transforms can be compared and
// the largest is the latest change.
uint64_t gVersion = 1;
}

// A copy keeps the pose but none of the hierarchy; the copier rebuilds that.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localEuler_(o.localEuler_),
      localScale_(o.localScale_) {}

// Unlinks in every direction: watchers lose their list link, the parent forgets this child, and
// the children become roots.
Transform::~Transform() {
  for (Watcher* w = watchers_; w;) {
    Watcher* next = w->nextWatcher_;
    w->nextWatcher_ = nullptr;
    w = next;
  }
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* c : children_) c->parent_ = nullptr;
}

uint64_t Transform::globalVersion() { return gVersion; }

// If this transform was last set at 3 and its parent at 8, the result is 8. No child needs a new
// stamp when an ancestor moves.
uint64_t Transform::version() const {
  uint64_t v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

// The list runs through the watcher's own single link, so a watcher can be on one transform's list
// at a time and must be removed before it is added again.
void Transform::AddWatcher(Watcher* w) {
  w->nextWatcher_ = watchers_;
  watchers_ = w;
}

void Transform::RemoveWatcher(Watcher* w) {
  for (Watcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
    if (*at == w) {
      *at = w->nextWatcher_;
      w->nextWatcher_ = nullptr;
      return;
    }
  }
}

void Transform::MarkDirty() {
  version_ = ++gVersion;
  Propagate();
}

// Moving units set their pose every step: a subtree already dirty (nobody read its
// matrices since the last change) has been told and needs no second walk.
void Transform::Propagate() {
  dirty_ = true;
  for (Watcher* w = watchers_; w; w = w->nextWatcher_) w->TransformChanged();
  for (Transform* c : children_)
    if (!c->dirty_) c->Propagate();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

// Normalising keeps drift from repeated multiplication out of the matrix. The Euler angles are
// derived here, so they may differ from angles set earlier that give the same rotation.
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  localEuler_ = QuatToEuler(localRotation_);
  MarkDirty();
}

// Here the angles lead and the quaternion follows, so they read back as given apart from the wrap:
// -90 is kept as 270.
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localEuler_ = NormalizeEuler(degrees);
  localRotation_ = EulerToQuat(localEuler_);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // A point is scaled first, then rotated, then moved, and after that goes through the parent's
    // matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    // Reading the parent's matrix cleans the parent too, so a clean transform has only clean
    // ancestors. Propagate() relies on this when it skips dirty children.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// A root answers from its local value without building the matrix, so this read leaves dirty_ as
// it was.
glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// A root returns the stored angles exactly; under a parent they are recomputed from the combined
// quaternion and may carry rounding.
glm::vec3 Transform::eulerAngles() const { return parent_ ? QuatToEuler(rotation()) : localEuler_; }

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  if (!parent_) {
    SetLocalEulerAngles(degrees);
    return;
  }
  SetRotation(EulerToQuat(NormalizeEuler(degrees)));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies axis by axis and ignores rotation: a parent scale of (2, 1, 1) and a local one of (3,
// 1, 1) give (6, 1, 1).
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
  if (space == Space::Self)
    SetPosition(position() + TransformDirection(delta));
  else
    SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
  // Only the y angle is in play on both sides. A yaw of 270 turned by 90 sums to 360 and is stored
  // as 0, with no trip through a quaternion. In world space this holds only without a parent,
  // since a parent's rotation would tilt or shift the axis.
  const bool pureYaw = degrees.x == 0.0f && degrees.z == 0.0f && localEuler_.x == 0.0f && localEuler_.z == 0.0f;
  if (pureYaw && (space == Space::Self || !parent_)) {
    // Yaws add exactly; tile code compares them with 0, 90, 180 and 270.
    SetLocalEulerAngles({0.0f, localEuler_.y + degrees.y, 0.0f});
    return;
  }
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  const glm::quat delta = EulerToQuat(degrees);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * delta);
  else
    SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // The world pose must be read before the links change, because these getters go through the old
  // parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    if (parent_) {
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      localEuler_ = QuatToEuler(localRotation_);
    } else {
      localRotation_ = wr;
      localEuler_ = QuatToEuler(wr);
    }
    // Divides out the new parent's scale: a world scale of 3 under a parent of 2 becomes 1.5
    // locally. On an axis where the parent's scale is 0, the world value is taken as it is, to
    // avoid dividing by zero.
    localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  MarkDirty();
  // A new parent can change whether the object counts as active; a root depends on no parent, so
  // it passes true. Templates are left alone.
  if (GameObject* g = gameObject(); g && !g->IsTemplate()) {
    g->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  }
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name == head) {
      if (slash == std::string_view::npos) return c;
      // Siblings may share a name. If the first "a" has no "b", the search for "a/b" goes on with
      // the next "a".
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

// Position in the parent's child list, found by a linear search. Roots have no such list and all
// give 0.
size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<size_t>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

// Copies the angles along with the quaternion instead of deriving them, so exact values survive,
// and marks the change once for all four fields.
void Transform::CopyLocalPose(const Transform& o) {
  localPosition_ = o.localPosition_;
  localRotation_ = o.localRotation_;
  localEuler_ = o.localEuler_;
  localScale_ = o.localScale_;
  MarkDirty();
}

// The visitor works on copies, and a setter runs only for a value it changed. A visitor that only
// reads therefore leaves versions and watchers untouched. Rotation is exposed as Euler angles, and
// its setter rebuilds the quaternion.
void Transform::Reflect(FieldVisitor& v) {
  glm::vec3 p = localPosition_, e = localEuler_, s = localScale_;
  Field(v, "position", p);
  Field(v, "rotation", e);
  Field(v, "scale", s);
  if (p != localPosition_) SetLocalPosition(p);
  if (e != localEuler_) SetLocalEulerAngles(e);
  if (s != localScale_) SetLocalScale(s);
}

}  // namespace tw
