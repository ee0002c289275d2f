// The floating text's pop-up: grow, hold with a drift, spin away, back to the pool.
#include "game/presentation/DamageNumber.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/presentation/ObjectPool.h"

namespace tw {

// Animates one floating text with a single coroutine: it grows from nothing, drifts at full size,
// shrinks while still drifting, and hands its object to the pool. Restart stops a running
// coroutine before starting another, so two never move the same text. Reflected fields supply the
// durations and the colour palette.
void DamageNumber::Reflect(FieldVisitor& v) {
  Field(v, "holder", holder);
  Field(v, "baseTextSize", baseTextSize);
  Field(v, "zoom", zoom);
  Field(v, "hold", hold);
  Field(v, "spin", spin);
  Field(v, "healthColor", healthColor);
  Field(v, "armorColor", armorColor);
  Field(v, "shieldColor", shieldColor);
  Field(v, "greyColor", greyColor);
  Field(v, "greenColor", greenColor);
}

void DamageNumber::SetText(const std::string& text, const std::string& colorName, float scale) {
  shownText = text;
  textScale = scale;
  // An unknown name matches no branch and keeps the previous colour, which on a reused copy is
  // that of its last text.
  if (colorName == "Red") shownColor = healthColor;
  else if (colorName == "Yellow") shownColor = armorColor;
  else if (colorName == "Blue") shownColor = shieldColor;
  else if (colorName == "Grey") shownColor = greyColor;
  else if (colorName == "Green") shownColor = greenColor;
}

void DamageNumber::SetHoldTime(float seconds) { hold = seconds; }

void DamageNumber::Start() { Restart(); }

void DamageNumber::Restart() {
  StopTask(popUp_);
  popUp_ = StartTask(PopUp());
}

Task DamageNumber::PopUp() {
  Transform* h = holder ? holder->transform() : transform();
  glm::vec3 scale(0.0f);
  h->SetLocalScale(scale);
  // The last run's drift moved the holder, so a reused text must return to its starting offset.
  // Without a holder the object itself is animated and stays where it was spawned.
  if (holder) h->SetLocalPosition({-1.5f, 2.12132f, 1.5f});
  float t = zoom;
  while (t > 0) {
    scale += glm::vec3(Time::deltaTime * (1.0f / zoom));
    h->SetLocalScale(scale);
    t -= Time::deltaTime;
    co_await NextFrame();
  }
  // Growth goes by whole frames and can overshoot: with zoom 0.25 and frames of 0.1 s, three steps
  // of 0.4 reach 1.2. The shrink phase needs to begin from exactly 1.
  scale = glm::vec3(1.0f);
  h->SetLocalScale(scale);
  t = hold;
  const float dx = Random::Range(-1.0f, 1.0f);
  const float dy = Random::Range(0.0f, 1.0f);
  // One drift is drawn per run and used in both later phases, sideways either way but never
  // downwards, so the text doesn't change course when it starts to shrink.
  const glm::vec3 drift(dx, dy, 0.0f);
  while (t > 0) {
    h->SetLocalPosition(h->localPosition() + drift * Time::deltaTime);
    t -= Time::deltaTime;
    co_await NextFrame();
  }
  t = spin;
  spinSign = Random::Range(1.0f, 100.0f) <= 50.0f ? -1.0f : 1.0f;
  while (t > 0) {
    h->SetLocalPosition(h->localPosition() + drift * Time::deltaTime);
    scale -= glm::vec3(Time::deltaTime * (1.0f / spin));
    h->SetLocalScale(scale);
    t -= Time::deltaTime;
    co_await NextFrame();
  }
  if (ObjectPool::instance) ObjectPool::instance->PoolDamageNumber(gameObject());
}

}  // namespace tw
