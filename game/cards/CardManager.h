// CardManager: the upgrade-card draws of a run. The wave director asks for a draw on
// every card wave; until cards exist a draw offers nothing and hands the spots back.
#pragma once
#include "engine/core/Component.h"

namespace tw {

class CardManager final : public Component {
  TW_COMPONENT(CardManager)

 public:
  static inline Ref<CardManager> instance;

  // Draws asked for this run (wave ends and chests).
  int drawsRequested = 0;

  void DrawCards();
  void DrawCards(int cardDraw);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tw
