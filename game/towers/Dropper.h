// Dropper: drops shots onto the path cells in the square around it (the frost keep).
// Every path cell in the square speeds the drops up; the cells are looked up again
// whenever the wave number changes, so they follow the growing map.
//
//   | first frame      | base set-up, then SetDropPoints                            |
//   | every frame      | new wave? SetDropPoints; aim and learn; per-second mana;   |
//   |                  | shot timer; Fire only during a wave                        |
#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "game/towers/Tower.h"

namespace tw {

class Dropper : public Tower {
  TW_COMPONENT(Dropper)

 public:
  int manaPerSecond = 0;
  float dropHeight = 3;
  LayerMask dropSetMask;
  // Offsets (x, z) from the tower of the path cells in its square, in scan order.
  std::vector<glm::vec2> dropPoints;
  bool requireTargetToDrop = false;
  int currentLevel = 0;
  float dropperRPMdisplay = 0;
  float timeOfNextManaCheck = 0;
  bool canFire = true;

  void Start() override;
  void SetStats() override;
  void Update() override;
  void Fire() override;
  void SetDropPoints();
  bool TargetingCheck() const;

  void Reflect(FieldVisitor& v) override;

 protected:
  // A drop point chosen uniformly, or false when there is none.
  bool PickDropPoint(glm::vec2& point) const;

 private:
  void UpdateDropRate();
};

}  // namespace tw
