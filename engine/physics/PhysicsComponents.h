// Registers the collider types with the component registry, so that content files can
// name "SphereCollider", "BoxCollider" and "CapsuleCollider". Programs call it once.
#pragma once

namespace tw {

void RegisterPhysicsComponents();

}  // namespace tw
