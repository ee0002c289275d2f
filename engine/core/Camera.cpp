// Camera: matrices and the conversions between world, viewport and screen. The
// conversions are worked out from the camera's pose directly (no matrix inverse), and
// the tests hold them to the matrices the renderer draws with.
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace tw {
namespace {
// Keeps one list of enabled cameras and one screen size for the whole process, and converts points
// and rays between world, viewport and pixels. Pixel conversions go through viewport space, where
// 0 to 1 spans the picture, and the projection is applied between viewport and world. The z of a
// viewport or screen point is the distance along the camera's forward axis, not a depth-buffer
// value. A new screen size affects every camera at once, since aspect() is worked out at each
// call.
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;

// Holds plain pointers in the order the cameras were enabled and owns none of them.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

float ToRadians(float degrees) { return degrees * 3.14159265358979323846f / 180.0f; }
}  // namespace

// Covers a camera destroyed while still listed, which would otherwise leave a dangling pointer.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  auto& v = Enabled();
  // A repeated call must not list the camera twice, as main() and allCameras() walk this list.
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    // Remembered as the fallback: with no active camera tagged "MainCamera", the earliest enabled
    // active one is used, or null if there is none.
    if (!first) first = c;
  }
  return first;
}

void Camera::SetScreenSize(int width, int height) {
  // At least 1, so a 0 by 0 window cannot cause a division by zero in aspect() or
  // ScreenToViewportPoint.
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}

int Camera::screenWidth() { return gWidth; }
int Camera::screenHeight() { return gHeight; }

float Camera::aspect() const { return static_cast<float>(gWidth) / static_cast<float>(gHeight); }

void Camera::Reflect(FieldVisitor& v) {
  Field(v, "orthographic", orthographic);
  Field(v, "orthographicSize", orthographicSize);
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  Field(v, "backgroundColor", backgroundColor);
  Field(v, "depth", depth);
}

glm::mat4 Camera::viewMatrix() const {
  // The camera's pose without scale: a scaled rig must not stretch the picture.
  const Transform* t = transform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  // Without scale the pose is only a turn and a move, so it can always be inverted.
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    // Half the visible height: a size of 5 at 1280x720 shows 10 units vertically and about 17.8
    // across.
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(ToRadians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  return {v.x * static_cast<float>(gWidth), v.y * static_cast<float>(gHeight), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p) const {
  return {p.x / static_cast<float>(gWidth), p.y / static_cast<float>(gHeight), p.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  const Transform* t = transform();
  const glm::quat r = t->rotation();
  // Maps 0..1 to -1..1, so 0.5 lies on the camera's axis.
  const float nx = v.x * 2.0f - 1.0f;
  const float ny = v.y * 2.0f - 1.0f;
  glm::vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
  } else {
    const float tanHalf = std::tan(ToRadians(fieldOfView) * 0.5f);
    // With a 90 degree field of view tanHalf is 1, so the top edge at depth 10 is 10 units above
    // the axis.
    local = glm::vec3(nx * tanHalf * aspect(), ny * tanHalf, 1.0f) * v.z;
  }
  return t->position() + r * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {view.x / (orthographicSize * aspect()), view.y / orthographicSize};
  } else {
    // Points behind the camera come out mirrored, as the GL divide would give them;
    // callers that care look at z.
    const float tanHalf = std::tan(ToRadians(fieldOfView) * 0.5f);
    // Avoids dividing by zero for a point level with the camera; the returned z is still the true
    // depth.
    const float z = view.z != 0.0f ? view.z : 1e-6f;
    ndc = {view.x / (z * tanHalf * aspect()), view.y / (z * tanHalf)};
  }
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
  Ray ray;
  // The ray starts on the near plane and v.z is ignored. In perspective nearClipPlane must be
  // above zero, because the direction runs from the camera's position to this origin.
  ray.origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic)
    ray.direction = transform()->forward();
  else
    ray.direction = glm::normalize(ray.origin - transform()->position());
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& pixel) const { return ViewportPointToRay(ScreenToViewportPoint(pixel)); }

}  // namespace tw
