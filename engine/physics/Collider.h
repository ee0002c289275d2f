// Collider: the base of the shapes that physics queries find. A collider follows its
// object's transform (position, rotation, scale, parents) and its object's layer; it
// joins the physics world when it becomes active in a live scene and leaves when it is
// disabled, its object deactivated, or destroyed. Templates never join.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class PhysicsWorld;
struct PhysicsBody;

class Collider : public Component {
 public:
  // Triggers are found only by queries that include them, and report contacts
  // through OnTriggerEnter instead of blocking anything.
  bool isTrigger = false;
  // The shape's centre in the object's local space (scaled with the object).
  glm::vec3 center{0.0f, 0.0f, 0.0f};

  // The shape in the object's local space, before the transform's scale.
  struct Shape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    float radius = 0.0f;
    float height = 0.0f;
    glm::vec3 size{0.0f};
    int direction = 1;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  virtual Shape LocalShape() const = 0;

  Collider() = default;
  // A copy (a template's instance) starts outside every world.
  Collider(const Collider& other);
  ~Collider() override;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // In a physics world right now (active in a live scene).
  bool inWorld() const { return world_ != nullptr; }

  // Setting fields through these is seen by the very next query; a field written
  // directly after the collider joined waits for Physics::SyncTransforms() or a move.
  void SetTrigger(bool on);
  void SetCenter(const glm::vec3& c);

 protected:
  void FieldsChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
};

}  // namespace tw

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
