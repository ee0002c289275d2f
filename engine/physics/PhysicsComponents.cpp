// The physics library's component types, by name.
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace tw {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
}

}  // namespace tw
