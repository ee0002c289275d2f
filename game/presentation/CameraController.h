// CameraController: the game scene's camera rig. One finger drags the map under the
// finger, two fingers pinch to zoom the orthographic camera it carries; on a desktop the
// mouse (middle or right button dragged, the wheel) and the WASD / arrow keys do the same.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/input/Touch.h"

namespace tw {

class CameraController final : public Component {
  TW_COMPONENT(CameraController)

 public:
  static inline Ref<CameraController> instance;

  // The zoom never leaves these orthographic sizes, however it is changed.
  static constexpr float kMinZoom = 2.0f;
  static constexpr float kMaxZoom = 20.0f;
  // Spreading two fingers this many pixels apart zooms in by one unit of size.
  static constexpr float kPinchPixelsPerUnit = 60.0f;
  static constexpr float kRayLength = 2000.0f;

  Ref<Camera> cameraHolder;
  float cameraBaseZoom = 10.0f;
  // Kept at a height equal to the zoom, so sounds fade as the view pulls back.
  Ref<GameObject> audioListenerObject;
  // The ground layers that drag rays hit.
  LayerMask zeroMask;

  // Drag state: 0 idle, 1 drag requested but no ground found yet, 2 dragging.
  glm::vec3 clickMoveOrigin{0.0f};
  glm::vec3 cameraOrigin{0.0f};
  int Ismove = 0;
  // A two-finger gesture is under way; cleared only when every finger is lifted.
  bool movingNow = false;
  Touch oldTouch1;
  Touch oldTouch2;

  // Desktop controls, tuned in the scene. Key panning in world units per second at
  // cameraBaseZoom (faster when zoomed out, so the screen crosses at the same pace).
  float keyPanSpeed = 20.0f;
  // Orthographic size per wheel step.
  float wheelZoomStep = 1.0f;

  // Puts the rig at the world origin.
  void ResetCamera();
  // The current orthographic size (cameraBaseZoom before the camera is known).
  float Zoom() const;

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Pinch();
  void Drag();
  void DragStep();
  void DesktopControls();
  void MousePan();
  void KeyPan();
  void WheelZoom();
  // Sets the orthographic size and lifts the listener to match.
  void ApplyZoom(float size);
  // The ground point under a screen pixel through the main camera, against zeroMask.
  bool GroundPoint(glm::vec2 pixel, glm::vec3& point) const;

  // The current one-finger drag began over the interface: it never pans.
  bool dragBlocked_ = false;
  // Whether oldTouch1 / oldTouch2 hold this pinch's fingers.
  bool pinchStored_ = false;
  // Mouse panning: the button held (-1 none), whether it went down over the interface,
  // and the grabbed world point with the height of the plane it is dragged along.
  int panButton_ = -1;
  bool panBlocked_ = false;
  glm::vec3 panGrab_{0.0f};
};

}  // namespace tw
