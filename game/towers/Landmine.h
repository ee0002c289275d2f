// Landmine: the encampment's shot. Thrown onto a path cell over one second, armed when it
// lands, and set off by the first enemy that steps into its trigger. Mines left when a
// wave ends are cleared with the wave's other objects.
#pragma once
#include <glm/vec3.hpp>

#include "game/towers/Projectile.h"

namespace tw {

class Landmine final : public Projectile {
  TW_COMPONENT(Landmine)

 public:
  static constexpr float kThrowTime = 1.0f;

  float blastRadius = 0.5f;
  bool armed = false;
  Ref<GameObject> explosion;

  void SetEndPosition(const glm::vec3& endPos);

  void Start() override;
  // A mine neither moves nor times out.
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  void Reflect(FieldVisitor& v) override;

  void Explode();

 private:
  Task Throw(glm::vec3 endPos);
  // Looked up once: every contact of the mine asks.
  int enemyLayer_ = -1;
};

}  // namespace tw
