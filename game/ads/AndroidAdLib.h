// AndroidAdLib: the bridge to the host's rewarded videos. Off the phone there is no
// advertising host: requests are logged and nothing pays out, and the network counts
// as unreachable, so the second-life offer shows its no-network notice.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tw {

class GameManager;

class AndroidAdLib final : public Component {
  TW_COMPONENT(AndroidAdLib)

 public:
  static inline Ref<AndroidAdLib> _instance;
  // The one bridge, found on first use; null when the scenes hold none.
  static AndroidAdLib* Instance();

  bool isKan = false;
  Ref<GameManager> gameManager;
  // Reward names asked for, in order (a desktop host shows nothing).
  std::vector<std::string> requests;

  void AdShowReward(const std::string& rewardName);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
