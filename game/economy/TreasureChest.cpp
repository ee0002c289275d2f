// The chest's click.
#include "game/economy/TreasureChest.h"

#include "engine/core/Runtime.h"
#include "game/presentation/TreasureUI.h"

namespace tw {

// Opens the chest's panel where the chest stands and gives it a link back to the chest.
void TreasureChest::Reflect(FieldVisitor& v) {
  Field(v, "uiObject", uiObject);
  Field(v, "numberOfDrops", numberOfDrops);
}

void TreasureChest::SpawnUI() {
  if (!uiObject) return;
  GameObject* panel = Instantiate(uiObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
  // A template without a TreasureUI still opens, just without the link.
  if (TreasureUI* ui = panel ? panel->GetComponent<TreasureUI>() : nullptr) ui->myChest = gameObject();
}

}  // namespace tw
