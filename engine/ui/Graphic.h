// Graphic: what every drawn interface element shares (Label, Image, Panel): a colour
// and whether it catches the pointer. It draws in its object's UIRect.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class UIRect;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Catches pointer presses (and so hides what lies under it from the pointer).
  bool raycastTarget = true;

  UIRect* rect() const;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
