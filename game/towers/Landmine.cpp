// The landmine's throw, arming and blast.
#include "game/towers/Landmine.h"

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/SpawnManager.h"

namespace tw {

// Carries a mine from throw to blast. Start puts it on the list of objects to clear,
// SetEndPosition starts the Throw task, and the end of Throw sets armed, which OnTriggerEnter
// needs before it lets an enemy reach Explode. Explode takes the mine off the list before
// destroying it.
void Landmine::Reflect(FieldVisitor& v) {
  Projectile::Reflect(v);
  Field(v, "blastRadius", blastRadius);
  Field(v, "explosion", explosion);
}

void Landmine::Start() {
  Projectile::Start();
  enemyLayer_ = Layers::NameToLayer("Enemy");
  if (SpawnManager* s = SpawnManager::instance.Get()) s->destroyOnNewLevel.Add(Ref<GameObject>(gameObject()));
}

void Landmine::FixedUpdate() { Component::FixedUpdate(); }

void Landmine::SetEndPosition(const glm::vec3& endPos) { StartTask(Throw(endPos)); }

// endPos is taken by value: the task runs on over later frames, when the caller's vector may be
// gone.
Task Landmine::Throw(glm::vec3 endPos) {
  Transform* t = transform();
  const glm::vec3 direction = endPos - t->position();
  const float throwTime = kThrowTime;
  float i = 0;
  t->SetLocalScale(glm::vec3(0.0f));
  while (i < 1) {
    t->SetLocalScale(glm::vec3(i));
    t->SetPosition(t->position() + direction * Time::deltaTime / throwTime);
    co_await NextFrame();
    i += Time::deltaTime / throwTime;
  }
  t->SetLocalScale(glm::vec3(1.0f));
  // The steps need not add up to the exact distance: frames of 0.3 seconds make four moves, 1.2
  // times the way, so the end is set outright.
  t->SetPosition(endPos);
  armed = true;
}

void Landmine::OnTriggerEnter(Collider* other) {
  // The destroyed test keeps a second enemy entering in the same step from setting off another
  // blast.
  if (!armed || !other || !other->gameObject() || gameObject()->destroyed()) return;
  if (enemyLayer_ >= 0 && other->gameObject()->layer() == enemyLayer_) Explode();
}

void Landmine::Explode() {
  const glm::vec3 p = transform()->position();
  for (Collider* c : Physics::OverlapSphere(p, blastRadius, layermask.value, QueryTriggerInteraction::Collide))
    DamageCollider(c);
  if (explosion)
    if (GameObject* blast = Instantiate(explosion.Get(), p, glm::quat(1, 0, 0, 0)))
      blast->transform()->SetLocalScale(glm::vec3(0.5f));
  if (SpawnManager* s = SpawnManager::instance.Get()) s->destroyOnNewLevel.Remove(Ref<GameObject>(gameObject()));
  Destroy(gameObject());
}

}  // namespace tw
