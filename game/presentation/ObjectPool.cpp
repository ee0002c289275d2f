// The floating-text pool.
#include "game/presentation/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/presentation/DamageNumber.h"

namespace tw {

// Recycles floating texts through a first-in, first-out queue. A finished text is detached,
// deactivated and appended; a spawn reactivates the one at the front, or instantiates the template
// when none is left. ShowText is the static entry that spawns a text and then fills it in.
void ObjectPool::Reflect(FieldVisitor& v) { Field(v, "template", damageNumberTemplate); }

void ObjectPool::Awake() { instance = this; }

void ObjectPool::OnDestroy() {
  if (instance == this) instance = nullptr;
}

GameObject* ObjectPool::SpawnObject(ObjectType type, const glm::vec3& position, const glm::quat& rotation) {
  if (type == ObjectType::DamageNumber) return SpawnDamageNumber(position, rotation);
  Log::Error("Failed to spawn object from pool");
  return nullptr;
}

GameObject* ObjectPool::SpawnDamageNumber(const glm::vec3& position, const glm::quat& rotation) {
  while (!pooledDamageNumbers.empty() && !pooledDamageNumbers.front()) pooledDamageNumbers.pop_front();
  if (pooledDamageNumbers.empty()) {
    if (!damageNumberTemplate) return nullptr;
    return Instantiate(damageNumberTemplate.Get(), position, rotation);
  }
  // The loop above dropped dead references at the front, so this one is alive.
  GameObject* number = pooledDamageNumbers.front().Get();
  pooledDamageNumbers.pop_front();
  number->SetActive(true);
  number->transform()->SetPositionAndRotation(position, rotation);
  // A new copy begins its pop-up from Start; a reused one has to be restarted here.
  if (auto* d = number->GetComponent<DamageNumber>()) d->Restart();
  return number;
}

void ObjectPool::PoolDamageNumber(GameObject* number) {
  if (!number) return;
  // A text may have been parented to what it followed (a battle cry to its crier); a
  // reused one must not keep following that, nor die with it while it waits here.
  number->transform()->SetParent(nullptr);
  number->SetActive(false);
  pooledDamageNumbers.push_back(number);
}

void ObjectPool::ShowText(const glm::vec3& position, const std::string& text, const std::string& colorName,
                          float scale, float holdSeconds) {
  // With no pool in the scene the request is silently dropped, so callers need no check.
  if (!instance) return;
  // The quaternion takes w first, so this is the identity rotation.
  GameObject* g = instance->SpawnObject(ObjectType::DamageNumber, position, glm::quat(1, 0, 0, 0));
  if (!g) return;
  if (auto* d = g->GetComponent<DamageNumber>()) {
    d->SetText(text, colorName, scale);
    // A reused text has already been restarted by now. The new hold time still counts, because the
    // pop-up reads it only after growing.
    d->SetHoldTime(holdSeconds);
  }
}

}  // namespace tw
