// WalkAnimator: turns an enemy's model towards where it walks and gives it a bouncing,
// rocking stride whose pace follows the walking speed (a frozen enemy holds its pose).
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class Pathfinder;

class WalkAnimator final : public Component {
  TW_COMPONENT(WalkAnimator)

 public:
  Ref<Pathfinder> p;
  Ref<Transform> directionalTransform;
  Ref<Transform> artTransform;
  Ref<Transform> rotationalOffsetTransform;
  float strideLength = 1;
  float strideHeight = 1;
  float sideAngles = 20;
  float strideVariationPercentage = 0.1f;
  float step = 0;
  glm::vec3 preiviousPosition{0, 0, 0};
  glm::vec3 direction{0, 0, 0};

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  // What the model was last turned to, and the parent's rotation then: walking straight
  // on needs no new turn.
  glm::vec3 facedDirection_{0, 0, 0};
  glm::quat facedUnder_{1, 0, 0, 0};
};

}  // namespace tw
