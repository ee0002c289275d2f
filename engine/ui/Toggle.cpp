// Toggle: the on/off state, its event on real changes and its check mark.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace tw {

void Toggle::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  Field(v, "isOn", isOn_);
  Field(v, "graphic", graphic);
  Field(v, "onValueChanged", onValueChanged.calls);
}

// Matches the graphic to the authored state without running the event.
void Toggle::Awake() { UpdateGraphic(); }

void Toggle::UpdateGraphic() const {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  UpdateGraphic();
  // Runs last, so a listener sees the new isOn() and the graphic already switched.
  onValueChanged.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // Has no early return: an unchanged state still reapplies the graphic.
  isOn_ = on;
  UpdateGraphic();
}

bool Toggle::Invoke(std::string_view method, const std::string& argument) {
  if (method != "SetIsOn") return false;
  // Only these exact spellings are accepted; "True" returns false and changes nothing. A valid
  // argument returns true even if the state stays the same.
  if (argument == "true" || argument == "1")
    SetIsOn(true);
  else if (argument == "false" || argument == "0")
    SetIsOn(false);
  else
    return false;
  return true;
}

}  // namespace tw
