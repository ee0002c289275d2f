// Toggle: an on/off switch flipped by a click. onValueChanged runs only when isOn
// really changes; its optional graphic (the check mark) is shown while on.
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace tw {

class Graphic;

class Toggle final : public Selectable {
  TW_COMPONENT(Toggle)

 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;
  ~Toggle() override = default;

  Ref<Graphic> graphic;
  Event onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  // "SetIsOn" with "true" or "false", from authored events.
  bool Invoke(std::string_view method, const std::string& argument) override;

 protected:
  void PointerClick() override { SetIsOn(!isOn_); }

 private:
  void UpdateGraphic() const;

  bool isOn_ = true;
};

}  // namespace tw
