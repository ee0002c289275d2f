// Registers the interface components by their type names.
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace tw {

// Lists the concrete types only, not the bases Graphic and Selectable. It has no guard of its own
// against a second call; RegisterAllComponents reaches it behind a run-once flag. A new interface
// component needs a line here.
void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<UIRect>();
  ComponentRegistry::Register<Label>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Panel>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Slider>();
  ComponentRegistry::Register<Toggle>();
}

}  // namespace tw
