// The mortar shell's arc and blast.
#include "game/towers/MorterShell.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace tw {

void MorterShell::Reflect(FieldVisitor& v) {
  Projectile::Reflect(v);
  Field(v, "artObject", artObject);
  Field(v, "layersAffectedByBlast", layersAffectedByBlast);
  Field(v, "explosion", explosion);
  Field(v, "gravity", gravity);
  Field(v, "blastRadius", blastRadius);
}

void MorterShell::SetMorterPhysics(const glm::vec3& pos) {
  destination = pos;
  timeOfFlight = speed;
  // Comes back to its launch height after the flight time.
  vSpeed = timeOfFlight * gravity * 0.5f;
  const float d = glm::distance(transform()->position(), pos);
  hSpeed = timeOfFlight > 0 ? d / timeOfFlight : 0.0f;
  lookAhead = hSpeed + vSpeed;
}

void MorterShell::MoveProjectile() {
  const float dt = Time::fixedDeltaTime;
  Transform* t = transform();
  previousPos = t->position();
  t->SetPosition(t->position() + t->forward() * (hSpeed * dt) + t->up() * (vSpeed * dt));
  vSpeed -= gravity * dt;
  if (Transform* art = artObject.Get()) {
    const glm::vec3 along = t->position() - previousPos;
    if (glm::dot(along, along) > 1e-12f) art->SetRotation(LookRotation(along, {0, 1, 0}));
  }
}

void MorterShell::CheckForHits() {
  if (vSpeed > 0) return;
  // The art object points along the flight; a shell without one casts along its last move.
  glm::vec3 origin = transform()->position();
  glm::vec3 along = origin - previousPos;
  if (const Transform* art = artObject.Get()) {
    origin = art->position();
    along = art->forward();
  }
  if (glm::dot(along, along) < 1e-12f) along = {0, -1, 0};
  RaycastHit hit;
  if (Physics::Raycast(origin, along, hit, lookAhead * Time::fixedDeltaTime, layermask.value,
                       QueryTriggerInteraction::Collide))
    OnHit(hit);
}

void MorterShell::OnHit(const RaycastHit&) {
  const glm::vec3 p = transform()->position();
  // An enemy with two colliders in the blast is hit twice.
  for (Collider* c :
       Physics::OverlapSphere(p, blastRadius, layersAffectedByBlast.value, QueryTriggerInteraction::Collide))
    DamageCollider(c);
  if (explosion) Instantiate(explosion.Get(), p, glm::quat(1, 0, 0, 0));
  EndShot();
}

}  // namespace tw
