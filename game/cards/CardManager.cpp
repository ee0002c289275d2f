// Card draws. With no card to offer, the draw is over at once: the spots come back
// as they would after the player's pick, or the map could never grow again.
#include "game/cards/CardManager.h"

#include "game/enemies/SpawnManager.h"

namespace tw {

void CardManager::Awake() { instance = this; }

void CardManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CardManager::DrawCards() { DrawCards(1); }

void CardManager::DrawCards(int cardDraw) {
  drawsRequested += cardDraw;
  if (SpawnManager::instance && !SpawnManager::instance->combat) SpawnManager::instance->ShowSpawnUIs(true);
}

}  // namespace tw
