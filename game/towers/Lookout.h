// Lookout: fires nothing. It marks one enemy so that every tower's hits on it do more
// (the lookout's damage and layer multipliers are added to each hit), and its levels
// strengthen the mark. Its own choice skips enemies another lookout has marked.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class Lookout final : public Tower {
  TW_COMPONENT(Lookout)

 public:
  Ref<GameObject> markIcon;
  Ref<GameObject> currentMark;

  void Update() override;
  GameObject* SelectEnemy(const std::vector<Collider*>& found) override;
  void UpdateMark();

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
