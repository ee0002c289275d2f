// The player's settings, from the profile.
#include "game/presentation/OptionsMenu.h"

#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

namespace tw {

// Copies the player's settings from stored preferences into public fields, at Start and whenever
// LoadSettings is called again. Update only runs the timer down, in unscaled time and on past
// zero.
void OptionsMenu::Awake() { instance = this; }

void OptionsMenu::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void OptionsMenu::Start() { LoadSettings(); }

void OptionsMenu::Update() { timer -= Time::unscaledDeltaTime; }

void OptionsMenu::LoadSettings() {
  // Flags are stored as integers and only 1 means on. With no stored value, condition text is off
  // and the other two are on.
  showConditionText = Prefs::GetInt("ShowConditionText", 0) == 1;
  showDamageNumbers = Prefs::GetInt("ShowDamageNumbers", 1) == 1;
  extraProjectileEffects = Prefs::GetInt("ExtraProjectileFX", 1) == 1;
  masterVolume = Prefs::GetFloat("MasterVolume", 1.0f);
  musicVolume = Prefs::GetFloat("MusicVolume", 0.5f);
  sfxVolume = Prefs::GetFloat("SFXVolume", 0.5f);
  uiScale = Prefs::GetFloat("UIScale", 1.0f);
}

}  // namespace tw
