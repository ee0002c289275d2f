// Opening a chest.
#include "game/presentation/TreasureUI.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "game/cards/CardManager.h"
#include "game/economy/PanelSlot.h"
#include "game/economy/TreasureChest.h"
#include "game/presentation/SFXManager.h"

namespace tw {

// Turns button names into calls and spends a chest: opening plays a sound, draws the cards, then
// destroys the chest and gives up the panel's place in PanelSlot. Closing alone leaves the chest
// untouched.
bool TreasureUI::Invoke(std::string_view method, const std::string&) {
  if (method == "Open") Open();
  else if (method == "Die") Die();
  else if (method == "CloseUI") CloseUI();
  else return false;
  return true;
}

void TreasureUI::Start() {
  PanelSlot::SetNewUI(gameObject());
  // Read once when the panel starts: a stored 1 makes it 3 cards per draw.
  cardDraw = 2 + Prefs::GetInt("TreasureDraw1", 0);
}

void TreasureUI::Open() {
  GameObject* chest = myChest.Get();
  // A chest already opened (a second press in the same frame) gives nothing more.
  if (!chest || chest->destroyed()) {
    Die();
    return;
  }
  if (SFXManager* s = SFXManager::instance.Get()) s->PlaySound(Sound::CritBig, chest->transform()->position());
  const TreasureChest* t = chest->GetComponent<TreasureChest>();
  // A chest object without a TreasureChest component still counts as one drop.
  const int drops = t ? t->numberOfDrops : 1;
  if (CardManager* cards = CardManager::instance.Get())
    for (int i = 0; i < drops; ++i) cards->DrawCards(cardDraw);
  Die();
}

void TreasureUI::Die() {
  // The panel closes even when no chest is left.
  if (GameObject* chest = myChest.Get()) Destroy(chest);
  PanelSlot::CloseUI(gameObject());
}

void TreasureUI::CloseUI() { PanelSlot::CloseUI(gameObject()); }

}  // namespace tw
