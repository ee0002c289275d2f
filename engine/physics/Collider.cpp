// Collider membership in the physics world, and the fields all colliders share.
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {

// world_ and body_ stay null in the copy: carried over, they would make its destructor call Remove
// on a world it never joined.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
  // Disabling, destroying and this destructor can follow one another, so each checks world_ before
  // leaving.
  if (world_) world_->Remove(this);
}

void Collider::Reflect(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger);
  Field(v, "center", center);
}

void Collider::SetTrigger(bool on) {
  isTrigger = on;
  FieldsChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
  center = c;
  FieldsChanged();
}

void Collider::FieldsChanged() {
  if (world_) world_->FieldsChanged(this);
}

void Collider::OnEnable() {
  // A collider already in a world is not added twice.
  if (world_ || !gameObject() || gameObject()->IsTemplate()) return;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) {
    Log::Error(fmt::format("Collider on '{}' has no physics world to join", name()));
    return;
  }
  world->Add(this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::OnDestroy() {
  if (world_) world_->Remove(this);
}

}  // namespace tw
