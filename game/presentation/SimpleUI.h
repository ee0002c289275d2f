// SimpleUI: the small world panel of an economy building or a feature: a description and,
// for buildings, a demolish button that runs the building's Demolish, removes it and pays
// the refund. At most one world panel is open; a new one replaces the old on its first frame.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tw {

class Label;

class SimpleUI final : public Component {
  TW_COMPONENT(SimpleUI)

 public:
  // Authored.
  Ref<Label> demolishText;
  Ref<Label> discriptionText;
  Ref<GameObject> demolishButton;

  Ref<GameObject> demolishableObject;
  int goldBackOnDemolish = 0;

  void Start() override;
  void SetDemolishable(GameObject* obj, int goldReturned);
  void SetDiscriptionText(const std::string& txt);
  // Bound to the demolish button.
  void Demolish();
  // Bound to the close button.
  void CloseUI();

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
};

}  // namespace tw
