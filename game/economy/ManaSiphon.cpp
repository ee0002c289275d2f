// Mana siphons: the crystal, the gathering and the panel.
#include "game/economy/ManaSiphon.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/economy/ManaCrystal.h"
#include "game/economy/NeighbourProbe.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/presentation/SimpleUI.h"

namespace tw {

// Turns a neighbouring crystal into steady mana. Start probes the adjacent cells once, and the
// resulting gathering flag steers the rest: the countdown in Update, the rate shown to the player,
// the panel text and what Demolish takes back. Mana arrives through ResourceManager::AddMana;
// UpdateManaGatherRate adjusts the rate in the label and adds no mana.
void ManaSiphon::Reflect(FieldVisitor& v) {
  Field(v, "gatherRatePerSec", gatherRatePerSec);
  Field(v, "layermask", layermask);
  Field(v, "UIObject", UIObject);
  Field(v, "goldBackOnDemolish", goldBackOnDemolish);
}

void ManaSiphon::Start() {
  DetectMana();
  if (gathering)
    if (ResourceManager* r = ResourceManager::instance.Get()) r->UpdateManaGatherRate(gatherRatePerSec);
}

void ManaSiphon::DetectMana() {
  for (Collider* hit : NeighbourProbe::Cast(this, layermask)) {
    const ManaCrystal* crystal = NeighbourProbe::FeatureOf<ManaCrystal>(hit);
    if (!crystal || !NeighbourProbe::SameHeight(crystal->transform()->position().y, transform()->position().y))
      continue;
    transform()->LookAt(crystal->transform()->position());
    gathering = true;
    // Stops at the first match, so a siphon between two crystals still counts its rate once.
    return;
  }
}

void ManaSiphon::Update() {
  // The countdown keeps its value between waves, so a partly used second carries over into the
  // next one.
  if (timer <= 0) {
    Gather();
    timer = 1;
  } else if (gathering && SpawnManager::instance && SpawnManager::instance->combat) {
    timer -= Time::deltaTime;
  }
}

void ManaSiphon::Gather() {
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMana(gatherRatePerSec);
}

void ManaSiphon::Demolish() {
  // Takes back what Start added; a siphon that found no crystal added nothing.
  if (gathering)
    if (ResourceManager* r = ResourceManager::instance.Get()) r->UpdateManaGatherRate(-gatherRatePerSec);
}

void ManaSiphon::SpawnUI() {
  if (!UIObject) return;
  GameObject* panel = Instantiate(UIObject.Get(), transform()->position(), glm::quat(1, 0, 0, 0));
  SimpleUI* ui = panel ? panel->GetComponent<SimpleUI>() : nullptr;
  if (!ui) return;
  ui->SetDemolishable(gameObject(), goldBackOnDemolish);
  if (gathering) ui->SetDiscriptionText("目前收集 1 法力/秒。");
}

}  // namespace tw
