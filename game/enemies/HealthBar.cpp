// HealthBar: the bar's model (sizes in bar units, fills, icons) and its mirror onto the
// authored images and labels.
#include "game/enemies/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/render/Model.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace tw {

namespace {

void SetSize(const Ref<Image>& image, const glm::vec2& size) {
  if (Image* i = image.Get()) i->SetSize(size);
}

void SetFill(const Ref<Image>& image, float fill) {
  if (Image* i = image.Get()) i->fillAmount = fill;
}

// The label sits on its own object, so it is switched apart from the icon; its text is written
// even while hidden.
void ShowIcon(const Ref<GameObject>& icon, const Ref<Label>& text, bool shown, const std::string& count) {
  if (GameObject* g = icon.Get()) g->SetActive(shown);
  if (Label* l = text.Get()) {
    l->gameObject()->SetActive(shown);
    l->text = count;
  }
}

}  // namespace

void HealthBar::Reflect(FieldVisitor& v) {
  Field(v, "maskBar", maskBar);
  Field(v, "healthBar", healthBar);
  Field(v, "armorBar", armorBar);
  Field(v, "shieldBar", shieldBar);
  Field(v, "dmgBar", dmgBar);
  Field(v, "slowImageLeft", slowImageLeft);
  Field(v, "slowImageRight", slowImageRight);
  Field(v, "fortImageLeft", fortImageLeft);
  Field(v, "fortImageRight", fortImageRight);
  Field(v, "hasteImageLeft", hasteImageLeft);
  Field(v, "hasteImageRight", hasteImageRight);
  Field(v, "bleedText", bleedText);
  Field(v, "burnText", burnText);
  Field(v, "poisonText", poisonText);
  Field(v, "BleedImage", BleedImage);
  Field(v, "BurnImage", BurnImage);
  Field(v, "PoisonImage", PoisonImage);
  Field(v, "barModel", barModel);
  Field(v, "statusIcons", statusIcons);
}

void HealthBar::SetHealth(int max, int heal, int armr, int shld, int scaleDegree) {
  // Points per bar unit: degree 1 gives 10 × 10 = 100, so a total of 250 is 2.5 units long.
  // UpdateHealth divides by it too, so SetHealth has to come first.
  barScaler = static_cast<float>(std::pow(10.0, scaleDegree)) * 10.0f;
  maxHp = static_cast<float>(max) / barScaler;
  health = static_cast<float>(heal) / barScaler;
  armor = static_cast<float>(armr) / barScaler;
  shield = static_cast<float>(shld) / barScaler;
  // Starts at the full length; Update shortens it after losses.
  dmg = maxHp;
  // The drawn width 3 × maxHp ÷ (maxHp + 3) grows with the enemy's total but never
  // reaches 3 units.
  frameScale = {3.0f / (maxHp + 3.0f), 1, 1};
  // The size stays unscaled, as the scale is applied through the transform. A maxHp of 3 gives a
  // scale of 0.5 and a drawn width of 1.5; 9 gives 0.25 and 2.25.
  frameSize = {maxHp, kSegmentHeight};
  if (Image* mask = maskBar.Get()) {
    mask->SetSize(frameSize);
    mask->transform()->SetLocalScale(frameScale);
  }
  dmgSize = {dmg, kSegmentHeight};
  SetSize(dmgBar, dmgSize);
  UpdateHealth(heal, armr, shld, 0, false, false, false, 0, 0, 0);
}

void HealthBar::UpdateHealth(int heal, int armr, int shld, float currentSlow, bool isBleeding, bool isBurning,
                             bool isPoisoned, int currentBleed, int currentBurn, int currentPoison) {
  // dmg is left alone here: after a loss it still holds the longer old length, and Update lets it
  // sink to the new one.
  health = static_cast<float>(heal) / barScaler;
  armor = static_cast<float>(armr) / barScaler;
  shield = static_cast<float>(shld) / barScaler;
  healthSize = {health, kSegmentHeight};
  armorSize = {armor, kSegmentHeight};
  shieldSize = {shield, kSegmentHeight};
  // Health starts at the frame's left edge, armor follows it, shield follows armor.
  armorX = health - 0.5f * frameSize.x;
  // With a frame of 3, health of 1 and armor of 0.5, armor starts at -0.5 and shield at 0.
  shieldX = health + armor - 0.5f * frameSize.x;
  SetSize(healthBar, healthSize);
  SetSize(armorBar, armorSize);
  SetSize(shieldBar, shieldSize);
  if (Image* a = armorBar.Get()) a->transform()->SetLocalPosition({armorX, 0, 0});
  if (Image* s = shieldBar.Get()) s->transform()->SetLocalPosition({shieldX, 0, 0});
  UpdateSlow(currentSlow);
  UpdateBleed(isBleeding, currentBleed);
  UpdateBurn(isBurning, currentBurn);
  UpdatePoison(isPoisoned, currentPoison);
  MirrorModel();
}

void HealthBar::Update() {
  const float remaining = health + armor + shield;
  if (dmg > remaining) {
    // The lower limit is what remains, so the trail stops exactly there however long the frame
    // was. After a heal it stays put until it is longer than the layers again.
    dmg = mathf::Clamp(dmg - kDmgShrinkPerSecond * Time::deltaTime, remaining, dmg);
    dmgSize = {dmg, kSegmentHeight};
    SetSize(dmgBar, dmgSize);
    MirrorModel();
  }
}

void HealthBar::UpdateSlow(float s) {
  slowFill = s;
  SetFill(slowImageLeft, s);
  SetFill(slowImageRight, s);
  MirrorModel();
}

void HealthBar::UpdateHaste(float h) {
  hasteFill = h;
  SetFill(hasteImageLeft, h);
  SetFill(hasteImageRight, h);
  MirrorModel();
}

void HealthBar::UpdateFortified(float fortTime) {
  fortFill = fortTime * kFortifyFillPerSecond;
  SetFill(fortImageLeft, fortFill);
  SetFill(fortImageRight, fortFill);
  MirrorModel();
}

void HealthBar::UpdateBleed(bool status, int amt) {
  // Enemy::DotUpdate compares the stored flag and count with the current stacks to decide whether
  // to call again, so they are kept even when no icon is attached.
  bleedShown = status;
  bleedCount = IntText(amt);
  ShowIcon(BleedImage, bleedText, status, bleedCount);
  ShowStatusIcons();
}

void HealthBar::UpdateBurn(bool status, int amt) {
  burnShown = status;
  burnCount = IntText(amt);
  ShowIcon(BurnImage, burnText, status, burnCount);
  ShowStatusIcons();
}

void HealthBar::UpdatePoison(bool status, int amt) {
  poisonShown = status;
  poisonCount = IntText(amt);
  ShowIcon(PoisonImage, poisonText, status, poisonCount);
  ShowStatusIcons();
}

void HealthBar::ShowStatusIcons() {
  GameObject* icons = statusIcons.Get();
  // The shared parent stays on while at least one effect is shown, and is touched only when that
  // changes.
  const bool any = bleedShown || burnShown || poisonShown;
  if (icons && icons->activeSelf() != any) icons->SetActive(any);
}

void HealthBar::MirrorModel() {
  Model* model = barModel.Get();
  if (!model) return;
  std::vector<Primitive>& parts = model->primitives;
  // The first look at the model keeps its authored parts: every later placement starts
  // from them, so nothing drifts.
  if (authoredParts_.empty()) authoredParts_ = parts;
  const size_t count = std::min(parts.size(), authoredParts_.size());
  // Gives null for a part the model lacks. authored makes no such check, so it may be used only
  // after part has returned a primitive.
  auto part = [&](BarPart p) { return static_cast<size_t>(p) < count ? &parts[static_cast<size_t>(p)] : nullptr; };
  auto authored = [&](BarPart p) -> const Primitive& { return authoredParts_[static_cast<size_t>(p)]; };

  // Everything is drawn in the bar's own units, the frame's scale applied here.
  const float scale = frameScale.x;
  const float width = frameSize.x * scale;
  // The bar is centred on 0, so its left edge lies half a width to the left.
  const float left = -0.5f * width;
  if (Primitive* frame = part(BarPart::Frame)) {
    // The authored frame size serves as a border added to the bar, whatever its length.
    frame->scale.x = width + authored(BarPart::Frame).scale.x;
    frame->scale.y = frameSize.y + authored(BarPart::Frame).scale.y;
    frame->position.x = 0;
  }
  // Parts are placed by their centre, hence the half width. At scale 0.5 and width 1.5, armor of
  // 0.5 after health of 1 is 0.25 wide and centred at -0.75 + 0.5 + 0.125 = -0.125.
  auto segment = [&](BarPart p, float start, float size) {
    Primitive* s = part(p);
    if (!s) return;
    const float w = size > 0 ? size * scale : 0.0f;
    s->scale.x = w;
    s->position.x = left + start * scale + 0.5f * w;
  };
  segment(BarPart::Dmg, 0, dmg);
  segment(BarPart::Health, 0, health);
  segment(BarPart::Armor, health, armor);
  segment(BarPart::Shield, health + armor, shield);
  // side is -1 for left and 1 for right, and the authored x is a distance outward from the bar's
  // end: 0.1 at width 1.5 gives -0.85 or 0.85.
  auto fill = [&](BarPart p, float side, float amount) {
    Primitive* s = part(p);
    if (!s) return;
    const Primitive& a = authored(p);
    // NaN and negative fills draw as empty, like an image's fill.
    const float f = amount > 0 ? std::min(amount, 1.0f) : 0.0f;
    s->scale.y = a.scale.y * f;
    s->position.x = side * (0.5f * width + a.position.x);
    // Keeps the lower edge fixed while the height changes: an authored height of 1 at y 0, filled
    // to 0.25, is 0.25 high and centred at -0.375.
    s->position.y = a.position.y - 0.5f * a.scale.y + 0.5f * s->scale.y;
  };
  fill(BarPart::SlowLeft, -1, slowFill);
  fill(BarPart::SlowRight, 1, slowFill);
  fill(BarPart::FortLeft, -1, fortFill);
  fill(BarPart::FortRight, 1, fortFill);
  fill(BarPart::HasteLeft, -1, hasteFill);
  fill(BarPart::HasteRight, 1, hasteFill);
}

}  // namespace tw
