// The lookout's mark and its own target choice.
#include "game/towers/Lookout.h"

#include "game/enemies/Enemy.h"

namespace tw {

void Lookout::Reflect(FieldVisitor& v) {
  Tower::Reflect(v);
  Field(v, "markIcon", markIcon);
}

void Lookout::Update() {
  if (!Target()) {
    if (GameObject* icon = markIcon.Get()) icon->SetActive(false);
    return;
  }
  if (GameObject* icon = markIcon.Get()) icon->SetActive(true);
  UpdateMark();
  GainXP();
}

void Lookout::UpdateMark() {
  GameObject* target = Target();
  if (!target) return;
  if (currentMark.Get() != target) {
    // Only our own mark is taken back: another lookout may have marked it since.
    if (GameObject* old = currentMark.Get())
      if (Enemy* e = old->GetComponent<Enemy>(); e && e->mark.Get() == this) e->mark = nullptr;
    currentMark = target;
    if (Enemy* e = target->GetComponent<Enemy>()) e->mark = this;
  }
  if (GameObject* icon = markIcon.Get()) icon->transform()->SetPosition(target->transform()->position());
}

GameObject* Lookout::SelectEnemy(const std::vector<Collider*>& found) { return PickByScore(found, true); }

}  // namespace tw
