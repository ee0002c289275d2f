// Model: the look of an object as a few coloured primitives. `color` tints them all at
// run time (an enemy turning blue while frozen) without touching the authored colours.
// Floating markers (enemy health bars) face the camera and skip the lighting.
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
  // Drawn turned to the camera whatever the object's rotation: local x is the screen's
  // right, y its up, +z points at the viewer. Position and scale stay the object's.
  bool faceCamera = false;
  // Drawn in the flat authored colours, with no light, shadow or fog; never casts.
  bool unlit = false;

  // The run-time tint, under the name the game code uses for it.
  void SetColor(const Color& c) { color = c; }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
