// Button: runs onClick when the pointer goes down and comes up again over it while it
// is interactable. A press that leaves the button before release clicks nothing.
#pragma once
#include "engine/ui/Selectable.h"

namespace tw {

class Button final : public Selectable {
  TW_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button&) = default;
  ~Button() override = default;

  // Authored calls ("onClick": [{"target": "#pause", "method": "Pause"}]) and listeners.
  Event onClick;

  void Reflect(FieldVisitor& v) override;

 protected:
  void PointerClick() override { onClick.Invoke(); }
};

}  // namespace tw
