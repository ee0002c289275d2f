// WalkAnimator: faces the model along its last step of movement and bounces and rocks
// it once per stride.
#include "game/enemies/WalkAnimator.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "game/map/Pathfinder.h"

namespace tw {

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
  if (direction != glm::vec3(0, 0, 0))
    if (Transform* d = directionalTransform.Get()) d->LookAt(d->position() + direction);

  const float speed = p ? p->speed : 0.0f;
  // A stride length of zero would make the phase undefined; such a model stands still.
  if (strideLength > 0) step = std::fmod(step + speed * Time::fixedDeltaTime / strideLength, 2.0f);
  if (Transform* art = artTransform.Get()) {
    art->SetLocalPosition({0, strideHeight * std::fabs(std::cos(step * mathf::kPi)), 0});
    art->SetLocalEulerAngles({sideAngles * std::sin(step * mathf::kPi), 0, 0});
  }
}

}  // namespace tw
