// The run's music state; the audio engine plays it later.
#include "game/presentation/MusicManager.h"

namespace tw {

void MusicManager::Reflect(FieldVisitor& v) { Field(v, "volume", volume); }

void MusicManager::Awake() { instance = this; }

void MusicManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MusicManager::PlaySong(int songNumber, bool newAction) {
  currentSong = songNumber;
  action = newAction;
  fadingOut = false;
}

void MusicManager::SetIntensity(bool newAction) { action = newAction; }

Task MusicManager::FadeOutCo(float seconds) {
  fadingOut = true;
  // Music fades in real time, so that a paused game still fades.
  co_await WaitUnscaled(seconds);
  fadingOut = false;
}

void MusicManager::UpdateVolume(float newVolume) { volume = newVolume; }

}  // namespace tw
