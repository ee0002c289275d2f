// The building panel's buttons.
#include "game/presentation/SimpleUI.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "game/economy/Buildable.h"
#include "game/economy/PanelSlot.h"
#include "game/economy/ResourceManager.h"
#include "game/presentation/SFXManager.h"

namespace tw {

void SimpleUI::Reflect(FieldVisitor& v) {
  Field(v, "demolishText", demolishText);
  Field(v, "discriptionText", discriptionText);
  Field(v, "demolishButton", demolishButton);
}

bool SimpleUI::Invoke(std::string_view method, const std::string&) {
  if (method == "Demolish") Demolish();
  else if (method == "CloseUI") CloseUI();
  else return false;
  return true;
}

void SimpleUI::Start() { PanelSlot::SetNewUI(gameObject()); }

void SimpleUI::SetDemolishable(GameObject* obj, int goldReturned) {
  demolishableObject = obj;
  goldBackOnDemolish = goldReturned;
  if (demolishButton) demolishButton->SetActive(true);
  if (Label* l = demolishText.Get()) l->text = "拆除回收 (" + std::to_string(goldReturned) + "金币)";
}

void SimpleUI::SetDiscriptionText(const std::string& txt) {
  if (Label* l = discriptionText.Get()) l->text = txt;
}

void SimpleUI::Demolish() {
  // A panel without a building (a feature's) has nothing to remove and nothing to refund;
  // a second press after the building is gone must not pay twice either.
  GameObject* target = demolishableObject.Get();
  if (!target || target->destroyed()) {
    CloseUI();
    return;
  }
  if (IBuildable* b = FindBuildable(target)) b->Demolish();
  Destroy(target);
  if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMoney(goldBackOnDemolish);
  if (SFXManager* s = SFXManager::instance.Get()) s->ButtonClick();
  PanelSlot::CloseUI(gameObject());
}

void SimpleUI::CloseUI() { PanelSlot::CloseUI(gameObject()); }

}  // namespace tw
