// The menu panel: the pointer step (drag, else the keys), then the touch step (pinch).
#include "game/presentation/UICameraController.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Numbers.h"
#include "engine/ui/UIRect.h"

namespace tw {

void UICameraController::Reflect(FieldVisitor& v) { Field(v, "cameraSpeed", cameraSpeed); }

bool UICameraController::Invoke(std::string_view method, const std::string&) {
  if (method != "ResetPosition") return false;
  ResetPosition();
  return true;
}

void UICameraController::Start() {
  TouchValue = 1.0f;
  SetPanelPosition({0.0f, kRestY, 0.0f});
}

// A button already held when the panel appears (the press that opened it) would
// otherwise drag it by the whole distance from wherever the pointer was last seen.
void UICameraController::OnEnable() { oldPos = PointerPixels(); }

void UICameraController::ResetPosition() {
  SetPanelPosition({0.0f, kRestY, 0.0f});
  cameraZoom = 1.0f;
  transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

glm::vec3 UICameraController::ViewPointToPixels(const glm::vec3& viewPoint) {
  return {viewPoint.x * static_cast<float>(Camera::screenWidth()),
          viewPoint.y * static_cast<float>(Camera::screenHeight()), 0.0f};
}

glm::vec3 UICameraController::PointerPixels() {
  const glm::vec3 pixel = Input::mousePosition();
  const glm::vec3 viewport(pixel.x / static_cast<float>(Camera::screenWidth()),
                           pixel.y / static_cast<float>(Camera::screenHeight()), 0.0f);
  return ViewPointToPixels(viewport);
}

glm::vec3 UICameraController::PanelPosition() const {
  if (const UIRect* rect = GetComponent<UIRect>()) return {rect->anchoredPosition, 0.0f};
  return transform()->localPosition();
}

void UICameraController::SetPanelPosition(const glm::vec3& p) {
  if (UIRect* rect = GetComponent<UIRect>())
    rect->anchoredPosition = {p.x, p.y};
  else
    transform()->SetLocalPosition(p);
}

glm::vec2 UICameraController::PixelsPerUnit() const {
  if (!GetComponent<UIRect>()) return {1.0f, 1.0f};
  // The anchored position is in the parent's units; an invisible parent has no scale.
  const glm::vec2 s = FrameOf(gameObject()->Parent()).scale;
  return {s.x != 0.0f ? s.x : 1.0f, s.y != 0.0f ? s.y : 1.0f};
}

void UICameraController::MoveByPixels(glm::vec2 pixels) {
  const glm::vec2 units = pixels / PixelsPerUnit();
  SetPanelPosition(PanelPosition() + glm::vec3(units, 0.0f));
}

void UICameraController::Update() {
  PointerStep();
  TouchStep();
}

void UICameraController::PointerStep() {
  if (Input::GetMouseButtonDown(0)) oldPos = PointerPixels();
  if (Input::GetMouseButton(0)) {
    const glm::vec3 current = PointerPixels();
    MoveByPixels({current.x - oldPos.x, current.y - oldPos.y});
    oldPos = current;
    return;
  }
  const glm::vec3 axes(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"), 0.0f);
  if (glm::dot(axes, axes) <= 0.1f) return;
  // Menus stay scrollable while the game stands paused at speed 0.
  const glm::vec3 move =
      -glm::normalize(axes) * Time::unscaledDeltaTime * cameraSpeed * 6.0f / (TouchValue + 5.0f);
  MoveByPixels({move.x, move.y});
}

void UICameraController::TouchStep() {
  const int count = Input::touchCount();
  if (count == 0) {
    pinchStored_ = false;
    return;
  }
  if (count == 1) {
    PointerStep();
    return;
  }
  const Touch t0 = Input::GetTouch(0);
  const Touch t1 = Input::GetTouch(1);
  // As with the map camera: a changed pair of fingers starts the pinch over.
  const bool samePair = pinchStored_ && oldTouch1.fingerId == t0.fingerId && oldTouch2.fingerId == t1.fingerId;
  if (t1.phase == TouchPhase::Began || !samePair) {
    oldTouch1 = t0;
    oldTouch2 = t1;
    pinchStored_ = true;
    return;
  }
  const float oldDistance = glm::distance(oldTouch1.position, oldTouch2.position);
  const float newDistance = glm::distance(t0.position, t1.position);
  const float z0 = cameraZoom;
  cameraZoom = mathf::Clamp(z0 + (newDistance - oldDistance) / 50.0f / 10.0f, kMinZoom, kMaxZoom);
  transform()->SetLocalScale({cameraZoom, cameraZoom, cameraZoom});
  glm::vec3 p = PanelPosition() * (z0 > 0.0f ? cameraZoom / z0 : 1.0f);
  // Half a screen's height per unit of zoom, converted from pixels like every move.
  p.y += static_cast<float>(Camera::screenHeight()) * 0.5f * (cameraZoom - z0) / PixelsPerUnit().y;
  SetPanelPosition(p);
  oldTouch1 = t0;
  oldTouch2 = t1;
}

}  // namespace tw
