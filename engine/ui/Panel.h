// Panel: a plain background behind a group of elements. It catches the pointer, so a
// press on a panel's empty space never falls through to the map behind it.
#pragma once
#include "engine/ui/Graphic.h"

namespace tw {

class Panel final : public Graphic {
  TW_COMPONENT(Panel)

 public:
  Panel() { color = {0.08f, 0.09f, 0.12f, 0.85f}; }
  Panel(const Panel&) = default;
  ~Panel() override = default;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
