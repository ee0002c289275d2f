// PlayerHands: the controls a headless player uses, the same ones a person has: it aims
// the pointer at a world cell through the camera and presses it (BuildingManager's
// pointer rays choose the spot), presses build-menu entries and panel buttons, and
// clicks map objects open (their IBuildable SpawnUI, as a tap on them does).
#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace tw {

class BuildButtonUI;
class GameObject;

class PlayerHands {
 public:
  // Presses the pointer on the cell whose top is `cellTop`; true when that cell is now the
  // chosen spot (ghost there, build menu open).
  static bool ChooseCell(const glm::vec3& cellTop);
  // The entries the build menu offers (shown once a spot is chosen).
  static std::vector<BuildButtonUI*> VisibleEntries();
  // Presses an entry's button (choose the kind, then build); true when something was built.
  static bool PressEntry(BuildButtonUI* entry);
  // ChooseCell, then PressEntry; leaves the placement closed either way.
  static bool BuildAt(BuildButtonUI* entry, const glm::vec3& cellTop);
  // Presses the button on `buttonObject` (its onClick, as a click does); false without one.
  static bool PressButton(GameObject* buttonObject);
  // Taps a map object, as a click on it does: it opens its panel (shown from the next frame).
  static void Tap(GameObject* mapObject);
  // The button named `name` on a panel, pressed; false when there is none.
  static bool PressPanelButton(GameObject* panel, const char* name);
  // Leaves the placement (the exit button).
  static void CancelPlacement();
};

}  // namespace tw
