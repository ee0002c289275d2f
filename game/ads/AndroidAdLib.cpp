// The advertising bridge without a host.
#include "game/ads/AndroidAdLib.h"

#include "engine/core/Runtime.h"
#include "game/run/GameManager.h"

namespace tw {

AndroidAdLib* AndroidAdLib::Instance() {
  if (!_instance) _instance = FindObjectOfType<AndroidAdLib>(true);
  return _instance.Get();
}

void AndroidAdLib::Awake() {
  if (!_instance) _instance = this;
}

void AndroidAdLib::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// Without a host there is no class to call and, as on a phone without it, no log line.
void AndroidAdLib::AdShowReward(const std::string& rewardName) { requests.push_back(rewardName); }

}  // namespace tw
