// The key hints: hide each one when its key is released after the grace time.
#include "game/presentation/KeyDisappear.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace tw {

void KeyDisappear::Reflect(FieldVisitor& v) {
  Field(v, "wKey", wKey);
  Field(v, "aKey", aKey);
  Field(v, "sKey", sKey);
  Field(v, "dKey", dKey);
  Field(v, "destroyOnCompletion", destroyOnCompletion);
}

void KeyDisappear::Update() {
  time += Time::deltaTime;
  if (time <= kGraceSeconds) return;
  struct Hint {
    const char* key;
    Ref<GameObject>& object;
    bool& used;
  };
  for (Hint hint : {Hint{"w", wKey, w}, Hint{"a", aKey, a}, Hint{"s", sKey, s}, Hint{"d", dKey, d}}) {
    if (!Input::GetKeyUp(hint.key)) continue;
    if (GameObject* o = hint.object.Get()) o->SetActive(false);
    hint.used = true;
  }
  if (destroyOnCompletion && w && a && s && d) Destroy(gameObject());
}

}  // namespace tw
