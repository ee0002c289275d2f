// The run controller: start tile, base health, second life, defeat and victory.
#include "game/run/GameManager.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Numbers.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AndroidAdLib.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/TerrainTile.h"
#include "game/map/TileManager.h"
#include "game/map/Waypoint.h"
#include "game/presentation/AchievementManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/run/LevelLoader.h"
#include "game/towers/TowerManager.h"

namespace tw {

namespace {

// Runs one game from setup to score. Awake picks the start tile and entrances for the stored mode
// and hands them to the tile and spawn managers; Start sets the base health and applies the damage
// unlocks. When health reaches zero, TakeDamage stops time and offers a second life, or ends the
// run if that was already accepted. GameOver and Victory store records and experience in Prefs.
// Health is held at ten times the number shown to the player.
void SetActive(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

void Show(const Ref<Label>& label, const std::string& text) {
  if (label) label->text = text;
}

// Bars are 0.25 high in their frame's units; the frame's scale makes them long and thick.
void SetBar(const Ref<Image>& bar, float width) {
  if (bar) bar->SetSize({width, 0.25f});
}

// The profile prefixes of the per-kind damage unlocks, in the order they are applied.
struct KindUnlock {
  const char* prefix;
  TowerType type;
};
// Each prefix is the start of three profile keys: "Balista" gives BalistaPHealth, BalistaPArmor
// and BalistaPShield. Changing a spelling here would read other keys and lose the stored unlocks.
constexpr std::array<KindUnlock, 12> kKindUnlocks = {{{"Balista", TowerType::Crossbow},
                                                      {"Mortar", TowerType::Morter},
                                                      {"Tesla", TowerType::TeslaCoil},
                                                      {"Frost", TowerType::Frost},
                                                      {"Flame", TowerType::FlameThrower},
                                                      {"Poison", TowerType::PoisonSprayer},
                                                      {"Shredder", TowerType::Shredder},
                                                      {"Encampment", TowerType::Encampment},
                                                      {"Lookout", TowerType::Lookout},
                                                      {"Radar", TowerType::Radar},
                                                      {"Obelisk", TowerType::Obelisk},
                                                      {"ParticleCannon", TowerType::ParticleCannon}}};

}  // namespace

void GameManager::Reflect(FieldVisitor& v) {
  Field(v, "tileManager", tileManager, kFieldRequired);
  Field(v, "spawnManager", spawnManager, kFieldRequired);
  Field(v, "singleStartTile", singleStartTile, kFieldRequired);
  Field(v, "doubleStartTile", doubleStartTile, kFieldRequired);
  Field(v, "tripleStartTile", tripleStartTile, kFieldRequired);
  Field(v, "singleStartWaypoints", singleStartWaypoints, kFieldRequired);
  Field(v, "doubleStartWaypoints", doubleStartWaypoints, kFieldRequired);
  Field(v, "tripleStartWaypoints", tripleStartWaypoints, kFieldRequired);
  Field(v, "gameOverMenu", gameOverMenu);
  Field(v, "victoryScreen", victoryScreen);
  Field(v, "PauseButton", PauseButton);
  Field(v, "GetGuanggao", GetGuanggao);
  Field(v, "GuangGaoTiShi", GuangGaoTiShi);
  Field(v, "ResourceManager", resourceManagerObject);
  Field(v, "AreYouSureSeeGeTime", AreYouSureSeeGeTime);
  Field(v, "GameTimeSpeed", GameTimeSpeed);
  Field(v, "healthText", healthText);
  Field(v, "maskBar", maskBar);
  Field(v, "healthBar", healthBar);
  Field(v, "healthLossBar", healthLossBar);
  Field(v, "levelsCompletedText", levelsCompletedText);
  Field(v, "xpGainText", xpGainText);
  Field(v, "newRecordText", newRecordText);
  Field(v, "vicLevelsText", vicLevelsText);
  Field(v, "vicLevelXpText", vicLevelXpText);
  Field(v, "vicXpBonusText", vicXpBonusText);
  Field(v, "vicNewRecordText", vicNewRecordText);
  Field(v, "dotTick", dotTick);
  Field(v, "hauntedHouseEfficiency", hauntedHouseEfficiency);
  Field(v, "universityBonus", universityBonus);
}

bool GameManager::Invoke(std::string_view method, const std::string& argument) {
  if (method == "GameOverQuit") GameOverQuit();
  else if (method == "LoadScene") LoadScene(argument);
  else if (method == "SetGuanggao") SetGuanggao();
  else if (method == "SetGuanggao2") SetGuanggao2();
  else if (method == "SetGuangShiBai") SetGuangShiBai();
  else return false;
  return true;
}

std::string GameManager::ModeName(int mode) {
  switch (mode) {
    case 1: return "单防";
    case 2: return "双防";
    case 3: return "三防";
    default: return "";
  }
}

// Sum of 1 to n, so 4 gives 10. Both 0 and -1 give 0, which covers a level of 0 when there is no
// spawn manager.
int GameManager::NaturalSum(int n) { return n * (n + 1) / 2; }

void GameManager::Awake() {
  instance = this;
  gameMode = Prefs::GetInt("GameMode", 1);
  // Only a damaged profile holds another mode; without a clamp no start tile would be
  // chosen and the run could never begin.
  if (gameMode < 1 || gameMode > 3) {
    const int clamped = std::clamp(gameMode, 1, 3);
    Log::Info("Stored GameMode " + std::to_string(gameMode) + " is out of range; using " + std::to_string(clamped));
    gameMode = clamped;
  }
  // Both arrays are in mode order, so gameMode - 1 is the index; the clamp above keeps it within 0
  // to 2.
  Ref<TerrainTile> tiles[3] = {singleStartTile, doubleStartTile, tripleStartTile};
  const std::vector<Ref<Waypoint>>* entrances[3] = {&singleStartWaypoints, &doubleStartWaypoints,
                                                    &tripleStartWaypoints};
  TerrainTile* chosen = tiles[gameMode - 1].Get();
  if (chosen) {
    // A whole number of quarter turns, so the tile stays aligned to right angles: k = -1 turns it
    // by -90 degrees about y.
    const int k = Random::Range(-1, 3);
    Transform* t = chosen->transform();
    const glm::vec3 e = t->localEulerAngles();
    t->SetLocalEulerAngles({e.x, e.y + 90.0f * static_cast<float>(k), e.z});
    // Called once the tile has its final rotation.
    chosen->SetCardinalDirections();
  } else {
    Log::Error("GameManager has no start tile for mode " + std::to_string(gameMode));
  }
  if (tileManager) tileManager->startTile = chosen;
  if (spawnManager) spawnManager->initialSpawns = *entrances[gameMode - 1];
  // Start tiles of the other modes are switched off, not destroyed.
  for (int i = 0; i < 3; ++i)
    if (i != gameMode - 1 && tiles[i]) tiles[i]->gameObject()->SetActive(false);
}

void GameManager::OnDestroy() {
  // The test keeps a manager that has since taken over the instance from being cleared by the old
  // one's destruction.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  int unlocks = 0;
  // Each of the ten keys adds 10 health per stored point: three keys holding 1 give 130, shown as
  // 13.
  for (int i = 1; i <= 10; ++i) unlocks += Prefs::GetInt("TowerHealth" + std::to_string(i), 0);
  health = maxHealth = 100 + 10 * unlocks;
  // Starting level with health leaves no loss for Update to drain.
  healthLoss = static_cast<float>(health);
  SetHealthBar();
  TowerManager* towers = TowerManager::instance.Get();
  for (const KindUnlock& u : kKindUnlocks) {
    const std::string prefix = u.prefix;
    const int h = Prefs::GetInt(prefix + "PHealth", 0);
    const int a = Prefs::GetInt(prefix + "PArmor", 0);
    const int s = Prefs::GetInt(prefix + "PShield", 0);
    if (!towers) continue;
    if (h > 0) towers->AddBonusHealthDamage(u.type, h);
    if (a > 0) towers->AddBonusArmorDamage(u.type, a);
    if (s > 0) towers->AddBonusShieldDamage(u.type, s);
  }
}

void GameManager::Update() {
  // Checked every frame until getRespawnSuccessfuly clears the flag, so an accepted offer can wait
  // for isKan to become true. The manager is handed over before the call to show the reward.
  if (AreYouSureSeeGetNewLife) {
    AndroidAdLib* ads = AndroidAdLib::Instance();
    if (ads && ads->isKan) {
      ads->gameManager = this;
      ads->AdShowReward("rewardedtospawn");
    }
  }
  // The loss bar trails behind health by 4 units a second: a drop from 100 to 80 takes 5 seconds
  // to catch up. The lower clamp bound stops it from passing health on a long frame.
  if (healthLoss > static_cast<float>(health)) {
    healthLoss = mathf::Clamp(healthLoss - 4.0f * Time::deltaTime, static_cast<float>(health), healthLoss);
    healthLossBarWidth = healthLoss / 10.0f;
    SetBar(healthLossBar, healthLossBarWidth);
  }
}

void GameManager::SetHealthBar() {
  // The scale shrinks as the width grows: a maximum of 100 gives 20 times 10, and 200 gives 10
  // times 20. The division is in whole numbers, so 130 gives 15 times 13. A maximum of 0 gives
  // scale 0 instead of a division by zero.
  maskBarScale = {static_cast<float>(maxHealth > 0 ? 2000 / maxHealth : 0), 50.0f, 10.0f};
  maskBarWidth = static_cast<float>(maxHealth) / 10.0f;
  healthLossBarWidth = static_cast<float>(health) / 10.0f;
  // The fills are children of the frame, so its scale keeps the whole bar one length on
  // screen whatever the maximum.
  if (maskBar) maskBar->transform()->SetLocalScale(maskBarScale);
  SetBar(maskBar, maskBarWidth);
  SetBar(healthLossBar, healthLossBarWidth);
  UpdateHealthText();
}

void GameManager::UpdateHealthText() {
  // The text uses whole-number division while the bar keeps the fraction: 95 reads as 9 but is
  // drawn 9.5 wide.
  healthString = "巨塔生命值: " + std::to_string(health / 10) + "/" + std::to_string(maxHealth / 10);
  healthBarWidth = static_cast<float>(health) / 10.0f;
  Show(healthText, healthString);
  SetBar(healthBar, healthBarWidth);
}

// Damage is in shown points, so 3 takes 30 from health, which stops at 0. Once gameOver is set,
// further hits are still counted but cannot score the run again.
void GameManager::TakeDamage(int damage) {
  ++baseHits;
  health = std::max(health - 10 * damage, 0);
  UpdateHealthText();
  if (health > 0 || gameOver) return;
  // onceLife is set when the player accepts the offer, so the next time health reaches zero the
  // defeat is final.
  if (onceLife) {
    SetActive(GetGuanggao, false);
    gameOver = true;
    // Must come before GameOver, which reads the level to work out the completed waves.
    CountWaveWonBeforeDefeat();
    GameOver();
    Time::timeScale = 1.0f;
    return;
  }
  Time::timeScale = 0.0f;
  SetActive(GetGuanggao, true);
}

// Unlike damage, heal is in internal units: 100 restores 10 shown points, up to the maximum. The
// loss value is raised with health so that it never lies below it.
void GameManager::RepairTower(int heal) {
  health = std::clamp(health + heal, 0, maxHealth);
  if (healthLoss < static_cast<float>(health)) healthLoss = static_cast<float>(health);
  UpdateHealthText();
}

// Raises current and maximum health alike: 2 adds 20 to both. A loss still draining is dropped,
// and the frame is rescaled for the new maximum.
void GameManager::IncreaseTowerHealth(int amount) {
  health += 10 * amount;
  maxHealth += 10 * amount;
  healthLoss = static_cast<float>(health);
  SetHealthBar();
}

void GameManager::GameOver() {
  SetActive(PauseButton, false);
  SetActive(gameOverMenu, true);
  if (DamageTracker* tracker = DamageTracker::instance.Get()) tracker->DisplayDamageTotals();
  const int level = spawnManager ? spawnManager->level : 0;
  // The current level is not counted as completed.
  const int completed = level - 1;
  // For display only: mode 2 with 5 completed levels shows 30. The stored experience grows here by
  // the record bonus alone.
  const int shown = gameMode * NaturalSum(completed);
  const std::string recordKey = "Record" + std::to_string(gameMode);
  const int record = Prefs::GetInt(recordKey, 0);
  int bonus = 0;
  if (completed > record) {
    // Pays only for the levels beyond the old record: going from 3 to 5 gives 3 * (15 - 6) = 27.
    // The old record is read before it is overwritten.
    bonus = 3 * (NaturalSum(completed) - NaturalSum(record));
    Prefs::SetInt(recordKey, completed);
    newRecordString = "新的 " + ModeName(gameMode) + " 保卫记录!\n +" + std::to_string(bonus) + "经验 奖励";
  } else {
    newRecordString = "";
  }
  Prefs::SetInt("XP", Prefs::GetInt("XP", 0) + bonus);
  levelsCompletedString = "保卫到第 " + std::to_string(completed) + " 个关卡";
  xpGainString = "+" + std::to_string(shown) + " 经验";
  Show(newRecordText, newRecordString);
  Show(levelsCompletedText, levelsCompletedString);
  Show(xpGainText, xpGainString);
}

void GameManager::Victory() {
  won = true;
  if (AchievementManager* a = AchievementManager::instance.Get()) a->CheckTowerTypesVictory();
  SetActive(victoryScreen, true);
  if (DamageTracker* tracker = DamageTracker::instance.Get()) tracker->DisplayDamageTotals();
  const int level = spawnManager ? spawnManager->level : 0;
  const int last = spawnManager ? spawnManager->lastLevel : 0;
  // Grows with both length and mode: 20 levels in mode 3 give 600.
  const int victoryBonus = last * gameMode * 10;
  const int shown = gameMode * NaturalSum(level - 1);
  const std::string recordKey = "Record" + std::to_string(gameMode);
  const int record = Prefs::GetInt(recordKey, 0);
  int recordBonus = 0;
  if (last > record) {
    recordBonus = 3 * (NaturalSum(level - 1) - NaturalSum(record));
    Prefs::SetInt(recordKey, last);
    vicNewRecordString =
        "新的 " + ModeName(gameMode) + " 保卫记录!\n +" + std::to_string(recordBonus) + "经验 奖励 ";
  } else {
    vicNewRecordString = "";
  }
  // The record and victory bonuses are added together; the level experience in shown is only
  // displayed.
  Prefs::SetInt("XP", Prefs::GetInt("XP", 0) + recordBonus + victoryBonus);
  vicLevelsString = "保卫了所有 " + std::to_string(last) + " 关卡";
  vicLevelXpString = "+" + std::to_string(shown) + " 经验";
  vicXpBonusString = "+" + std::to_string(victoryBonus) + " 经验";
  Show(vicNewRecordText, vicNewRecordString);
  Show(vicLevelsText, vicLevelsString);
  Show(vicLevelXpText, vicLevelXpString);
  Show(vicXpBonusText, vicXpBonusString);
}

// An enemy of a finished wave can still reach the base after that wave was won and paid;
// the defeat then counts the won wave, as quitting between waves does, so that the
// record is not one short.
void GameManager::CountWaveWonBeforeDefeat() {
  // With level 5 won and no combat running, level becomes 6 and GameOver counts 5 as completed.
  // Run it once per defeat, as each call adds another level.
  if (spawnManager && !spawnManager->combat) spawnManager->level += 1;
}

void GameManager::GameOverQuit() {
  CountWaveWonBeforeDefeat();
  if (Time::timeScale != 1.0f) Time::timeScale = 1.0f;
  gameOver = true;
  GameOver();
}

// Goes through LevelLoader when there is one, otherwise straight to the runtime.
void GameManager::LoadScene(const std::string& sceneName) {
  if (LevelLoader* loader = LevelLoader::instance.Get()) loader->LoadLevel(sceneName);
  else Runtime::Current()->LoadScene(sceneName);
}

// Accepts the second life. Time is left as it is, so the stop made by TakeDamage lasts until
// getRespawnSuccessfuly. The GuangGaoTiShi object appears if there is no ad object or its isKan is
// false.
void GameManager::SetGuanggao() {
  AndroidAdLib* ads = AndroidAdLib::Instance();
  if (!ads || !ads->isKan) SetActive(GuangGaoTiShi, true);
  SetActive(GetGuanggao, false);
  AreYouSureSeeGetNewLife = true;
  onceLife = true;
}

// Ends the run from the offer with the same steps as a final defeat in TakeDamage, restoring
// normal speed last.
void GameManager::SetGuanggao2() {
  SetActive(GetGuanggao, false);
  gameOver = true;
  CountWaveWonBeforeDefeat();
  GameOver();
  Time::timeScale = 1.0f;
}

// Returns from GuangGaoTiShi to the offer and keeps time stopped while the player chooses.
void GameManager::SetGuangShiBai() {
  SetActive(GuangGaoTiShi, false);
  SetActive(GetGuanggao, true);
  Time::timeScale = 0.0f;
}

// Starting from 0, health becomes 100, shown as 10, unless the maximum is lower. Clearing the flag
// ends the checks in Update, and time runs again.
void GameManager::getRespawnSuccessfuly() {
  RepairTower(100);
  AreYouSureSeeGetNewLife = false;
  Time::timeScale = 1.0f;
  SetActive(GuangGaoTiShi, false);
  SetActive(GetGuanggao, false);
}

}  // namespace tw
