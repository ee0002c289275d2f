// BattleCry: fires once on its event, releases its enemies, shouts, and fortifies and
// hastens every enemy within its radius (the crier included).
#include "game/enemies/BattleCry.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/presentation/DamageNumber.h"
#include "game/presentation/ObjectPool.h"

namespace tw {

void BattleCry::Reflect(FieldVisitor& v) {
  Field(v, "myTrigger", myTrigger, kFieldRequired);
  Field(v, "battleCryText", battleCryText);
  Field(v, "cryRadius", cryRadius, kFieldRequired);
  Field(v, "enemyLayerMask", enemyLayerMask);
  Field(v, "fortifyTime", fortifyTime);
  Field(v, "hastePercentage", hastePercentage);
  Field(v, "enemiesToSpawn", enemiesToSpawn);
}

Enemy* BattleCry::Crier() const { return gameObject() ? gameObject()->GetComponentInParent<Enemy>() : nullptr; }

void BattleCry::CheckBattleCry(BattleCryTrigger source) {
  if (myTrigger == source && !triggered) Cry();
}

void BattleCry::Cry() {
  // Marked first: nothing below may fire the same cry a second time.
  triggered = true;
  Enemy* crier = Crier();
  const glm::vec3 at = transform()->position();
  const glm::quat noRotation{1, 0, 0, 0};

  if (!enemiesToSpawn.empty()) {
    Pathfinder* crierPath = crier ? crier->pathfinder.Get() : nullptr;
    Ref<Waypoint> w = crierPath ? crierPath->currentWaypoint : Ref<Waypoint>();
    SpawnManager* director = SpawnManager::instance.Get();
    for (const Ref<GameObject>& templ : enemiesToSpawn) {
      GameObject* original = templ.Get();
      if (!original) continue;
      const float dx = Random::Range(-0.5f, 0.5f);
      const float dz = Random::Range(-0.5f, 0.5f);
      GameObject* copy = Instantiate(original, at + glm::vec3(dx, 0, dz), noRotation);
      Enemy* released = copy ? copy->GetComponent<Enemy>() : nullptr;
      if (!released) continue;
      released->SetStats();
      // Released enemies walk on from where the crier was headed.
      released->SetFirstSpawnPoint(w.Get());
      if (director) director->currentEnemies.Add(Ref<Enemy>(released));
    }
  }

  if (ObjectPool* pool = ObjectPool::instance.Get()) {
    if (GameObject* g = pool->SpawnObject(ObjectPool::ObjectType::DamageNumber, at, noRotation)) {
      if (DamageNumber* n = g->GetComponent<DamageNumber>()) {
        n->SetText(battleCryText, "Grey", 1.0f);
        n->SetHoldTime(2.0f);
      }
      // A death cry stays where the enemy fell; the others travel with their crier.
      if (myTrigger != BattleCryTrigger::Death && crier) g->transform()->SetParent(crier->transform());
    }
  }

  std::vector<Collider*> hits =
      Physics::OverlapSphere(at, cryRadius, enemyLayerMask.value, QueryTriggerInteraction::Collide);
  std::vector<Enemy*> reached;
  for (Collider* c : hits) {
    Enemy* e = c ? c->gameObject()->GetComponentInParent<Enemy>() : nullptr;
    // An enemy of several colliders hears the cry once.
    if (!e || std::find(reached.begin(), reached.end(), e) != reached.end()) continue;
    reached.push_back(e);
    if (fortifyTime > 0) e->Fortify(fortifyTime);
    if (hastePercentage > 0) e->AddHaste(hastePercentage);
  }
}

}  // namespace tw
