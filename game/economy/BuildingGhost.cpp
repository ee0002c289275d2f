// The ghost's label.
#include "game/economy/BuildingGhost.h"

#include "engine/ui/Label.h"

namespace tw {

void BuildingGhost::Reflect(FieldVisitor& v) { Field(v, "label", label); }

// The text is kept in the component even when no label is set to draw it.
void BuildingGhost::SetText(const std::string& newText) {
  text = newText;
  if (Label* l = label.Get()) l->text = newText;
}

}  // namespace tw
