// The player's controls.
#include "game/players/PlayerHands.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/economy/Buildable.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingManager.h"

namespace tw {

// Turns the cell into a screen point and presses there, so what gets chosen is whatever the
// pointer rays hit. Without a building manager or a main camera it fails before touching anything.
bool PlayerHands::ChooseCell(const glm::vec3& cellTop) {
  BuildingManager* b = BuildingManager::instance.Get();
  const Camera* cam = Camera::main();
  if (!b || !cam) return false;
  const glm::vec3 screen = cam->WorldToScreenPoint(cellTop);
  b->PointAt({screen.x, screen.y, 0}, true);
  if (b->allReadlyBuild) return false;
  // The press may land on another cell, for instance a higher one in front of the target. The
  // ghost must match on all three axes: a ghost at height 0.333 for a top at 0.667 is refused, and
  // build mode is left so that nothing gets built on the wrong cell.
  const glm::vec3 d = b->currentGhostNowPosition - cellTop;
  if (std::fabs(d.x) > 0.01f || std::fabs(d.z) > 0.01f || std::fabs(d.y) > 0.01f) {
    b->ExitBuildMode();
    return false;
  }
  return true;
}

std::vector<BuildButtonUI*> PlayerHands::VisibleEntries() {
  std::vector<BuildButtonUI*> out;
  // The menu itself is hidden until a spot is chosen; an entry the run does not offer is
  // hidden inside it.
  for (BuildButtonUI* e : FindObjectsOfType<BuildButtonUI>(true))
    if (e->gameObject()->activeSelf() && e->tower) out.push_back(e);
  return out;
}

bool PlayerHands::PressEntry(BuildButtonUI* entry) {
  BuildingManager* b = BuildingManager::instance.Get();
  // The entry must be active together with its parents, so the menu has to be open already: call
  // this after ChooseCell succeeds.
  if (!b || !entry || !entry->gameObject()->activeInHierarchy()) return false;
  // A click returns no result, so success is read from the build counters: they must have grown
  // across the press.
  const int before = b->towersBuilt + b->buildingsBuilt;
  if (!PressButton(entry->gameObject())) {
    // An entry without a button of its own: the same two calls its button makes.
    entry->Build();
    b->Build();
  }
  return b->towersBuilt + b->buildingsBuilt > before;
}

bool PlayerHands::BuildAt(BuildButtonUI* entry, const glm::vec3& cellTop) {
  if (!ChooseCell(cellTop)) return false;
  const bool built = PressEntry(entry);
  // A press that built nothing would leave the spot chosen, so the placement is closed here.
  if (!built) CancelPlacement();
  return built;
}

bool PlayerHands::PressButton(GameObject* buttonObject) {
  Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
  // A button that is not interactable counts as no button, and its handlers do not run.
  if (!button || !button->interactable) return false;
  button->onClick.Invoke();
  return true;
}

void PlayerHands::Tap(GameObject* mapObject) {
  if (IBuildable* b = FindBuildable(mapObject)) b->SpawnUI();
}

bool PlayerHands::PressPanelButton(GameObject* panel, const char* name) {
  if (!panel) return false;
  Transform* t = panel->transform()->Find(name);
  return t && PressButton(t->gameObject());
}

void PlayerHands::CancelPlacement() {
  if (BuildingManager* b = BuildingManager::instance.Get()) b->ExitBuildMode();
}

}  // namespace tw
