// ProjectileFX: the optional trail on a shot that shows its bleed, burn and poison. When
// the shot hits, the trail is let go and fades out on its own.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class ProjectileFX final : public Component {
  TW_COMPONENT(ProjectileFX)

 public:
  static constexpr float kFadeSeconds = 1.1f;

  // Children carrying particle systems, inactive in the template.
  Ref<GameObject> bleedingPS;
  Ref<GameObject> burrningPS;
  Ref<GameObject> poisonPS;

  // `slow` and `arcane` have no look of their own.
  void SetFX(float bleeding, float burning, float poison, float slow, bool arcane);
  void OnDetach();

  void Reflect(FieldVisitor& v) override;

 private:
  Task Die();
};

}  // namespace tw
