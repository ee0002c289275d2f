// Enemy: spawn set-up, the damage operation, death and arrival, and the per-frame
// status effects.
//
// [SECTION] Set-up and queries
// [SECTION] The damage operation
// [SECTION] Death and arrival
// [SECTION] Status effects
// [SECTION] The per-frame update
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/render/Model.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/BattleCry.h"
#include "game/enemies/HealthBar.h"
#include "game/enemies/MonsterManager.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Pathfinder.h"
#include "game/map/Waypoint.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/OptionsMenu.h"
#include "game/presentation/SFXManager.h"
#include "game/run/GameManager.h"
#if __has_include("game/towers/Lookout.h")
#include "game/towers/Lookout.h"
// Without the lookout header this stays undefined, MarkCheck returns zeros and a mark adds nothing
// to the critical chance.
#define TW_HAS_LOOKOUT 1
#endif

namespace tw {

namespace {

const glm::quat kNoRotation{1, 0, 0, 0};

bool ShowDamageNumbers() {
  OptionsMenu* o = OptionsMenu::instance.Get();
  return o && o->showDamageNumbers;
}

bool ShowConditionText() {
  OptionsMenu* o = OptionsMenu::instance.Get();
  return o && o->showConditionText;
}

// Sets an integer field by its authored name on every component of an object that has
// one: how a dropped chest learns its number of drops without this folder knowing the
// chest's class.
class IntFieldWriter final : public FieldVisitorBase {
 public:
  IntFieldWriter(const char* name, int value) : name_(name), value_(value) {}
  void Visit(const char* name, int& v, uint32_t) override {
    if (std::string_view(name) == name_) {
      v = value_;
      written = true;
    }
  }
  bool written = false;

 private:
  std::string_view name_;
  int value_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Set-up and queries

void Enemy::Reflect(FieldVisitor& v) {
  Field(v, "renderer", renderer);
  Field(v, "pathfinder", pathfinder);
  Field(v, "healthBar", healthBar);
  Field(v, "deathObjectSpawn", deathObjectSpawn);
  Field(v, "battleCries", battleCries);
  Field(v, "treasureObject", treasureObject);
  Field(v, "spawnRange", spawnRange);
  Field(v, "level", level);
  Field(v, "damageToTower", damageToTower);
  Field(v, "bonusGoldDrop", bonusGoldDrop);
  Field(v, "dropsGold", dropsGold);
  Field(v, "hpScaleDegree", hpScaleDegree);
  Field(v, "baseHealth", baseHealth, kFieldRequired);
  Field(v, "baseArmor", baseArmor, kFieldRequired);
  Field(v, "baseShield", baseShield, kFieldRequired);
  Field(v, "baseSpeed", baseSpeed, kFieldRequired);
  Field(v, "healthRegen", healthRegen, kFieldRequired);
  Field(v, "armorRegen", armorRegen, kFieldRequired);
  Field(v, "shieldRegen", shieldRegen, kFieldRequired);
}

// Fills the three layers, which are 0 until then, so it has to run before the enemy can be hit.
// The pathfinder is looked up first because WriteSpeed passes the speed on to it.
void Enemy::SetStats() {
  health = baseHealth;
  armor = baseArmor;
  shield = baseShield;
  if (!pathfinder) pathfinder = GetComponent<Pathfinder>();
  WriteSpeed(baseSpeed + MonsterManager::Current().speedBonus);
  if (HealthBar* bar = healthBar.Get()) bar->SetHealth(health + armor + shield, health, armor, shield, hpScaleDegree);
}

void Enemy::SetFirstSpawnPoint(Waypoint* point) {
  if (!pathfinder) pathfinder = GetComponent<Pathfinder>();
  if (Pathfinder* p = pathfinder.Get()) p->currentWaypoint = point;
}

void Enemy::Start() {
  if (!pathfinder) pathfinder = GetComponent<Pathfinder>();
  // Spawn cries go first, so that a fortify or haste they put on this enemy is already in the
  // figures sent to the bar below.
  CheckBattleCries(BattleCryTrigger::Spawn);
  if (HealthBar* bar = healthBar.Get()) {
    bar->UpdateFortified(fortifiedTime);
    bar->UpdateHaste(hastePercentage);
  }
  if (ResourceManager* r = ResourceManager::instance.Get()) bonusGoldDrop += r->enemyBonusGoldDrop;
}

float Enemy::CurrentHealth() const {
  const int total = baseHealth + baseArmor + baseShield;
  // A template with no layers at all would divide by zero; it counts as spent.
  if (total == 0) return 0.0f;
  return static_cast<float>(health + armor + shield) / static_cast<float>(total);
}

glm::vec3 Enemy::GetFuturePosition(float t) const {
  Pathfinder* p = pathfinder.Get();
  if (!p) return transform()->position();
  // The last written speed counts, slow and haste included, so an enemy whose speed SpeedUpdate
  // has frozen to 0 is predicted to stay put.
  return p->GetFuturePosition(currentSpeed * t);
}

glm::vec4 Enemy::MarkCheck() const {
#ifdef TW_HAS_LOOKOUT
  if (Lookout* l = mark.Get())
    return {static_cast<float>(l->damage), static_cast<float>(l->healthDamage), static_cast<float>(l->armorDamage),
            static_cast<float>(l->shieldDamage)};
#endif
  return {0, 0, 0, 0};
}

// Refreshes the flag from the stacks and returns what is added to a hit's health figure. The 1
// makes bleeding count without any bonus: a bonus of 2 gives 3.
int Enemy::BleedCheck() {
  bleeding = bleed > 0;
  return bleeding ? MonsterManager::Current().bonusDamageOnBleed + 1 : 0;
}

// Works like BleedCheck, but its result is added to the armor figure of a hit.
int Enemy::BurnCheck() {
  burning = burn > 0;
  return burning ? MonsterManager::Current().bonusDamageOnBurn + 1 : 0;
}

int Enemy::PoisonCheck() {
  poisoned = poison > 0;
  return poisoned ? MonsterManager::Current().bonusDamageOnPoison + 1 : 0;
}

// Goes into the base of a hit, so the layer's figure multiplies it.
int Enemy::FreezeDmgCheck() const { return freezeTime > 0 ? MonsterManager::Current().bonusDamageOnStun : 0; }

int Enemy::FortifiedCheck() const { return fortified ? kFortifyReduction : 0; }

void Enemy::CheckBattleCries(BattleCryTrigger cryType) {
  // By index and by Ref: a cry may release enemies, and a released copy must not
  // disturb this walk.
  for (size_t i = 0; i < battleCries.size(); ++i)
    if (BattleCry* cry = battleCries[i].Get()) cry->CheckBattleCry(cryType);
}

void Enemy::ShowText(const std::string& text, const char* color, float scale, float hold) const {
  ObjectPool::ShowText(transform()->position(), text, color, scale, hold);
}

// Keeps two copies of the speed equal: the one the pathfinder holds and the one GetFuturePosition
// predicts with.
void Enemy::WriteSpeed(float speed) {
  currentSpeed = speed;
  if (Pathfinder* p = pathfinder.Get()) p->speed = speed;
}

void Enemy::RefreshHealthBar() {
  if (HealthBar* bar = healthBar.Get())
    bar->UpdateHealth(health, armor, shield, currentSlowPercentage, bleeding, burning, poisoned, bleed, burn, poison);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The damage operation
//
// One call may re-enter itself: pops set off stacks as damage-over-time hits, and
// damage left over after breaking a layer lands as a fresh hit on the next one. Each
// nested call sees the state the previous one left, and a nested death ends the rest.

void Enemy::TakeDamage(TowerType whoHitMe, int baseDmg, int healthDmg, int armorDmg, int shieldDmg,
                       float slowPercentage, float bleedPercentage, float burnPercentage, float poisonPercentage,
                       float critChance, float stunChance) {
  if (dead) {
    Log::Info("Dead enemy taking damage");
    return;
  }
  // An enemy that reached the base has left play; a shot landing in the same frame
  // must not also kill it and pay for it.
  if (arrived_) return;
  const MonsterManager& mm = MonsterManager::Current();
  DamageTracker* tracker = DamageTracker::instance.Get();
  const bool internalHit = baseDmg < 0;

  typesOfTowers.set(static_cast<size_t>(whoHitMe));

  // Freezing comes before the damage is worked out, so the hit that stuns already gains the bonus
  // of FreezeDmgCheck.
  if (stunChance > Random::Range(0.0f, 1.0f)) Freeze();

  if (!internalHit && BleedCheck() > 0) {
    critChance += mm.bleedingCritChance;
#ifdef TW_HAS_LOOKOUT
    if (Lookout* l = mark.Get()) critChance += l->critChance;
#endif
  }

  // Each tier fires with at most half of the draws that reach it. The draws are made
  // for internal hits too, so that the stream does not depend on who hit.
  int m = baseDmg;
  const char* tierMark = "";
  float textScale = 1.0f;
  // A critChance of 1.2 gives 0.2 for the fourfold tier, then half of the rest for threefold and
  // half of what remains for double: overall 20%, 40% and 20%, with 20% left for a plain hit.
  if (Random::Range(0.0f, 1.0f) < std::min(critChance - 1.0f, 0.5f)) {
    m = 4 * baseDmg, tierMark = "!!!", textScale = 2.5f;
  } else if (Random::Range(0.0f, 1.0f) < std::min(critChance - 0.5f, 0.5f)) {
    m = 3 * baseDmg, tierMark = "!!", textScale = 2.0f;
  } else if (Random::Range(0.0f, 1.0f) < std::min(critChance, 0.5f)) {
    m = 2 * baseDmg, tierMark = "!", textScale = 1.5f;
  }
  // Undoes any tier drawn for an internal hit, so that it shows no mark, plays no critical sound
  // and sets off no pops.
  if (internalHit) m = baseDmg, tierMark = "", textScale = 1.0f;
  const bool critical = textScale > 1.0f;
  if (critical)
    if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(Sound::CritBig, transform()->position());

  const glm::vec4 markFigures = MarkCheck();
  // A base of 10 on a fortified enemy with a mark of 3 becomes 10 - 5 + 3 = 8. An internal hit
  // starts from -999 and lands on 1, so its layer figure becomes the damage itself, before status
  // and mark additions.
  const int b = std::max(m + FreezeDmgCheck() - (fortified ? kFortifyReduction : 0) + TruncToInt(markFigures.x), 1);

  int dealt = 0;
  int overflow = 0;
  const char* color = "Red";
  // One call wears down one layer, the outermost that still has a point; any surplus goes on
  // through overflow.
  if (shield >= 1) {
    // A base of 8 with a shield figure of 2 on a poisoned enemy, without bonuses, deals 8 × (2 +
    // 1) = 24.
    dealt = TruncToInt(static_cast<float>(b) * (static_cast<float>(shieldDmg + PoisonCheck()) + markFigures.w));
    // The surplus is turned back into base through the layer's figure, which must not be 0 as a
    // divisor. With 10 shield left, 24 dealt gives (24 - 10) / 2 = 7. A pulse of 20 on 5 shield
    // gives 15 / 20, cut to 0, so nothing carries over.
    if (dealt > shield && shieldDmg > 0)
      overflow = TruncToInt(static_cast<float>(dealt - shield) / static_cast<float>(shieldDmg));
    shield -= dealt;
    if (tracker) tracker->AddDamage(whoHitMe, 0, 0, dealt);
    shield = std::max(shield, 0);
    color = "Blue";
    // The cry runs before the overflow hit at the end, so a fortify it gives this enemy already
    // weakens that hit.
    if (shield == 0) CheckBattleCries(BattleCryTrigger::ShieldBreak);
  } else if (armor >= 1) {
    dealt = TruncToInt(static_cast<float>(b) * (static_cast<float>(armorDmg + BurnCheck()) + markFigures.z));
    if (dealt > armor && armorDmg > 0)
      overflow = TruncToInt(static_cast<float>(dealt - armor) / static_cast<float>(armorDmg));
    armor -= dealt;
    if (tracker) tracker->AddDamage(whoHitMe, 0, dealt, 0);
    armor = std::max(armor, 0);
    color = "Yellow";
    if (armor == 0) CheckBattleCries(BattleCryTrigger::ArmorBreak);
  } else {
    dealt = TruncToInt(static_cast<float>(b) * (static_cast<float>(healthDmg + BleedCheck()) + markFigures.y));
    // Has to come before the subtraction: the tracker gets at most the health that was left, not
    // the overkill.
    if (tracker) tracker->AddDamage(whoHitMe, std::min(dealt, health), 0, 0);
    health -= dealt;
  }

  if (ShowDamageNumbers()) ShowText(IntText(dealt) + tierMark, color, textScale, 0.25f);

  // The killing blow applies no stacks, no slow and sets off no pops.
  if (health < 1) {
    Die();
    return;
  }

  const float d = static_cast<float>(dealt);
  // Stacks and slow grow with the damage dealt: 24 dealt at 0.5 adds 12 stacks, and 0.5 as slow
  // adds 24 × 0.5 / 100 = 0.12.
  bleed += TruncToInt(d * bleedPercentage);
  burn += TruncToInt(d * burnPercentage);
  poison += TruncToInt(d * poisonPercentage);
  if (slowPercentage > 0) AddSlow(d * slowPercentage / 100.0f);
  if (poisonPercentage > 0) AddSlow(mm.poisonSlowPercent * poisonPercentage * d / 100.0f);

  // A critical hit cashes in a share of each stack at once. The share is taken off before its hit
  // lands, and dead is checked again each time because the previous pop may have killed.
  if (!internalHit && critical) {
    if (!dead && mm.bleedPop > 0) {
      const int x = TruncToInt(mm.bleedPop * static_cast<float>(bleed));
      bleed -= x;
      // The popped amount counts in full against the layer its effect is tied to, here health, and
      // by half against the other two.
      TakeDamage(TowerType::DOT, kDotHitBase, x, x / 2, x / 2, 0, 0, 0, 0, 0, 0);
    }
    if (!dead && mm.burnPop > 0) {
      const int x = TruncToInt(mm.burnPop * static_cast<float>(burn));
      burn -= x;
      TakeDamage(TowerType::DOT, kDotHitBase, x / 2, x, x / 2, 0, 0, 0, 0, 0, 0);
    }
    if (!dead && mm.poisonPop > 0) {
      const int x = TruncToInt(mm.poisonPop * static_cast<float>(poison));
      poison -= x;
      TakeDamage(TowerType::DOT, kDotHitBase, x / 2, x / 2, x, 0, 0, 0, 0, 0, 0);
    }
  }

  RefreshHealthBar();

  // The carried-over base already contains the critical factor, so critical and stun chances are 0
  // this time. Slow and stack percentages apply again, to the new hit's own damage.
  if (overflow > 0 && !dead)
    TakeDamage(whoHitMe, overflow, healthDmg, armorDmg, shieldDmg, slowPercentage, bleedPercentage, burnPercentage,
               poisonPercentage, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Death and arrival

void Enemy::LeaveWave() {
  // Can run twice for one enemy, from Die or AtEnd and again from OnDestroy, so removing an absent
  // entry has to be harmless.
  if (SpawnManager* s = SpawnManager::instance.Get()) s->currentEnemies.Remove(Ref<Enemy>(this));
}

void Enemy::OnDestroy() { LeaveWave(); }

void Enemy::AtEnd() {
  if (dead || arrived_) return;
  // Marked before the base is hurt, so a second call returns at the check above. Arrival does not
  // go through Die: no gold, chest or death cry.
  arrived_ = true;
  if (GameManager* gm = GameManager::instance.Get())
    gm->TakeDamage(damageToTower + MonsterManager::Current().extraTowerDamage);
  LeaveWave();
  Destroy(gameObject());
}

void Enemy::Die() {
  if (dead) return;
  // Set first, because the steps below run other code: a hit or a second Die coming out of a death
  // cry stops at this flag.
  dead = true;
  const glm::vec3 position = transform()->position();
  const MonsterManager& mm = MonsterManager::Current();

  if (GameObject* death = deathObjectSpawn.Get()) Instantiate(death, position, kNoRotation);

  // An upper range of 0 turns the chest off. The game mode, 1 without a game manager, raises the
  // upper bound: a range of 1 to 3 in mode 1 passes the bounds 1 and 4.
  if (GameObject* chest = treasureObject.Get(); chest && spawnRange.y > 0) {
    GameManager* gm = GameManager::instance.Get();
    const int mode = gm ? gm->gameMode : 1;
    const int n = Random::Range(TruncToInt(spawnRange.x), mode + TruncToInt(spawnRange.y));
    if (GameObject* copy = Instantiate(chest, position, kNoRotation)) {
      IntFieldWriter drops("numberOfDrops", n);
      for (const auto& c : copy->components()) c->Reflect(drops);
      if (!drops.written) Log::Error("Treasure object " + copy->name + " has no numberOfDrops");
    }
  }

  CheckBattleCries(BattleCryTrigger::Death);

  // Damage over time is recorded like a tower but is not one, so it must not add to the gold.
  typesOfTowers.reset(static_cast<size_t>(TowerType::DOT));

  if (dropsGold) {
    // Level 3, a bonus of 1, two kinds of tower and 2 extra make 8 gold, booked below as 6 from
    // the monster and 2 as bonus.
    const int gold = level + bonusGoldDrop + static_cast<int>(typesOfTowers.count()) + mm.extraGoldDrop;
    if (ResourceManager* r = ResourceManager::instance.Get()) {
      r->AddMoney(gold);
      r->AddManaPercentMax(mm.manaDropOnDeath);
    }
    if (DamageTracker* t = DamageTracker::instance.Get()) {
      t->AddIncome(IncomeType::Monster, gold - mm.extraGoldDrop);
      t->AddIncome(IncomeType::Bonus, mm.extraGoldDrop);
    }
  }

  LeaveWave();
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->PlaySound(Sound::CoinLong, position);
  if (AchievementManager* a = AchievementManager::instance.Get()) a->EnemyKilled();
  Destroy(gameObject());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Status effects

void Enemy::AddSlow(float newPercentage) {
  // With no modifier the cap is 0.6, so 0.5 + 0.2 gives 0.6. The speed itself changes at the next
  // SpeedUpdate.
  const float cap = kStatusCap + MonsterManager::Current().slowCapModifier;
  // A cap pushed below zero by the modifiers means no slow at all, not a negative one.
  currentSlowPercentage = std::max(std::min(currentSlowPercentage + newPercentage, cap), 0.0f);
}

void Enemy::AddHaste(float amount) {
  const float cap = kStatusCap + MonsterManager::Current().hasteCapModifier;
  hastePercentage = std::max(std::min(hastePercentage + amount, cap), 0.0f);
  if (ShowConditionText()) ShowText("快！快！快！", "Grey", 1.0f, 0.5f);
}

void Enemy::Freeze() {
  // Set, not added: repeated freezes restart the second and never build up. SpeedUpdate takes the
  // blue away when the time runs out.
  freezeTime = kFreezeSeconds;
  if (Model* r = renderer.Get()) r->SetColor(Color{0, 0, 1, 1});
  if (ShowConditionText()) ShowText("冷冻", "Grey", 1.0f, 0.5f);
}

void Enemy::Fortify(float time) {
  // Time adds up to the cap of 12: 8 seconds left plus 6 gives 12.
  fortifiedTime = mathf::Clamp(fortifiedTime + time, 0.0f, kFortifyCap);
  if (HealthBar* bar = healthBar.Get()) bar->UpdateFortified(fortifiedTime);
  fortified = true;
  if (ShowConditionText()) ShowText("强化", "Grey", 1.0f, 0.5f);
}

namespace {

// The heal shared by the three layers: blocked by its status, booked as damage over
// time when blocked (even on a full layer).
struct HealResult {
  bool healed = false;
  int shown = 0;
};

// With a base of 100, a value of 95 and an amount of 10, the value becomes 100 and shown is 5, the
// points really gained. A full or blocked layer keeps its value.
HealResult Heal(int& value, int base, bool blocked, int amount) {
  HealResult r;
  if (value < base && !blocked) {
    r.healed = true;
    if (value + amount < base) {
      value += amount;
      r.shown = amount;
    } else {
      r.shown = base - value;
      value = base;
    }
  }
  return r;
}

}  // namespace

void Enemy::HealHealth(int amount) {
  const HealResult r = Heal(health, baseHealth, bleeding, amount);
  if (r.healed) {
    if (ShowDamageNumbers()) ShowText("+" + IntText(r.shown), "Green", 1.0f, 0.5f);
    RefreshHealthBar();
  } else if (bleeding) {
    if (DamageTracker* t = DamageTracker::instance.Get()) t->AddDamage(TowerType::DOT, amount, 0, 0);
  }
}

void Enemy::HealArmor(int amount) {
  const HealResult r = Heal(armor, baseArmor, burning, amount);
  if (r.healed) {
    if (ShowDamageNumbers()) ShowText("+" + IntText(r.shown), "Yellow", 1.0f, 0.5f);
    RefreshHealthBar();
  } else if (burning) {
    if (DamageTracker* t = DamageTracker::instance.Get()) t->AddDamage(TowerType::DOT, 0, amount, 0);
  }
}

void Enemy::HealShield(int amount) {
  const HealResult r = Heal(shield, baseShield, poisoned, amount);
  if (r.healed) {
    if (ShowDamageNumbers()) ShowText("+" + IntText(r.shown), "Blue", 1.0f, 0.5f);
    RefreshHealthBar();
  } else if (poisoned) {
    if (DamageTracker* t = DamageTracker::instance.Get()) t->AddDamage(TowerType::DOT, 0, 0, amount);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The per-frame update
//
// Every frame, in order: fortify countdown, speed (only while slowed, hastened or
// frozen), damage-over-time pulses, regeneration. All in scaled frame time.

void Enemy::Update() {
  if (dead || arrived_) return;
  const float dt = Time::deltaTime;
  if (fortifiedTime > 0) FortifyUpdate(dt);
  // The frame in which the last effect reaches 0 still enters here and writes the plain speed, so
  // no slow or haste stays behind when the calls stop.
  if (currentSlowPercentage > 0 || hastePercentage > 0 || freezeTime > 0) SpeedUpdate(dt);
  DotUpdate(dt);
  // A pulse may have killed the enemy just now, and a dead one must not regenerate.
  if (!dead) RegenUpdate(dt);
}

void Enemy::FortifyUpdate(float dt) {
  fortifiedTime = std::max(fortifiedTime - dt, 0.0f);
  if (fortifiedTime <= 0) fortified = false;
  if (HealthBar* bar = healthBar.Get()) bar->UpdateFortified(fortifiedTime);
}

void Enemy::SpeedUpdate(float dt) {
  const float f0 = freezeTime;
  freezeTime = std::max(0.0f, freezeTime - dt);
  // A slow of 0.6 takes 0.6 / 0.05 = 12 seconds to fade, and both effects go on fading while the
  // enemy is frozen.
  currentSlowPercentage = std::max(0.0f, currentSlowPercentage - kStatusFadePerSecond * dt);
  hastePercentage = std::max(0.0f, hastePercentage - kStatusFadePerSecond * dt);
  float speed = 0;
  // A frozen enemy keeps the 0. Otherwise a speed of 2 with 0.3 haste and 0.5 slow gives 2 × (0.3
  // + 0.5) = 1.6.
  if (freezeTime <= 0)
    speed = (baseSpeed + MonsterManager::Current().speedBonus) * (hastePercentage + (1.0f - currentSlowPercentage));
  WriteSpeed(speed);
  if (f0 > 0 && freezeTime <= 0)
    if (Model* r = renderer.Get()) r->SetColor(Color::White());
  if (HealthBar* bar = healthBar.Get()) {
    bar->UpdateSlow(currentSlowPercentage);
    bar->UpdateHaste(hastePercentage);
  }
}

namespace {

// Whether `text` is IntText(v).
bool ShowsCount(const std::string& text, int v) {
  // Sixteen characters hold any 32-bit int with its sign. to_chars writes no terminator, so the
  // length comes from its end pointer.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf)) == text;
}

}  // namespace

void Enemy::DotUpdate(float dt) {
  if (dead) return;
  BleedCheck();
  BurnCheck();
  PoisonCheck();
  GameManager* gm = GameManager::instance.Get();
  // Stacks used up by one pulse: x for bleed, y for burn, z for poison.
  const glm::vec3 tick = gm ? gm->dotTick : glm::vec3(24, 24, 24);

  // Each effect waits a second between its own pulses, while dotTick is shared: a pulse sets it to
  // 0.1, which holds back the other two. When several are due, poison goes first, then burn, then
  // bleed.
  if (poisoned && timeSincePoison <= 0 && dotTick <= 0) {
    const int old = poison;
    poison = std::max(old - TruncToInt(tick.z), 0);
    // What this pulse really used: 30 stacks at a tick of 24 give 24 now and 6 next time. The half
    // for health and armor is at least 1, so a single last stack still counts.
    const int c = old - poison;
    const int h = std::max(c / 2, 1);
    TakeDamage(TowerType::DOT, kDotHitBase, h, h, c, 0, 0, 0, 0, 0, 0);
    timeSincePoison = 1;
    dotTick = kDotSpacing;
  }
  if (!dead && burning && timeSinceBurn <= 0 && dotTick <= 0) {
    const int old = burn;
    // Slow can strengthen a burn pulse, never weaken it: a bonus of 1 at 0.5 slow gives 1.5, so a
    // tick of 24 uses up to 36 stacks.
    const float k =
        std::max(MonsterManager::Current().burnSpeedDamagePercentBonus * currentSlowPercentage + 1.0f, 1.0f);
    burn = std::max(old - TruncToInt(tick.y * k), 0);
    const int c = old - burn;
    TakeDamage(TowerType::DOT, kDotHitBase, c / 2, c, c / 2, 0, 0, 0, 0, 0, 0);
    timeSinceBurn = 1;
    dotTick = kDotSpacing;
  }
  if (!dead && bleeding && timeSinceBleed <= 0 && dotTick <= 0) {
    const int old = bleed;
    bleed = std::max(old - TruncToInt(tick.x), 0);
    const int c = old - bleed;
    TakeDamage(TowerType::DOT, kDotHitBase, c, c / 2, c / 2, 0, 0, 0, 0, 0, 0);
    timeSinceBleed = 1;
    dotTick = kDotSpacing;
  }
  if (dead) return;

  // The timers count down and go below 0 while their effect is idle, so stacks that arrive later
  // can pulse as soon as the shared spacing allows.
  timeSinceBleed -= dt;
  timeSinceBurn -= dt;
  timeSincePoison -= dt;
  dotTick -= dt;

  // Every enemy passes here every frame, mostly with nothing new to show: the bar is
  // told only what changed (its counts are texts, compared without making one).
  if (HealthBar* bar = healthBar.Get()) {
    const bool bleedOn = BleedCheck() > 0, burnOn = BurnCheck() > 0, poisonOn = PoisonCheck() > 0;
    if (bar->bleedShown != bleedOn || !ShowsCount(bar->bleedCount, bleed)) bar->UpdateBleed(bleedOn, bleed);
    if (bar->burnShown != burnOn || !ShowsCount(bar->burnCount, burn)) bar->UpdateBurn(burnOn, burn);
    if (bar->poisonShown != poisonOn || !ShowsCount(bar->poisonCount, poison)) bar->UpdatePoison(poisonOn, poison);
  }
}

void Enemy::RegenUpdate(float dt) {
  if (timeSinceRegen >= 1) {
    // A layer at 0 is skipped, so broken armor or a broken shield does not grow back by
    // regeneration.
    if (healthRegen > 0 && health > 0) HealHealth(healthRegen);
    if (armorRegen > 0 && armor > 0) HealArmor(armorRegen);
    if (shieldRegen > 0 && shield > 0) HealShield(shieldRegen);
    timeSinceRegen = 0;
  } else {
    timeSinceRegen += dt;
  }
}

}  // namespace tw
