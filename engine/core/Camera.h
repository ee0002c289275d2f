// Camera: the view onto the world, and the one place that converts between world
// points, screen pixels and pointer rays. The renderer draws with viewMatrix() and
// projectionMatrix(), so the picture and the rays the game casts always agree.
//
// Conventions: the world is left-handed (+x right, +y up, +z forward) and a camera looks
// along its transform's forward. Screen points are pixels with the origin at the
// bottom-left corner; their z is the distance in front of the camera in world units.
// Viewport points run 0..1 over the screen.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
  TW_COMPONENT(Camera)

 public:
  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;

  bool orthographic = true;
  // Half the view height in world units.
  float orthographicSize = 5.0f;
  // Vertical, in degrees (perspective only).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Cameras draw in increasing depth.
  float depth = 0.0f;

  // The enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
  // Enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // The window's drawable size in pixels; the renderer sets it, headless runs keep
  // 1280 x 720. Sizes below one pixel (a minimised window) are held at one.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  int pixelWidth() const { return screenWidth(); }
  int pixelHeight() const { return screenHeight(); }
  float aspect() const;

  // World to view space: the camera at the origin looking along +z, +y up.
  glm::mat4 viewMatrix() const;
  // View space to GL clip space (depth -1 at the near plane, +1 at the far plane).
  glm::mat4 projectionMatrix() const;

  // The ray from the near plane through a screen point (z is ignored).
  Ray ScreenPointToRay(const glm::vec3& pixel) const;
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The world point at the screen point's pixel, z world units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& pixel) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& pixel) const;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
