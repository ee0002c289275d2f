// Transform: position, rotation and scale with parenting. Euler angles are kept as
// set (normalised into [0, 360)), so a quarter turn reads back exactly 90 or 270.
#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

enum class Space { Self, World };

class Transform final : public Component {
  TW_COMPONENT(Transform)

 public:
  // Told when the transform's world pose may have changed (it or an ancestor was set).
  // A watcher that has not read the pose since a notice may miss later ones: reading
  // the world matrix (TransformPoint, localToWorldMatrix) re-arms it. Physics keeps its
  // moved list this way instead of walking every collider.
  class Watcher {
   public:
    virtual void TransformChanged() = 0;

   protected:
    ~Watcher() = default;

   private:
    friend class Transform;
    Watcher* nextWatcher_ = nullptr;
  };
  void AddWatcher(Watcher* w);
  void RemoveWatcher(Watcher* w);

  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);

  // World values.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns by Euler degrees; a pure yaw on a pure yaw stays exact.
  void Rotate(const glm::vec3& degrees, Space space = Space::Self);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, like re-parenting in an editor.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "a/b".
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* t) const;
  size_t GetSiblingIndex() const;
  void SetAsLastSibling();

  // Rises whenever this transform or one of its ancestors changes: a cheap
  // "has it moved since I last looked" test for colliders and drawing.
  uint64_t version() const;
  // The highest version any transform has had: unchanged means nothing moved anywhere.
  static uint64_t globalVersion();

  void Reflect(FieldVisitor& v) override;
  // Takes another transform's local position, rotation (with its Euler angles) and scale.
  void CopyLocalPose(const Transform& o);

 private:
  friend class Runtime;
  void MarkDirty();
  void Propagate();
  void SetWorldRotationKeepEuler(const glm::quat& q);

  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localEuler_{0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  // A dirty transform has only dirty descendants, so a change stops at them.
  mutable bool dirty_ = true;
  // Of the last change to this transform itself; version() adds the ancestors'.
  uint64_t version_ = 1;
  Watcher* watchers_ = nullptr;
};

}  // namespace tw

#include "engine/core/GameObject.h"
