#include "game/GameComponents.h"

namespace tw {

void RegisterGameComponents() {
  RegisterRunComponents();
  RegisterMapComponents();
  RegisterEnemyComponents();
  RegisterTowerComponents();
  RegisterEconomyComponents();
  RegisterCardComponents();
  RegisterPresentationComponents();
  RegisterAdComponents();
}

}  // namespace tw
