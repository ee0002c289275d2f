// MorterShell: the mortar's shot. It flies a ballistic arc to an aimed landing point in a
// given flight time, casts for hits only while falling, and bursts with a blast that hurts
// every enemy inside its radius.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Layers.h"
#include "game/towers/Projectile.h"

namespace tw {

class MorterShell final : public Projectile {
  TW_COMPONENT(MorterShell)

 public:
  // Authored.
  Ref<Transform> artObject;
  LayerMask layersAffectedByBlast;
  Ref<GameObject> explosion;
  float gravity = 5;

  // Set at launch.
  float blastRadius = 1;
  glm::vec3 destination{0, 0, 0};
  float timeOfFlight = 0;
  float vSpeed = 0;
  float hSpeed = 0;
  float lookAhead = 0;
  glm::vec3 previousPos{0, 0, 0};

  // `speed` holds the flight time; call after SetStats.
  void SetMorterPhysics(const glm::vec3& pos);

  void MoveProjectile() override;
  void CheckForHits() override;
  void OnHit(const RaycastHit& hit) override;
  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
