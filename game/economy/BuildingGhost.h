// BuildingGhost: the label of the marker that shows the chosen cell, holding the height
// bonus a tower would get there ("+1", "+2", or nothing).
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tw {

class Label;

class BuildingGhost final : public Component {
  TW_COMPONENT(BuildingGhost)

 public:
  // Authored: the label drawn on the marker, if any.
  Ref<Label> label;
  std::string text;

  void SetText(const std::string& newText);

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
