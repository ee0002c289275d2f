// GameManager: one run of the game scene. Picks the mode's start tile and turns it,
// keeps the base's health with its bar and text, offers the second life, and ends the
// run in defeat or victory with its experience, records and end-screen texts.
//
// When it acts, within the scene's first frames:
//   | Awake        | instance, mode, start tile turned, entrances handed over     |
//   | Start        | base health from the unlocks, per-kind damage unlocks          |
//   | Update       | second-life polling, then the trailing loss bar               |
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

class TileManager;
class SpawnManager;
class Label;
class Image;
class TerrainTile;
class Waypoint;

class GameManager final : public Component {
  TW_COMPONENT(GameManager)

 public:
  static inline Ref<GameManager> instance;

  // Authored.
  Ref<TileManager> tileManager;
  Ref<SpawnManager> spawnManager;
  Ref<TerrainTile> singleStartTile, doubleStartTile, tripleStartTile;
  std::vector<Ref<Waypoint>> singleStartWaypoints, doubleStartWaypoints, tripleStartWaypoints;
  Ref<GameObject> gameOverMenu;
  Ref<GameObject> victoryScreen;
  Ref<GameObject> PauseButton;
  // The second-life offer and its no-network notice.
  Ref<GameObject> GetGuanggao;
  Ref<GameObject> GuangGaoTiShi;
  // The object that carries the gold manager ("ResourceManager" in content).
  Ref<GameObject> resourceManagerObject;
  Ref<GameObject> AreYouSureSeeGeTime;
  Ref<GameObject> GameTimeSpeed;
  // The HUD's base bar and the end screens' labels; each may be left out of a scene.
  Ref<Label> healthText;
  Ref<Image> maskBar, healthBar, healthLossBar;
  Ref<Label> levelsCompletedText, xpGainText, newRecordText;
  Ref<Label> vicLevelsText, vicLevelXpText, vicXpBonusText, vicNewRecordText;

  int gameMode = 3;
  bool gameOver = false;
  int health = 0;
  int maxHealth = 0;
  float healthLoss = 0;
  // Damage-over-time stacks consumed per pulse: x bleed, y burn, z poison.
  glm::vec3 dotTick{24, 24, 24};
  int hauntedHouseEfficiency = 1;
  int universityBonus = 0;
  bool onceLife = false;
  bool AreYouSureSeeGetNewLife = false;
  bool IsKanTime = false;
  // Run figures for tools: hits the base took, and whether victory was reached (victory
  // itself leaves `gameOver` alone).
  int baseHits = 0;
  bool won = false;

  // The texts the HUD and end screens show, as written to the labels (kept here as well,
  // for tools and headless runs).
  std::string healthString;
  std::string levelsCompletedString, xpGainString, newRecordString;
  std::string vicLevelsString, vicLevelXpString, vicXpBonusString, vicNewRecordString;
  // The bar sizes: the frame's scale and width, the health fill and the trailing loss fill.
  glm::vec3 maskBarScale{1, 50, 10};
  float maskBarWidth = 0, healthBarWidth = 0, healthLossBarWidth = 0;

  // Whole points of damage from an enemy reaching the base.
  void TakeDamage(int damage);
  // Tenths of health.
  void RepairTower(int heal);
  // Whole points added to the maximum (and healed).
  void IncreaseTowerHealth(int amount);
  void SetHealthBar();
  void UpdateHealthText();
  static int NaturalSum(int n);
  void GameOver();
  void Victory();
  void GameOverQuit();
  // Between waves the wave just won counts as completed (quit and late defeat alike).
  void CountWaveWonBeforeDefeat();
  void LoadScene(const std::string& sceneName);

  // The second-life offer: accept, decline, and the no-network notice's button.
  void SetGuanggao();
  void SetGuanggao2();
  void SetGuangShiBai();
  // The second life's reward has arrived ("rewardedtospawn").
  void getRespawnSuccessfuly();

  // "单防", "双防", "三防", or "" for any other mode.
  static std::string ModeName(int mode);

  void Reflect(FieldVisitor& v) override;
  bool Invoke(std::string_view method, const std::string& argument) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace tw
