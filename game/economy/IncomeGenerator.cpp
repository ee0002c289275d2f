// The per-wave payment: gold, statistics, the coin sound and the floating "+N金币".
#include "game/economy/IncomeGenerator.h"

#include "engine/math/Numbers.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/SFXManager.h"

namespace tw {

void IncomeGenerator::Reflect(FieldVisitor& v) {
  Field(v, "incomePerRound", incomePerRound);
  Field(v, "incomeTimesLevel", incomeTimesLevel);
  Field(v, "myIncomeType", myIncomeType);
}

// Being in the director's set is what gets this generator paid, so a subclass that overrides Start
// must call this one.
void IncomeGenerator::Start() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->incomeGenerators.Add(this);
  netGold = 0;
}

void IncomeGenerator::GenerateIncome() {
  const int level = SpawnManager::instance ? SpawnManager::instance->level : 0;
  // The level part is cut to whole gold before the fixed sum is added: 2 per round and 0.5 per
  // level at level 5 give 2 + 2 = 4. A result of 0 or less ends the call, with no sound, text or
  // statistics.
  const int gold = incomePerRound + TruncToInt(incomeTimesLevel * static_cast<float>(level));
  if (gold <= 0) return;
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMoney(gold);
  netGold += gold;
  if (DamageTracker* d = DamageTracker::instance.Get()) d->AddIncome(myIncomeType, gold);
  const glm::vec3 p = transform()->position();
  if (SFXManager* s = SFXManager::instance.Get()) s->PlaySound(Sound::CoinShort, p);
  ObjectPool::ShowText(p, "+" + std::to_string(gold) + "金币", "Grey", 1.0f, 2.5f);
}

// Called on demolition, so that a removed building is no longer in the set.
void IncomeGenerator::RemoveIncomeGeneration() {
  if (SpawnManager* s = SpawnManager::instance.Get()) s->incomeGenerators.Remove(this);
}

}  // namespace tw
