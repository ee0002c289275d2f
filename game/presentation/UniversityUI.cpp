// The research panel's texts and buttons.
#include "game/presentation/UniversityUI.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/economy/PanelSlot.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/University.h"
#include "game/presentation/SFXManager.h"
#include "game/run/GameManager.h"

namespace tw {

namespace {

// Shows one university's research figures and passes the player's presses on to it. A funding
// press or key plays a click, asks the university to fund one line, then has SetStats rewrite the
// texts and bars from the university's fields, so the panel holds no figures of its own.
// Demolishing pays the refund and closes the panel. Labels, images and managers that are not set
// are skipped.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->text = text;
}

void Click() {
  if (SFXManager* s = SFXManager::instance.Get()) s->ButtonClick();
}

bool KeyDown(const char* key, const char* keypad) { return Input::GetKeyDown(key) || Input::GetKeyDown(keypad); }

}  // namespace

void UniversityUI::Reflect(FieldVisitor& v) {
  Field(v, "healthCostText", healthCostText);
  Field(v, "armorCostText", armorCostText);
  Field(v, "shieldCostText", shieldCostText);
  Field(v, "healthDiscoveresText", healthDiscoveresText);
  Field(v, "armorDiscoveriesText", armorDiscoveriesText);
  Field(v, "shieldDiscoveriesText", shieldDiscoveriesText);
  Field(v, "healthBonusText", healthBonusText);
  Field(v, "armorBonusText", armorBonusText);
  Field(v, "shieldBonusText", shieldBonusText);
  Field(v, "healthPercentageText", healthPercentageText);
  Field(v, "armorPercentageText", armorPercentageText);
  Field(v, "shieldPercentageText", shieldPercentageText);
  Field(v, "healthPercentageImg", healthPercentageImg);
  Field(v, "armorPercentageImg", armorPercentageImg);
  Field(v, "shieldPercentageImg", shieldPercentageImg);
  Field(v, "demolishText", demolishText);
}

// The argument is ignored; an unknown name returns false, so the caller can tell that nothing ran.
bool UniversityUI::Invoke(std::string_view method, const std::string&) {
  if (method == "FundHealthResearch") FundHealthResearch();
  else if (method == "FundArmorResearch") FundArmorResearch();
  else if (method == "FundShieldResearch") FundShieldResearch();
  else if (method == "Demolish") Demolish();
  else if (method == "CloseUI") CloseUI();
  else return false;
  return true;
}

void UniversityUI::Start() {
  PanelSlot::SetNewUI(gameObject());
  // Has an effect only if myUniversity is already set; otherwise the text waits for SetStats.
  WriteDemolishText();
}

void UniversityUI::Update() {
  // The three checks are independent, so keys pressed in the same frame each fund their own line.
  if (KeyDown("1", "keypad 1")) FundHealthResearch();
  if (KeyDown("2", "keypad 2")) FundArmorResearch();
  if (KeyDown("3", "keypad 3")) FundShieldResearch();
}

void UniversityUI::WriteDemolishText() {
  if (University* u = myUniversity.Get())
    SetText(demolishText, "拆除回收 (" + std::to_string(u->goldBackOnDemolish) + "金币)");
}

// A null university clears the link and leaves the last texts on screen.
void UniversityUI::SetStats(University* u) {
  myUniversity = u;
  if (!u) return;
  // Without a GameManager the bonus is 0, and the panel shows the university's own percentages.
  const int bonus = GameManager::instance ? GameManager::instance->universityBonus : 0;
  // The three lines share one price, so funding any of them means refreshing all three cost
  // labels.
  const std::string cost = std::to_string(u->FundingCost());
  SetText(healthCostText, cost);
  SetText(armorCostText, cost);
  SetText(shieldCostText, cost);
  SetText(healthDiscoveresText, "健康研究: " + std::to_string(u->healthGained));
  SetText(armorDiscoveriesText, "装甲研究: " + std::to_string(u->armorGained));
  SetText(shieldDiscoveriesText, "魔法研究: " + std::to_string(u->shieldGained));
  SetText(healthBonusText, "全局健康损伤: +" + std::to_string(u->healthGained));
  SetText(armorBonusText, "全局装甲损伤: +" + std::to_string(u->armorGained));
  SetText(shieldBonusText, "全局护盾损伤: +" + std::to_string(u->shieldGained));
  SetText(healthPercentageText, "健康研究: " + std::to_string(u->healthPercent + bonus) + "%");
  SetText(armorPercentageText, "装甲研究: " + std::to_string(u->armorPercent + bonus) + "%");
  SetText(shieldPercentageText, "魔法研究: " + std::to_string(u->shieldPercent + bonus) + "%");
  // The bar includes the same bonus as the text: 25 percent with a bonus of 5 gives a width of
  // 3.0.
  const auto bar = [bonus](const Ref<Image>& img, int percent) {
    if (Image* i = img.Get()) i->SetSize({static_cast<float>(bonus + percent) / 10.0f, 0.25f});
  };
  bar(healthPercentageImg, u->healthPercent);
  bar(armorPercentageImg, u->armorPercent);
  bar(shieldPercentageImg, u->shieldPercent);
  WriteDemolishText();
}

void UniversityUI::FundHealthResearch() {
  Click();
  if (University* u = myUniversity.Get()) u->FundHealthStudies();
  // Runs after the funding call so that the new price, percentages and gains are read.
  SetStats(myUniversity.Get());
}

void UniversityUI::FundArmorResearch() {
  Click();
  if (University* u = myUniversity.Get()) u->FundArmorStudies();
  SetStats(myUniversity.Get());
}

void UniversityUI::FundShieldResearch() {
  Click();
  if (University* u = myUniversity.Get()) u->FundShieldStudies();
  SetStats(myUniversity.Get());
}

void UniversityUI::Demolish() {
  Click();
  // Pressed again after the university is gone: nothing left to remove or refund.
  if (University* u = myUniversity.Get(); u && !u->gameObject()->destroyed()) {
    // Taken before Demolish and Destroy, so the payment does not depend on what they do to the
    // university.
    const int refund = u->goldBackOnDemolish;
    u->Demolish();
    Destroy(u->gameObject());
    if (ResourceManager* r = ResourceManager::instance.Get()) r->AddMoney(refund);
  }
  // Outside the check, so the panel closes even if the university has already gone.
  PanelSlot::CloseUI(gameObject());
}

void UniversityUI::CloseUI() { PanelSlot::CloseUI(gameObject()); }

}  // namespace tw
