// UICameraController: a large menu panel (the upgrade screen) that the player drags with
// the pointer or the arrow / WASD keys and pinches to scale. It sits on the panel itself;
// the panel's "local position" is its UIRect's anchored position.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace tw {

class UICameraController final : public Component {
  TW_COMPONENT(UICameraController)

 public:
  // The panel's scale never leaves these.
  static constexpr float kMinZoom = 0.5f;
  static constexpr float kMaxZoom = 3.0f;
  // Where the panel rests: (0, kRestY), in its parent's units.
  static constexpr float kRestY = -60.0f;

  // Keyboard scroll speed, pixels per second.
  float cameraSpeed = 10.0f;
  float cameraZoom = 1.0f;
  // Divisor term of the keyboard speed factor.
  float TouchValue = 1.0f;
  // The pointer position of the previous frame, in pixels.
  glm::vec3 oldPos{0.0f};
  Touch oldTouch1;
  Touch oldTouch2;

  // Back to the resting position at scale 1.
  void ResetPosition();
  // A viewport point (0..1 over the screen) in screen pixels, z = 0.
  static glm::vec3 ViewPointToPixels(const glm::vec3& viewPoint);

  // The panel's local position: its UIRect's anchored position (x, y), or the
  // transform's local position for a panel without a UIRect.
  glm::vec3 PanelPosition() const;
  void SetPanelPosition(const glm::vec3& p);

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void PointerStep();
  void TouchStep();
  // Moves the panel by a distance in screen pixels.
  void MoveByPixels(glm::vec2 pixels);
  // Screen pixels per unit of the panel's local position.
  glm::vec2 PixelsPerUnit() const;
  static glm::vec3 PointerPixels();

  bool pinchStored_ = false;
};

}  // namespace tw
