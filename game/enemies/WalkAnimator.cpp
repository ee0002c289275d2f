// WalkAnimator: faces the model along its last step of movement and bounces and rocks
// it once per stride.
#include "game/enemies/WalkAnimator.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/math/Rotation.h"
#include "game/map/Pathfinder.h"

namespace tw {
namespace {

// Within a ten-thousandth of a radian: no eye tells the turn, and steps along one
// straight path segment differ only in rounding.
bool SameHeading(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 c = glm::cross(a, b);
  return glm::dot(a, b) > 0.0f && glm::dot(c, c) <= 1e-8f * glm::dot(a, a) * glm::dot(b, b);
}

}  // namespace

void WalkAnimator::Reflect(FieldVisitor& v) {
  Field(v, "directionalTransform", directionalTransform);
  Field(v, "artTransform", artTransform);
  Field(v, "rotationalOffsetTransform", rotationalOffsetTransform);
  Field(v, "strideLength", strideLength);
  Field(v, "strideHeight", strideHeight);
  Field(v, "sideAngles", sideAngles);
  Field(v, "strideVariationPercentage", strideVariationPercentage);
}

void WalkAnimator::Start() {
  const float spread = strideVariationPercentage;
  strideLength = Random::Range(strideLength * (1 - spread), strideLength * (1 + spread));
  strideHeight = Random::Range(strideHeight * (1 - spread), strideHeight * (1 + spread));
  p = GetComponent<Pathfinder>();
  preiviousPosition = transform()->position();
}

void WalkAnimator::FixedUpdate() {
  const glm::vec3 position = transform()->position();
  direction = position - preiviousPosition;
  preiviousPosition = position;
  // As Transform::LookAt does, a step too short to have a direction keeps the facing.
  if (glm::dot(direction, direction) >= 1e-12f)
    if (Transform* d = directionalTransform.Get()) {
      const glm::quat under = d->parent() ? d->parent()->rotation() : glm::quat(1, 0, 0, 0);
      if (!SameHeading(direction, facedDirection_) || under != facedUnder_) {
        d->SetRotation(LookRotation(direction, {0, 1, 0}));
        facedDirection_ = direction;
        facedUnder_ = under;
      }
    }

  const float speed = p ? p->speed : 0.0f;
  // A stride length of zero would make the phase undefined; such a model stands still.
  if (strideLength > 0) step = std::fmod(step + speed * Time::fixedDeltaTime / strideLength, 2.0f);
  if (Transform* art = artTransform.Get()) {
    art->SetLocalPosition({0, strideHeight * std::fabs(std::cos(step * mathf::kPi)), 0});
    art->SetLocalEulerAngles({sideAngles * std::sin(step * mathf::kPi), 0, 0});
  }
}

}  // namespace tw
