// The shrine's first frame.
#include "game/economy/Shrine.h"

#include "game/presentation/AchievementManager.h"

namespace tw {

void Shrine::Start() {
  SpawnableObject::Start();
  if (spawned)
    if (AchievementManager* a = AchievementManager::instance.Get()) a->shrineSpawned = true;
}

}  // namespace tw
