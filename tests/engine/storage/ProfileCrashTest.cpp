// The profile under real processes: a game killed with SIGKILL at any moment loses no
// write that had returned, and two games writing at once both get all their writes in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/SqliteProfileStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace tw {
namespace {

using testing::QueryOne;
using testing::ScratchFolder;

// The child's whole life: count up from the stored value, telling the parent each value
// once SetInt has returned.
[[noreturn]] void CountUntilKilled(const std::string& path, int ackFd) {
  auto store = SqliteProfileStore::Open(path);
  if (!store) _exit(2);
  for (int value = store->GetInt("Counter", 0) + 1;; ++value) {
    if (!store->SetInt("Counter", value)) _exit(3);
    const std::string line = std::to_string(value) + "\n";
    if (write(ackFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
  }
}

// Everything the child managed to say; -1 when it acknowledged nothing.
int LastAcknowledged(int readFd) {
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(readFd, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  const auto end = said.find_last_of('\n');
  if (end == std::string::npos) return -1;
  const auto start = said.find_last_of('\n', end - 1);
  return std::stoi(said.substr(start == std::string::npos ? 0 : start + 1, end));
}

TEST(ProfileCrashTest, AKilledWriterLosesNoAcknowledgedWrite) {
  ScratchFolder folder;
  const std::string path = folder / "profile.db";
  std::mt19937 rng(20261222);
  // Early rounds die young, some while the file is still being made.
  std::uniform_int_distribution<int> lifeMicros(0, 40000);
  int stored = 0;
  int acknowledgedRounds = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      CountUntilKilled(path, pipeFds[1]);
    }
    close(pipeFds[1]);
    usleep(round < 2 ? round * 300 : lifeMicros(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    const int acknowledged = LastAcknowledged(pipeFds[0]);
    close(pipeFds[0]);

    // What must be there: the last value acknowledged, or what the last round left.
    const int known = std::max(acknowledged, stored);
    acknowledgedRounds += acknowledged >= 0;
    // A writer killed at once may not have made the file yet.
    if (std::filesystem::exists(path)) {
      EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
    }
    auto store = SqliteProfileStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->damagedPath().empty());
    stored = store->GetInt("Counter", 0);
    EXPECT_GE(stored, known);
    // At most one write committed whose acknowledgement the kill cut off.
    EXPECT_LE(stored, known + 1);
  }
  EXPECT_GE(acknowledgedRounds, 5) << "the writers were killed before writing anything";
}

TEST(ProfileCrashTest, TwoGamesWritingAtOnceBothGetEveryWriteIn) {
  ScratchFolder folder;
  const std::string path = folder / "profile.db";
  constexpr int kWrites = 60;
  pid_t children[2];
  for (int game = 0; game < 2; ++game) {
    children[game] = fork();
    ASSERT_GE(children[game], 0);
    if (children[game] == 0) {
      auto store = SqliteProfileStore::Open(path);
      if (!store) _exit(2);
      for (int i = 0; i < kWrites; ++i) {
        if (!store->SetInt("Game" + std::to_string(game) + "Key" + std::to_string(i), i)) _exit(3);
        if (!store->SetInt("Shared", game)) _exit(4);
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  auto store = SqliteProfileStore::Open(path);
  ASSERT_NE(store, nullptr);
  for (int game = 0; game < 2; ++game)
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(store->GetInt("Game" + std::to_string(game) + "Key" + std::to_string(i), -1), i);
  EXPECT_TRUE(store->HasKey("Shared"));
  EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace tw
