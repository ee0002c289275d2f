// The blast object: a sound on its first frame, gone after its duration.
#include "game/towers/Explosion.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/presentation/SFXManager.h"

namespace tw {

void Explosion::Reflect(FieldVisitor& v) {
  Field(v, "duration", duration);
  Field(v, "sound", sound);
}

void Explosion::Start() {
  if (sound != Sound::None)
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(sound, transform()->position());
}

void Explosion::FixedUpdate() {
  duration -= Time::fixedDeltaTime;
  if (duration <= 0) Destroy(gameObject());
}

}  // namespace tw
