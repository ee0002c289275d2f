// The run controller: start tile and mode, base health, the second-life offer, and the
// experience and records of defeat and victory.
#include "tests/game/run/RunFixture.h"

namespace tw::testing {
namespace {

using GameManagerTest = RunTest;

// The stored mode and the scripted random draw go in; the mode in force and the tile's yaw in
// degrees are expected out.
struct StartCase {
  int storedMode, draw, mode;
  float yaw;
};
class StartTileTest : public RunTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTileTest, ModePicksItsStartTileTurnedAQuarterTurn) {
  const StartCase c = GetParam();
  // The draw must be scripted before Build, which wakes the GameManager at its end; the results
  // are checked without running a frame.
  Random::Script({static_cast<double>(c.draw)});
  Build(c.storedMode);
  EXPECT_EQ(run->gameMode, c.mode);
  const StartTile* chosen[3] = {&single, &twin, &triple};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(chosen[i]->tile->gameObject()->activeSelf(), i == c.mode - 1) << "tile " << i;
  EXPECT_EQ(chosen[c.mode - 1]->tile->transform()->eulerAngles().y, c.yaw);
  EXPECT_EQ(tiles->startTile, chosen[c.mode - 1]->tile);
  // One initial spawn per entrance: the single, double and triple tiles have one, two and three
  // open sides.
  EXPECT_EQ(waves->initialSpawns.size(), static_cast<size_t>(c.mode));
}

// The yaw is the draw times 90 degrees, brought into 0 to 360: -1 gives 270, 1 gives 90 and 2
// gives 180.
INSTANTIATE_TEST_SUITE_P(Modes, StartTileTest,
                         ::testing::Values(StartCase{1, -1, 1, 270}, StartCase{2, 0, 2, 0}, StartCase{3, 1, 3, 90},
                                           StartCase{3, 2, 3, 180},
                                           // A damaged profile's mode is clamped, not left without a tile.
                                           StartCase{7, 0, 3, 0}, StartCase{0, 0, 1, 0}));

TEST_F(GameManagerTest, BadStoredModeIsLogged) {
  Build(9);
  EXPECT_TRUE(world.log().Contains("Stored GameMode 9 is out of range; using 3"));
}

TEST_F(GameManagerTest, BaseHealthFromTheUnlocks) {
  Build();
  // Build runs no frame, so one is needed before the texts and bar scales are read.
  world.Step();
  EXPECT_EQ(run->healthString, "巨塔生命值: 10/10");
  EXPECT_EQ(run->maskBarScale.x, 20.0f);
}

TEST_F(GameManagerTest, AllTenHealthUnlocksGiveTwentyPoints) {
  // The unlocks must be stored before Build. Each adds one point, which is 10 units of health, so
  // 100 + 10 x 10 = 200 units are shown as 20. The mask scale halves as the maximum doubles.
  for (int i = 1; i <= 10; ++i) Prefs::SetInt("TowerHealth" + std::to_string(i), 1);
  Build();
  world.Step();
  EXPECT_EQ(run->maxHealth, 200);
  EXPECT_EQ(run->healthString, "巨塔生命值: 20/20");
  EXPECT_EQ(run->maskBarScale.x, 10.0f);
}

TEST_F(GameManagerTest, LethalHitClampsAtZeroAndOpensTheOffer) {
  Build();
  world.Step();
  run->health = 25;
  // Damage is given in points of 10 units: 3 points take 30 from 25, and health stops at 0 instead
  // of -5. The run is not over yet; time stands still while the offer is open.
  run->TakeDamage(3);
  EXPECT_EQ(run->health, 0);
  EXPECT_FALSE(run->gameOver);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(run->GetGuanggao->activeSelf());

  // Declining ends the run at speed 1; a later hit changes nothing more.
  run->SetGuanggao2();
  EXPECT_TRUE(run->gameOver);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(run->GetGuanggao->activeSelf());
  const std::string shown = run->levelsCompletedString;
  // A marker text: if the later hit ended the run a second time, the summary would be written
  // again and replace it.
  run->levelsCompletedString = "unchanged";
  run->TakeDamage(5);
  EXPECT_EQ(run->health, 0);
  EXPECT_EQ(run->levelsCompletedString, "unchanged");
}

TEST_F(GameManagerTest, LethalHitAfterTheOfferWasTakenEndsTheRunAtOnce) {
  Build();
  world.Step();
  // With the one extra life already used, the same hit skips the offer and never leaves time
  // stopped.
  run->onceLife = true;
  run->health = 25;
  run->TakeDamage(3);
  EXPECT_TRUE(run->gameOver);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(run->GetGuanggao->activeSelf());
}

TEST_F(GameManagerTest, SecondLifeRewardRestoresTenPoints) {
  Build();
  world.Step();
  run->TakeDamage(100);
  run->SetGuanggao();
  EXPECT_TRUE(run->onceLife);
  // The reward comes after the offer is accepted: it gives back 100 units, which is ten points,
  // and restarts the time that the lethal hit stopped.
  run->getRespawnSuccessfuly();
  EXPECT_EQ(run->health, 100);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(GameManagerTest, RepairAndRaise) {
  Build();
  world.Step();
  run->maxHealth = 200;
  struct Case {
    int health;
    float loss;
    int heal, expect;
    float expectLoss;
  };
  // RepairTower takes units, not points, and caps health at maxHealth: 150 + 100 gives 200. The
  // loss value is raised to the new health when it lies below it (30 to 130) and otherwise kept
  // (190 over 160).
  for (const Case c : {Case{30, 30, 100, 130, 130}, Case{150, 180, 100, 200, 200}, Case{150, 190, 10, 160, 190}}) {
    run->health = c.health;
    run->healthLoss = c.loss;
    run->RepairTower(c.heal);
    EXPECT_EQ(run->health, c.expect);
    EXPECT_EQ(run->healthLoss, c.expectLoss);
  }
  run->health = 130;
  // One point adds 10 units to both health and maximum. The loss value, still 190 from the last
  // case, is set to the new health, 140, and the bar width is 210 / 10.
  run->IncreaseTowerHealth(1);
  EXPECT_EQ(run->health, 140);
  EXPECT_EQ(run->maxHealth, 210);
  EXPECT_EQ(run->healthLoss, 140.0f);
  EXPECT_EQ(run->maskBarWidth, 21.0f);
}

TEST_F(GameManagerTest, LossBarTrailsInGameTime) {
  Build();
  world.Step();
  run->TakeDamage(2);
  EXPECT_EQ(run->health, 80);
  world.Run(1.0f);
  // Health drops to 80 at once while the loss value slides down from 100, reaching 96 after a
  // second; it must then stop at exactly 80 without running past.
  EXPECT_NEAR(run->healthLoss, 96.0f, 0.1f);
  world.Run(10.0f);
  EXPECT_EQ(run->healthLoss, 80.0f);
}

TEST_F(GameManagerTest, DefeatRewardsTheWorkedExample) {
  Prefs::SetInt("Record2", 4);
  Prefs::SetInt("XP", 100);
  Build(2);
  world.Step();
  waves->level = 7;
  waves->combat = true;
  run->gameOver = true;
  run->GameOver();
  EXPECT_EQ(run->levelsCompletedString, "保卫到第 6 个关卡");
  // Falling in wave 7 leaves 6 defended, and 42 is 2 x (1 + 2 + ... + 6) for mode 2. That sum is
  // only displayed: the stored XP grows from 100 to 133, by the record bonus alone.
  EXPECT_EQ(run->xpGainString, "+42 经验");
  EXPECT_EQ(run->newRecordString, "新的 双防 保卫记录!\n +33经验 奖励");
  EXPECT_EQ(Prefs::GetInt("Record2"), 6);
  EXPECT_EQ(Prefs::GetInt("XP"), 133);
}

TEST_F(GameManagerTest, DefeatInWaveOneRewardsNothing) {
  Build(1);
  world.Step();
  waves->level = 1;
  run->GameOver();
  EXPECT_EQ(run->levelsCompletedString, "保卫到第 0 个关卡");
  EXPECT_EQ(run->xpGainString, "+0 经验");
  EXPECT_EQ(run->newRecordString, "");
  // No record is written at all, not even a zero.
  EXPECT_FALSE(Prefs::HasKey("Record1"));
  EXPECT_EQ(Prefs::GetInt("XP"), 0);
}

TEST_F(GameManagerTest, QuittingCountsTheWaveJustWon) {
  for (bool inCombat : {false, true}) {
    Prefs::DeleteAll();
    Build(1);
    world.Step();
    // Both passes must report 5: a wave still being fought is not counted, while one already won
    // is.
    waves->level = inCombat ? 6 : 5;
    waves->combat = inCombat;
    Time::timeScale = 3;
    run->GameOverQuit();
    EXPECT_TRUE(run->gameOver);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(run->levelsCompletedString, "保卫到第 5 个关卡") << inCombat;
  }
}

TEST_F(GameManagerTest, BaseFallingBetweenWavesCountsTheWaveAlreadyWon) {
  // A straggler of wave 5 reaches the base after wave 5 was won: 5 waves are defended,
  // whether the second life was declined or already spent.
  for (bool lifeSpent : {false, true}) {
    // Build makes new managers in the same world and repoints the fixture at them; clearing the
    // profile makes the second pass write its own record.
    Prefs::DeleteAll();
    Build(1);
    world.Step();
    waves->level = 5;
    waves->combat = false;
    run->onceLife = lifeSpent;
    run->TakeDamage(1000);
    // With the life unspent, the lethal hit only opens the offer, and the run ends once it is
    // declined; otherwise it has already ended.
    if (!lifeSpent) run->SetGuanggao2();
    EXPECT_TRUE(run->gameOver);
    EXPECT_EQ(run->levelsCompletedString, "保卫到第 5 个关卡") << lifeSpent;
    EXPECT_EQ(Prefs::GetInt("Record1"), 5);
  }
}

TEST_F(GameManagerTest, VictoryBonusesAndRecord) {
  struct Case {
    int record;
    int xpGain;
    const char* recordText;
  };
  // Mode 1, 30 waves: V = 300; a record of 29 is beaten with a bonus of 0.
  for (const Case c : {Case{30, 300, ""}, Case{29, 300, "新的 单防 保卫记录!\n +0经验 奖励 "}}) {
    // Equalling the record of 30 gives no record text; only a higher count does.
    Prefs::DeleteAll();
    Prefs::SetInt("Record1", c.record);
    Build(1);
    world.Step();
    waves->level = 30;
    run->Victory();
    // The profile gains the 300 bonus alone; the 435 shown below, 1 + 2 + ... + 29, is not added
    // here.
    EXPECT_EQ(Prefs::GetInt("XP"), c.xpGain);
    EXPECT_EQ(run->vicNewRecordString, c.recordText);
    EXPECT_EQ(Prefs::GetInt("Record1"), 30);
    EXPECT_EQ(run->vicLevelsString, "保卫了所有 30 关卡");
    EXPECT_EQ(run->vicLevelXpString, "+435 经验");
    EXPECT_EQ(run->vicXpBonusString, "+300 经验");
    EXPECT_FALSE(run->gameOver);
  }
}

}  // namespace
}  // namespace tw::testing
