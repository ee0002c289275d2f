// PanelSlot: the one-open-world-panel rule as the building panels use it (SetNewUI on a
// panel's first frame, CloseUI from its buttons). It hands over to UIManager when the scene
// has one; until that class exists it keeps the rule itself, the same way.
#pragma once
#include "engine/core/GameObject.h"

namespace tw {

class PanelSlot {
 public:
  // Destroys the open panel, if any, and records `panel` as the open one.
  static void SetNewUI(GameObject* panel);
  // Forgets the open panel (whatever it is) and destroys `panel`.
  static void CloseUI(GameObject* panel);
  // The open panel, or null.
  static GameObject* Current();
};

}  // namespace tw
