// Houses: their defenders, the recount and the panel's forecast.
#include "game/economy/House.h"

#include <algorithm>

#include "game/economy/IncomeGenerator.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/SimpleUI.h"
#include "game/towers/Tower.h"

namespace tw {

void House::Reflect(FieldVisitor& v) {
  SpawnableObject::Reflect(v);
  Field(v, "myIncomeGenerator", myIncomeGenerator);
}

// The base start comes first because the spawned flag decides whether this house joins the list.
void House::Start() {
  SpawnableObject::Start();
  if (!spawned) return;
  if (SpawnManager* s = SpawnManager::instance.Get()) s->houses.Add(this);
}

// A tower that reports twice is stored once. The recount follows at once, so the income rate is
// current.
void House::AddDefender(Tower* t) {
  if (t && std::find(defenders.begin(), defenders.end(), Ref<Tower>(t)) == defenders.end()) defenders.push_back(t);
  CheckTowers();
}

void House::CheckTowers() {
  // Goes backwards so that erasing an entry does not shift those still to be checked.
  for (size_t i = defenders.size(); i-- > 0;)
    if (!defenders[i]) defenders.erase(defenders.begin() + static_cast<std::ptrdiff_t>(i));
  if (IncomeGenerator* g = myIncomeGenerator.Get()) g->incomeTimesLevel = static_cast<float>(defenders.size());
}

// The forecast uses the next level: 3 defenders at level 4 promise 3 × 5 = 15 gold. A house
// without defenders keeps the panel's own text.
void House::SpawnUI() {
  GameObject* panel = SpawnPanel();
  if (!panel || defenders.empty()) return;
  const int d = static_cast<int>(defenders.size());
  const int level = SpawnManager::instance ? SpawnManager::instance->level : 0;
  const int net = myIncomeGenerator ? myIncomeGenerator->netGold : 0;
  if (SimpleUI* ui = panel->GetComponent<SimpleUI>())
    ui->SetDiscriptionText("这所房子由" + std::to_string(d) + "座塔楼保护。" + "\n下一个礼物将是 " +
                           std::to_string(d * (level + 1)) + "金币." + "\n净黄金天赋: " + std::to_string(net) +
                           "金币.");
}

}  // namespace tw
