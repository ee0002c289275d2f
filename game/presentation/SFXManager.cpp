// Sound effects by name; counting only until the audio engine is wired in.
#include "game/presentation/SFXManager.h"

namespace tw {

void SFXManager::Reflect(FieldVisitor& v) { Field(v, "volume", volume); }

void SFXManager::Awake() { instance = this; }

void SFXManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SFXManager::PlaySound(Sound sound, const glm::vec3&) {
  const int i = static_cast<int>(sound);
  if (i >= 0 && i < static_cast<int>(playCounts.size())) ++playCounts[i];
}

void SFXManager::ButtonClick() { PlaySound(Sound::ButtonClick, transform()->position()); }

}  // namespace tw
