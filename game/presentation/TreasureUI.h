// TreasureUI: the panel of a treasure chest. Opening it draws cards once per drop of the
// chest, each draw offering 2 cards plus the permanent treasure unlock, and removes the chest.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class TreasureUI final : public Component {
  TW_COMPONENT(TreasureUI)

 public:
  Ref<GameObject> myChest;
  int cardDraw = 2;

  void Start() override;
  // Bound to the open button.
  void Open();
  void Die();
  // Bound to the close button: the chest stays, to be opened later.
  void CloseUI();

  bool Invoke(std::string_view method, const std::string& argument) override;
};

}  // namespace tw
