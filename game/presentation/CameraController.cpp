// The camera rig: touch drag and pinch, then the desktop's mouse and keyboard controls.
//
// [SECTION] Touch
// [SECTION] Desktop controls
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Numbers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"

namespace tw {

void CameraController::Reflect(FieldVisitor& v) {
  Field(v, "cameraHolder", cameraHolder);
  Field(v, "cameraBaseZoom", cameraBaseZoom);
  Field(v, "audioListenerObject", audioListenerObject);
  Field(v, "zeroMask", zeroMask);
  Field(v, "keyPanSpeed", keyPanSpeed);
  Field(v, "wheelZoomStep", wheelZoomStep);
}

bool CameraController::Invoke(std::string_view method, const std::string&) {
  if (method != "ResetCamera") return false;
  ResetCamera();
  return true;
}

void CameraController::Awake() { instance = this; }

void CameraController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CameraController::Start() { ApplyZoom(cameraBaseZoom); }

void CameraController::ResetCamera() { transform()->SetPosition({0.0f, 0.0f, 0.0f}); }

float CameraController::Zoom() const {
  const Camera* cam = cameraHolder.Get();
  return cam ? cam->orthographicSize : cameraBaseZoom;
}

void CameraController::ApplyZoom(float size) {
  if (Camera* cam = cameraHolder.Get()) cam->orthographicSize = size;
  if (GameObject* listener = audioListenerObject.Get()) {
    glm::vec3 p = listener->transform()->position();
    p.y = size;
    listener->transform()->SetPosition(p);
  }
}

bool CameraController::GroundPoint(glm::vec2 pixel, glm::vec3& point) const {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay({pixel, 0.0f});
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, zeroMask.value, QueryTriggerInteraction::Collide))
    return false;
  point = hit.point;
  return true;
}

// Touch, frame by frame (one finger, then a second, then both lifted):
//   frame  touches          Ismove  movingNow  what happens
//   1      0 Began          0 -> 1  false      ray; on ground: origins stored, Ismove 2
//   2      0 Moved          2       false      drag step: the rig moves half-way
//   3      0, 1 Began       2       true       the pinch stores both touches
//   4      0, 1 Moved       2       true       zoom by the change of their distance
//   5      0 Ended, 1 gone  2       true       nothing: a pinch never turns into a drag
//   6      none             0       false      idle again
void CameraController::Update() {
  if (Input::touchCount() == 0) {
    movingNow = false;
    Ismove = 0;
    dragBlocked_ = false;
    pinchStored_ = false;
    DesktopControls();
    return;
  }
  panButton_ = -1;
  if (Input::touchCount() >= 2 || movingNow)
    Pinch();
  else
    Drag();
}

// [SECTION] Touch

void CameraController::Pinch() {
  movingNow = true;
  if (Input::touchCount() < 2) return;
  const Touch t0 = Input::GetTouch(0);
  const Touch t1 = Input::GetTouch(1);
  // A pinch whose fingers changed (the first of three lifted, so the others moved up a
  // place) starts over from the new pair instead of jumping by the distance between
  // two unrelated fingers.
  const bool samePair = pinchStored_ && oldTouch1.fingerId == t0.fingerId && oldTouch2.fingerId == t1.fingerId;
  if (t1.phase == TouchPhase::Began || !samePair) {
    oldTouch1 = t0;
    oldTouch2 = t1;
    pinchStored_ = true;
    return;
  }
  const float oldDistance = glm::distance(oldTouch1.position, oldTouch2.position);
  const float newDistance = glm::distance(t0.position, t1.position);
  const float size = Zoom() + (newDistance - oldDistance) / -kPinchPixelsPerUnit;
  ApplyZoom(mathf::Clamp(size, kMinZoom, kMaxZoom));
  oldTouch1 = t0;
  oldTouch2 = t1;
}

void CameraController::Drag() {
  const Touch finger = Input::GetTouch(0);
  if (Ismove == 0) {
    Ismove = 1;
    // A finger that lands on a button or panel is the interface's, not the map's.
    dragBlocked_ = UiSystem::IsPointerOverInterface(finger.fingerId);
  }
  if (dragBlocked_) return;
  if (Ismove == 1) {
    glm::vec3 p;
    if (!GroundPoint(finger.position, p)) return;
    clickMoveOrigin = p;
    cameraOrigin = transform()->position();
    Ismove = 2;
  }
  DragStep();
}

void CameraController::DragStep() {
  glm::vec3 p;
  if (!GroundPoint(Input::GetTouch(0).position, p)) return;
  // Half-way each frame toward where the doubled finger movement asks for, opposite
  // to the finger, so the map follows it smoothly.
  const glm::vec3 target = cameraOrigin - 2.0f * (p - clickMoveOrigin);
  transform()->SetPosition((target + transform()->position()) / 2.0f);
}

// [SECTION] Desktop controls
//
// Without touch the rig above would never move, and a mouse-only player could not
// follow the map as it grows outwards. So on a desktop the middle or right button drags
// the map, the WASD / arrow keys pan, and the wheel zooms within the same limits as the
// pinch. These run only while no finger is down, so touch play is exactly as above.

void CameraController::DesktopControls() {
  MousePan();
  KeyPan();
  WheelZoom();
}

namespace {

// Where a ray meets the horizontal plane at `height`; false when it runs along or away
// from it.
bool OnPlane(const Ray& ray, float height, glm::vec3& point) {
  if (std::fabs(ray.direction.y) < 1e-6f) return false;
  const float t = (height - ray.origin.y) / ray.direction.y;
  if (t < 0.0f) return false;
  point = ray.GetPoint(t);
  return true;
}

}  // namespace

void CameraController::MousePan() {
  const Camera* cam = Camera::main();
  const glm::vec2 pointer(Input::mousePosition());
  if (panButton_ >= 0 && !Input::GetMouseButton(panButton_)) panButton_ = -1;
  if (panButton_ < 0) {
    for (int button : {2, 1}) {
      if (!Input::GetMouseButtonDown(button)) continue;
      panButton_ = button;
      panBlocked_ = UiSystem::IsPointerOverInterface();
      // The grabbed point is dragged along the plane at its own height, so the map
      // keeps following the pointer over gaps and the void around it.
      glm::vec3 ground{0.0f};
      GroundPoint(pointer, ground);
      if (!cam || !OnPlane(cam->ScreenPointToRay({pointer, 0.0f}), ground.y, panGrab_)) panBlocked_ = true;
      return;
    }
    return;
  }
  glm::vec3 p;
  if (panBlocked_ || !cam || !OnPlane(cam->ScreenPointToRay({pointer, 0.0f}), panGrab_.y, p)) return;
  // An orthographic view moved by the grab's offset puts the grabbed point back under
  // the pointer exactly.
  transform()->SetPosition(transform()->position() + (panGrab_ - p));
}

void CameraController::KeyPan() {
  const float h = Input::GetAxisRaw("Horizontal");
  const float v = Input::GetAxisRaw("Vertical");
  if (h == 0.0f && v == 0.0f) return;
  const Camera* cam = cameraHolder.Get() ? cameraHolder.Get() : Camera::main();
  if (!cam) return;
  // Screen directions laid flat on the ground; a camera looking straight down uses its
  // up for "forward".
  const Transform* view = cam->transform();
  glm::vec3 forward = view->forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) forward = {view->up().x, 0.0f, view->up().z};
  glm::vec3 right = view->right();
  right.y = 0.0f;
  if (glm::length(forward) < 1e-4f || glm::length(right) < 1e-4f) return;
  glm::vec3 move = glm::normalize(right) * h + glm::normalize(forward) * v;
  move = glm::normalize(move);
  // Unscaled time: the player may look around a paused map, and game speed does not
  // make the view race. Capped like the game's frame time so a hitch is not a leap.
  const float dt = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
  const float zoomFactor = cameraBaseZoom > 0.0f ? Zoom() / cameraBaseZoom : 1.0f;
  transform()->SetPosition(transform()->position() + move * keyPanSpeed * zoomFactor * dt);
}

void CameraController::WheelZoom() {
  const float steps = Input::mouseScrollDelta().y;
  // A wheel turned over a panel belongs to the panel.
  if (steps == 0.0f || !cameraHolder || UiSystem::IsPointerOverInterface()) return;
  ApplyZoom(mathf::Clamp(Zoom() - steps * wheelZoomStep, kMinZoom, kMaxZoom));
}

}  // namespace tw
