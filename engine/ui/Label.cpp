// Label: authored fields and the "SetText" call.
#include "engine/ui/Label.h"

namespace tw {

void Label::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  Field(v, "text", text);
  Field(v, "fontSize", fontSize);
  Field(v, "alignment", alignment);
}

bool Label::Invoke(std::string_view method, const std::string& argument) {
  if (method != "SetText") return false;
  text = argument;
  return true;
}

}  // namespace tw
