// Panel: a background with nothing of its own beyond a Graphic's fields.
#include "engine/ui/Panel.h"

namespace tw {

void Panel::Reflect(FieldVisitor& v) { Graphic::Reflect(v); }

}  // namespace tw
