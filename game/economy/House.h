// House: a map feature that pays for the towers beside it. Towers find it on their own
// first frame (AddDefender); at every wave start the wave director has it recount them
// (CheckTowers) before its income generator pays defenders × wave number.
#pragma once
#include <vector>

#include "game/economy/SpawnableObject.h"

namespace tw {

class Tower;
class IncomeGenerator;

class House final : public SpawnableObject {
  TW_COMPONENT(House)

 public:
  // Authored.
  Ref<IncomeGenerator> myIncomeGenerator;

  std::vector<Ref<Tower>> defenders;

  // The appearance rule, then the wave director's houses.
  void Start() override;
  void AddDefender(Tower* t);
  void CheckTowers();
  void SpawnUI() override;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
