// ObjectPool: recycles the floating texts. A spawn takes the copy that was pooled first,
// or makes a new one from the template when none is idle.
#pragma once
#include <deque>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class ObjectPool final : public Component {
  TW_COMPONENT(ObjectPool)

 public:
  enum class ObjectType : int { DamageNumber = 0 };

  static inline Ref<ObjectPool> instance;

  // The floating-text template ("template" in content).
  Ref<GameObject> damageNumberTemplate;
  std::deque<Ref<GameObject>> pooledDamageNumbers;

  // Null (and an error line) for an unknown type, or when the scene has no template.
  GameObject* SpawnObject(ObjectType type, const glm::vec3& position, const glm::quat& rotation);
  GameObject* SpawnDamageNumber(const glm::vec3& position, const glm::quat& rotation);
  void PoolDamageNumber(GameObject* number);

  // The usual call of every caller: a text at a point with a colour, a scale and a hold.
  static void ShowText(const glm::vec3& position, const std::string& text, const std::string& colorName,
                       float scale, float holdSeconds);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
