// MusicManager: the run's music. The wave director asks for songs, for the soft or
// hard track (intensity) and for fade-outs; headless it keeps the state it was given.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class MusicManager final : public Component {
  TW_COMPONENT(MusicManager)

 public:
  static inline Ref<MusicManager> instance;

  int currentSong = 0;
  // True while the hard ("action") track is wanted.
  bool action = false;
  float volume = 1.0f;
  // The fade-out task is running.
  bool fadingOut = false;

  void PlaySong(int songNumber, bool action);
  void SetIntensity(bool action);
  // Fades the music out over `seconds` of unscaled time.
  Task FadeOutCo(float seconds);
  void UpdateVolume(float newVolume);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
