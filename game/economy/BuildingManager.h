// BuildingManager: build mode. A tap on a free grass cell puts the ghost marker there and
// opens the build menu; a build-menu entry chooses the kind and price; Build pays, places
// a copy at the ghost, plays the placement effect and closes the placement.
//
//   | state        | allReadlyBuild | buildMode | ghost and menu                           |
//   | Idle         | true           | false     | hidden                                   |
//   | Spot chosen  | false          | false     | ghost at the spot, menu and exit shown   |
//   | Kind chosen  | false          | true      | as above; each fixed step re-samples     |
//
//   | every Update     | base health; pointer ray (ghost label, IsPutBuild), blocked-cell |
//   |                  | ray; a press on a usable spot chooses it; menu shown or hidden;  |
//   |                  | right button or Escape leaves a chosen kind                      |
//   | every fixed step | while a kind is chosen: buildSpotAvailable = SamplePoint()       |
//
// The pointer is a screen point: the mouse, or the latest touch. Headless players aim it
// at a world cell through the camera and press it with PointAt, which runs the same rays.
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/InsertionSet.h"
#include "engine/core/Layers.h"
#include "game/towers/TowerType.h"

namespace tw {

class BuildingManager final : public Component {
  TW_COMPONENT(BuildingManager)

 public:
  static inline Ref<BuildingManager> instance;

  // Authored.
  Ref<GameObject> buildingGhost;
  Ref<GameObject> placementFXObject;
  Ref<GameObject> levelUpFX;
  LayerMask buildableMask;
  LayerMask ExitbuildableMask;
  Ref<GameObject> SetActiveBuildMenu;
  Ref<GameObject> ExitBuildButton;
  Ref<GameObject> gameManager;
  // Seconds a placement effect stays before it is removed.
  float placementFXLifetime = 2.0f;

  Ref<GameObject> currentGhost;
  bool buildSpotAvailable = false;
  Ref<GameObject> thingToBuild;
  int buildingCost = 0;
  int priceIncrease = 0;
  TowerType tType = TowerType::Crossbow;
  bool IsPutBuild = false;
  bool allReadlyBuild = true;
  glm::vec3 currentGhostNowPosition{0, 0, 0};
  int TowerHealth = 0;
  bool buildMode = false;

  // Figures of the run for tools: what Build placed and paid.
  int towersBuilt = 0;
  int buildingsBuilt = 0;
  int goldSpent = 0;
  // The names of the templates built, in the order first built.
  std::vector<std::string> kindsBuilt;

  void EnterBuildMode(GameObject* objectToBuild, int cost, int priceIncrease, TowerType type);
  void ExitBuildMode();
  void Build();
  bool BuildingCheck();
  bool SamplePoint();
  void DisplayGhost(const glm::vec3& position, const std::string& text);
  void HideGhost();
  bool IsPointerOverControl() const;

  // The frame update's pointer steps for a pointer at `screenPoint`, pressed this frame
  // or not; over a screen control a press chooses nothing.
  void PointAt(const glm::vec3& screenPoint, bool pressed);

  // The grid snap: the grass grid point under a screen point.
  struct GridPoint {
    bool hit = false;    // the ray hit something on buildableMask
    bool grass = false;  // ... and it is a grid point on grass
    glm::vec3 point{0, 0, 0};
  };
  GridPoint GridSnap(const glm::vec3& screenPoint) const;
  // "" up to a third of a unit high, else "+" and the tower's height bonus.
  static std::string HeightText(float height);
  // The screen point the pointer rays start from now.
  glm::vec3 pointer() const { return pointer_; }

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Point(const glm::vec3& screenPoint, bool pressed, bool overControl);
  void ShowMenu();
  bool Paused() const;

  glm::vec3 pointer_{0, 0, 0};
};

}  // namespace tw
