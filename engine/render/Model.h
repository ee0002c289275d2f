// Model: the look of an object as a few coloured primitives. `color` tints them all at
// run time (an enemy turning blue while frozen) without touching the authored colours.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Primitive.h"

namespace tw {

class Model final : public Component {
  TW_COMPONENT(Model)

 public:
  Model() = default;
  Model(const Model&) = default;
  ~Model() override;

  std::vector<Primitive> primitives;
  Color color = Color::White();
  bool castShadows = true;

  // The run-time tint, under the name the game code uses for it.
  void SetColor(const Color& c) { color = c; }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
