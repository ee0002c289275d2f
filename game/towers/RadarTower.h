// RadarTower: shoots nothing itself. It owns a plane (BiPlane) that it makes at
// placement, keeps up to date with its own figures, hands a target at most every
// 3 seconds, and takes down with it when demolished.
#pragma once
#include "game/towers/Tower.h"

namespace tw {

class BiPlane;

class RadarTower final : public Tower {
  TW_COMPONENT(RadarTower)

 public:
  // Seconds between target hand-overs: a rule of the radar, not its rate of fire.
  static constexpr float kHandOverInterval = 3.0f;

  Ref<GameObject> biPlaneTemplate;
  Ref<BiPlane> myPlane;

  void Start() override;
  void SetStats() override;
  void Update() override;
  void Demolish() override;
  // A plane with a living target keeps it.
  void SendTargetInfo(GameObject* target);

  void Reflect(FieldVisitor& v) override;

 private:
  void MakePlane();
};

}  // namespace tw
