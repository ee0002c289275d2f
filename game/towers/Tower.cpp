// The tower core: figures, scan and scores, the standard shot, experience and levels.
//
// [SECTION] Figures
// [SECTION] Scan and target choice
// [SECTION] Per-frame step and the standard shot
// [SECTION] Experience, levels and purchases
// [SECTION] Placement, panel and demolition
#include "game/towers/Tower.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/economy/BuildingManager.h"
#include "game/economy/House.h"
#include "game/economy/ResourceManager.h"
#include "game/enemies/Enemy.h"
#include "game/map/Pathfinder.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/ObjectPool.h"
#include "game/presentation/TowerUI.h"
#include "game/towers/Lookout.h"
#include "game/towers/Projectile.h"
#include "game/towers/ProjectileFX.h"
#include "game/towers/TowerManager.h"

namespace tw {

namespace {

// FixedUpdate scans the range at intervals and stores the best-scored enemy in currentTarget;
// Update reads it through Target(), which gives null once that enemy is dead or destroyed, and
// then aims, earns experience and fires. SetStats rebuilds the figures from base values, upgrades,
// height and the manager's bonuses, so it has to run again after a change to any of these. Earned
// and bought levels both raise the upgrade counters, call SetStats and finish with LevelUp.
const glm::quat kNoRotation{1, 0, 0, 0};

}  // namespace

// An enemy can be dead while its object still exists, so both states are checked. An object
// without an Enemy component counts as in play until it is destroyed.
bool InPlay(const GameObject* g) {
  if (!g || g->destroyed()) return false;
  if (const Enemy* e = g->GetComponent<Enemy>()) return !e->dead;
  return true;
}

Enemy* EnemyOf(Collider* c) {
  if (!c || !c->gameObject()) return nullptr;
  Enemy* e = c->gameObject()->GetComponent<Enemy>();
  return e && InPlay(e->gameObject()) ? e : nullptr;
}

void Tower::Reflect(FieldVisitor& v) {
  Field(v, "towerType", towerType);
  Field(v, "squareUI", squareUI);
  Field(v, "towerUI", towerUI);
  Field(v, "priorities", priorities);
  Field(v, "turret", turret);
  Field(v, "towerVerticalyAims", towerVerticalyAims);
  Field(v, "muzzle", muzzle);
  Field(v, "projectile", projectile);
  Field(v, "projectileSpeed", projectileSpeed);
  Field(v, "extraProjectileFX", extraProjectileFX);
  Field(v, "baseDamage", baseDamage, kFieldRequired);
  Field(v, "baseHealthDamage", baseHealthDamage, kFieldRequired);
  Field(v, "baseArmorDamage", baseArmorDamage, kFieldRequired);
  Field(v, "baseShieldDamage", baseShieldDamage, kFieldRequired);
  Field(v, "rpm", rpm, kFieldRequired);
  Field(v, "baseRange", baseRange, kFieldRequired);
  Field(v, "baseSlowPercentage", baseSlowPercentage);
  Field(v, "baseBleedPercentage", baseBleedPercentage);
  Field(v, "baseBurnPercentage", baseBurnPercentage);
  Field(v, "basePoisonPercentage", basePoisonPercentage);
  Field(v, "enemyLayerMask", enemyLayerMask);
  Field(v, "buildingLayerMask", buildingLayerMask);
  Field(v, "consumesMana", consumesMana);
  Field(v, "manaConsumptionRate", manaConsumptionRate);
  Field(v, "upgradeCostMultiplier", upgradeCostMultiplier);
  Field(v, "baseBlastRadius", baseBlastRadius);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Figures

void Tower::SetStats() {
  const TowerManager* tm = TowerManager::instance.Get();
  const TowerType t = towerType;
  // Height feeds both damage and range: at y = 1 the bonus is 2, worth 2 damage and 1 unit of
  // range; at y = 0 it is -1 and takes some of each away.
  heightBonus = RoundToInt(3.0f * transform()->position().y - 1.0f);
  const int bonusDamage = tm ? tm->GetBonusBaseDamage(t) : 0;
  damage = std::max(heightBonus + damageUpgrade + baseDamage + bonusDamage, 0);
  healthDamage = healthDamageUpgrade + baseHealthDamage + (tm ? tm->GetBonusHealthDamage(t) : 0);
  armorDamage = armorDamageUpgrade + baseArmorDamage + (tm ? tm->GetBonusArmorDamage(t) : 0);
  shieldDamage = shieldDamageUpgrade + baseShieldDamage + (tm ? tm->GetBonusShieldDamage(t) : 0);
  // Despite the name this is the number of seconds between shots: an rpm of 120 gives 0.5.
  rps = 60.0f / rpm;
  range = (tm ? tm->GetBonusRange(t) : 0.0f) + (baseRange + static_cast<float>(heightBonus) * 0.5f);
  slowPercent = baseSlowPercentage + (tm ? tm->GetBonusSlow(t) : 0.0f);
  bleedPercent = baseBleedPercentage + (tm ? tm->GetBonusBleed(t) : 0.0f);
  burnPercent = baseBurnPercentage + (tm ? tm->GetBonusBurn(t) : 0.0f);
  poisonPercent = basePoisonPercentage + (tm ? tm->GetBonusPoison(t) : 0.0f);
  blastRadius = baseBlastRadius + (tm ? tm->GetBonusBlast(t) : 0.0f);
  const float manaBonus = tm ? tm->GetManaConsumptionBonus(t) : 0.0f;
  finalManaConsumption = manaConsumptionRate + manaBonus;
  // A mana bonus can turn consumption on, but nothing here turns it off again if the bonus goes
  // away.
  if (manaBonus > 0) consumesMana = true;
  const float levelCrit = tm ? tm->GetCritChanceLevelMultiplier(t) : 0.0f;
  // The level share is in hundredths: a multiplier of 2 at level 5 adds 0.1 to the chance.
  critChance = (tm ? tm->GetCritChance(t) : 0.0f) + levelCrit * static_cast<float>(level) / 100.0f;
  stunChance = tm ? tm->GetStunChance(t) : 0.0f;
}

bool Tower::CheckPriority(Priority p) const {
  for (Priority q : priorities)
    if (q == p) return true;
  return false;
}

// The slot's place sets the weight: the first slot gives 3, the second 2, later ones 1. A rule
// held by several slots takes the weight of the first.
int Tower::PriorityScale(Priority p) const {
  for (size_t i = 0; i < priorities.size(); ++i)
    if (priorities[i] == p) return mathf::Clamp(3 - static_cast<int>(i), 1, 3);
  return 1;
}

void Tower::TogglePriority(int index, int direction) {
  if (index < 0 || index >= static_cast<int>(priorities.size())) return;
  const int old = static_cast<int>(priorities[static_cast<size_t>(index)]);
  // The second modulo handles stepping below zero: from 0 with direction -1 the remainder is -1,
  // adding 11 gives 10, the last rule.
  priorities[static_cast<size_t>(index)] =
      static_cast<Priority>(((old + direction) % kPriorityCount + kPriorityCount) % kPriorityCount);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Scan and target choice

void Tower::FixedUpdate() {
  if (lastTargetUpdate > 0) {
    // The random wait spreads the scans of many towers over different steps. Between scans the
    // target is kept even if it walks out of range.
    lastTargetUpdate -= Time::fixedDeltaTime;
    return;
  }
  Scan();
  lastTargetUpdate = Random::Range(kMinRescan, kMaxRescan);
}

void Tower::Scan() {
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), range, scanBuffer_, enemyLayerMask.value,
                                               QueryTriggerInteraction::Collide);
  GameObject* chosen = n > 0 ? SelectEnemy(scanBuffer_) : nullptr;
  // Assigned even when nothing was found, which clears the old target.
  currentTarget = chosen;
}

GameObject* Tower::SelectEnemy(const std::vector<Collider*>& found) { return PickByScore(found, false); }

// Each rule contributes one factor to an enemy's score, and the highest product wins. Under
// lookout rules every exponent is 1, the mark rule is left out and enemies marked by another
// lookout are passed over.
GameObject* Tower::PickByScore(const std::vector<Collider*>& found, bool lookoutRules) const {
  // The slots' rules with their exponents, worked out once per scan, in value order.
  struct Rule {
    Priority p;
    float k;
  };
  Rule rules[kPriorityCount];
  int ruleCount = 0;
  // Going through the rules rather than the slots counts a repeated rule once: three slots with
  // the first rule give a single entry with exponent 3.
  for (int i = 0; i < kPriorityCount; ++i) {
    const auto p = static_cast<Priority>(i);
    if (!CheckPriority(p) || (lookoutRules && p == Priority::标记)) continue;
    rules[ruleCount++] = {p, lookoutRules ? 1.0f : static_cast<float>(PriorityScale(p))};
  }
  // Dividing by a constant scales all candidates alike, so it keeps the products smaller without
  // changing their order.
  const float perMille = lookoutRules ? 1.0f : 1000.0f;

  float best = -1.0f;
  GameObject* winner = nullptr;
  for (Collider* c : found) {
    Enemy* e = EnemyOf(c);
    if (!e) continue;
    if (lookoutRules) {
      const Lookout* mark = e->mark.Get();
      if (mark && mark != static_cast<const Tower*>(this)) continue;
    }
    const Pathfinder* path = e->pathfinder.Get();
    // An enemy without a pathfinder gets a huge distance, so the distance rule ranks it behind
    // those that have a path.
    const float distance = path ? path->distanceFromEnd : 2147483648.0f;
    const float speed = path ? path->speed : e->currentSpeed;
    float s = 1.0f;
    for (int r = 0; r < ruleCount; ++r) {
      const float k = rules[r].k;
      switch (rules[r].p) {
        case Priority::默认:
          // Dividing favours the enemy closest to the end: with exponent 3, distance 10 gives
          // 1/1000 and distance 20 gives 1/8000. The floor of 0.001 prevents a division by zero.
          s /= std::pow(std::max(0.001f, distance), k);
          break;
        case Priority::空血:
          s /= std::pow(std::max(0.001f, e->CurrentHealth()), k);
          break;
        case Priority::多血:
          s *= std::pow(static_cast<float>(std::max(1, e->health)) / perMille, k);
          break;
        case Priority::重甲:
          // The floor of 1 keeps an enemy without armor from scoring zero, which would wipe out
          // what the other rules contributed.
          s *= std::pow(static_cast<float>(std::max(1, e->armor)) / perMille, k);
          break;
        case Priority::重盾:
          s *= std::pow(static_cast<float>(std::max(1, e->shield)) / perMille, k);
          break;
        case Priority::少血:
          s /= std::pow(static_cast<float>(std::max(1, e->health)), k);
          break;
        case Priority::轻甲:
          s /= std::pow(static_cast<float>(std::max(1, e->armor)), k);
          break;
        case Priority::轻盾:
          s /= std::pow(static_cast<float>(std::max(1, e->shield)), k);
          break;
        case Priority::移动最快:
          s *= std::pow(std::max(0.001f, speed), k);
          break;
        case Priority::移动最慢:
          s /= std::pow(std::max(0.001f, speed), k);
          break;
        case Priority::标记: {
          // Unmarked enemies stay neutral at 1. A mark with crit chance 0.5, damage 10 and layer
          // damages adding up to 4 gives 1.5 * 40 = 60 before the exponent.
          float m = 1.0f;
          if (const Lookout* mark = e->mark.Get())
            m = (mark->critChance + 1.0f) *
                static_cast<float>(mark->damage * (mark->healthDamage + mark->armorDamage + mark->shieldDamage));
          s *= std::pow(m, k);
          break;
        }
      }
    }
    // The strict comparison keeps the earlier of two equal enemies, and starting from -1 lets even
    // a score of 0 win.
    if (s > best) {
      best = s;
      winner = e->gameObject();
    }
  }
  return winner;
}

GameObject* Tower::Target() const {
  GameObject* g = currentTarget.Get();
  return InPlay(g) ? g : nullptr;
}

Enemy* Tower::TargetEnemy() const {
  GameObject* g = Target();
  return g ? g->GetComponent<Enemy>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Per-frame step and the standard shot

void Tower::AimAndLearn() {
  if (!Target()) return;
  // Only aiming needs a turret; a tower without one still earns experience from its target.
  if (turret) AimTurret();
  GainXP();
}

void Tower::Update() {
  AimAndLearn();
  // The time also runs without a target, so a tower that has been idle long enough fires in the
  // first frame it has one.
  timeSinceLastShot += Time::deltaTime;
  // The interval restarts even when Fire declined for want of mana.
  if (Target() && timeSinceLastShot > rps) {
    Fire();
    timeSinceLastShot = 0;
  }
}

void Tower::AimTurret() {
  Transform* t = turret.Get();
  GameObject* target = Target();
  if (!t || !target) return;
  glm::vec3 dir = target->transform()->position() - t->position();
  if (!towerVerticalyAims) dir.y = 0;
  // With the height difference removed, a target straight above or below leaves no direction to
  // look in; the turret then keeps its rotation.
  if (glm::dot(dir, dir) > 1e-12f) t->SetRotation(LookRotation(dir, {0, 1, 0}));
}

// The cost grows with damage and is cut to a whole number: a rate of 0.25 at 30 damage costs 7.
// Mana is taken only if the full cost is there; without a resource manager only shots that cost
// nothing go through.
bool Tower::PayMana(float rate) const {
  const int cost = TruncToInt(rate * static_cast<float>(damage));
  ResourceManager* r = ResourceManager::instance.Get();
  if (!r) return cost <= 0;
  if (!r->CheckMana(cost)) return false;
  r->SpendMana(cost);
  return true;
}

void Tower::Fire() {
  if (consumesMana && !PayMana(finalManaConsumption)) return;
  const Transform* m = muzzle ? muzzle.Get() : transform();
  AttachShotFX(LaunchShot(m->position(), m->rotation(), Target(), projectileSpeed));
}

// The shot receives its figures by value, so a level gained while it is in flight does not change
// it. The result is null when there is no template or the new object has no Projectile, and
// AttachShotFX accepts that.
Projectile* Tower::LaunchShot(const glm::vec3& position, const glm::quat& rotation, GameObject* target, float speed) {
  if (!projectile) return nullptr;
  GameObject* g = Instantiate(projectile.Get(), position, rotation);
  Projectile* shot = g ? g->GetComponent<Projectile>() : nullptr;
  if (shot)
    shot->SetStats(towerType, target, speed, damage, healthDamage, armorDamage, shieldDamage, slowPercent, bleedPercent,
                   burnPercent, poisonPercent, critChance, stunChance);
  return shot;
}

void Tower::AttachShotFX(Projectile* shot) {
  if (!shot || !extraProjectileFX) return;
  Transform* st = shot->transform();
  GameObject* fx = Instantiate(extraProjectileFX.Get(), st->position(), st->rotation());
  if (!fx) return;
  fx->transform()->SetParent(st, true);
  ProjectileFX* effect = fx->GetComponent<ProjectileFX>();
  if (effect) effect->SetFX(bleedPercent, burnPercent, poisonPercent, slowPercent, false);
  // A shot that already has a trail to let go keeps it; otherwise this effect becomes the part
  // that EndShot frees and fades.
  if (!shot->detachOnDestruction) {
    shot->detachOnDestruction = fx;
    shot->extraFX = effect;
  }
}

// Base damage is a parameter so that a caller can vary it per strike, while the layer damages,
// effects and chances come from the tower.
void Tower::Strike(Collider* c, int baseDmg) const {
  if (!c || !c->gameObject()) return;
  if (IDamageable* d = c->gameObject()->GetComponent<IDamageable>())
    d->TakeDamage(towerType, baseDmg, healthDamage, armorDamage, shieldDamage, slowPercent, bleedPercent, burnPercent,
                  poisonPercent, critChance, stunChance);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Experience, levels and purchases

void Tower::GainXP() {
  Enemy* e = TargetEnemy();
  if (!e) return;
  const float dt = Time::deltaTime;
  // Experience goes to the outermost layer the target still has: shield first, then armor, then
  // health.
  float& pool = e->shield >= 1 ? shieldXP : (e->armor >= 1 ? armorXP : healthXP);
  // A range bonus can take the range to 0 or below; the range share is then left out
  // rather than turned into an endless pool.
  pool += (range > 0 ? dt / (2.0f * range) : 0.0f) + dt * 0.5f;

  float threshold = 10.0f * static_cast<float>(level);
  // Any surplus stays in its pool. The threshold is shared and rises with each level, so later
  // checks meet the new one: at level 1 with 10 in health and 15 in armor, health brings level 2
  // and armor must now reach 20.
  auto check = [&](float& xp, int& layerUpgrade) {
    if (xp < threshold) return;
    xp -= threshold;
    ++level;
    ++damageUpgrade;
    ++layerUpgrade;
    SetStats();
    LevelUp();
    threshold = 10.0f * static_cast<float>(level);
  };
  check(healthXP, healthDamageUpgrade);
  check(armorXP, armorDamageUpgrade);
  check(shieldXP, shieldDamageUpgrade);
}

void Tower::LevelUp() {
  const glm::vec3 p = transform()->position();
  if (BuildingManager* b = BuildingManager::instance.Get())
    if (b->levelUpFX) Instantiate(b->levelUpFX.Get(), p, kNoRotation);
  ObjectPool::ShowText(p, "升级!", "Grey", 1.0f, 1.0f);
  if (AchievementManager* a = AchievementManager::instance.Get()) a->TowerLevel(level);
}

void Tower::BuyLevel(float& pool, int& layerUpgrade) {
  // Held at 1 or more because the price is divided by it again below.
  const int multiplier = std::max(upgradeCostMultiplier, 1);
  const int missing = 10 * level - TruncToInt(pool);
  // A pool already past its threshold buys the level for nothing, never for a payout.
  const int cost = multiplier * std::max(missing, 0);
  ResourceManager* r = ResourceManager::instance.Get();
  // Nothing has been changed up to this point, so a refused purchase leaves level and pool as they
  // were.
  if (!r || !r->CheckMoney(cost)) return;
  r->Spend(cost);
  if (DamageTracker* d = DamageTracker::instance.Get()) d->AddCost(towerType, cost);
  const int l = level;
  level = l + 1;
  ++damageUpgrade;
  ++layerUpgrade;
  // Takes out only the points the pool itself supplied. At level 3 with 12.7 in the pool and
  // multiplier 2, 18 points are missing and cost 36; the pool gives 30 - 18 = 12 and keeps 0.7. A
  // pool of 35 pays nothing, gives 30 and keeps 5.
  pool -= static_cast<float>(10 * l - cost / multiplier);
  SetStats();
  LevelUp();
}

void Tower::BuyHealthLevel() { BuyLevel(healthXP, healthDamageUpgrade); }
void Tower::BuyArmorLevel() { BuyLevel(armorXP, armorDamageUpgrade); }
void Tower::BuyShieldLevel() { BuyLevel(shieldXP, shieldDamageUpgrade); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Placement, panel and demolition

void Tower::Start() {
  // Set before SetStats, which uses the level for the crit chance.
  level = 1;
  SetStats();
  if (TowerManager* tm = TowerManager::instance.Get()) tm->AddNewTower(this, towerType);
  ProbeHouses();
  // Replaces whatever priorities the tower was loaded with, so each tower starts with the default
  // rule in all its slots.
  priorities.assign(kPrioritySlots, Priority::默认);
}

void Tower::ProbeHouses() {
  const glm::vec3 p = transform()->position();
  const glm::vec3 down = -transform()->up();
  const glm::vec2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const glm::vec2& o : offsets) {
    RaycastHit hit;
    // Each ray starts one unit to the side and one unit up and runs one unit down, so it ends
    // level with the tower's base on the neighbouring cell.
    const glm::vec3 origin = p + glm::vec3(o.x, 1.0f, o.y);
    if (!Physics::Raycast(origin, down, hit, 1.0f, buildingLayerMask.value, QueryTriggerInteraction::Ignore)) continue;
    if (!hit.collider || !hit.collider->gameObject()) continue;
    House* house = hit.collider->gameObject()->GetComponent<House>();
    // Only a house standing at the tower's own height gains it as a defender; a neighbour on a
    // higher or lower level is left out.
    if (house && std::fabs(house->transform()->position().y - p.y) <= 0.001f) house->AddDefender(this);
  }
}

void Tower::SpawnUI() {
  if (!towerUI) return;
  GameObject* panel = Instantiate(towerUI.Get(), transform()->position(), kNoRotation);
  if (!panel) return;
  if (TowerUI* ui = panel->GetComponent<TowerUI>()) ui->SetStats(this);
}

void Tower::Demolish() {
  // The object lasts until the end of the frame, so a second call could still arrive; this keeps
  // the tower from being removed from the manager twice.
  if (gameObject()->destroyed()) return;
  if (TowerManager* tm = TowerManager::instance.Get()) tm->RemoveTower(this, towerType);
  Destroy(gameObject());
}

}  // namespace tw
