// Tasks: when they resume, and that they stop with their object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/TaskScheduler.h"
#include "tests/support/TestWorld.h"

namespace tw {
namespace {

// Runs coroutines on a component and reads back, from the strings they push to its log, when they
// resumed. StartTask runs a body up to its first wait; stepping the world then carries it on. The
// tests cover scaled and unscaled time, points within a frame, nesting, and the ways a task ends
// early.
class Waiter : public Component {
  TW_COMPONENT(Waiter)
 public:
  std::vector<std::string> log;
  Task Seconds(float s) {
    log.push_back("begin");
    co_await WaitSeconds(s);
    log.push_back("scaled");
  }
  Task Unscaled(float s) {
    co_await WaitUnscaled(s);
    log.push_back("unscaled");
  }
  Task Frames() {
    co_await NextFrame();
    log.push_back("next");
    co_await EndOfFrame();
    log.push_back("end");
  }
  Task Inner() {
    co_await NextFrame();
    log.push_back("inner");
  }
  Task Outer() {
    co_await Inner();
    log.push_back("outer");
  }
  Task Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

struct TaskFixture : ::testing::Test {
  testing::TestWorld world;
  Waiter* w = world.Create("w")->AddComponent<Waiter>();
};

TEST_F(TaskFixture, StartedTaskRunsToItsFirstWait) {
  w->StartTask(w->Seconds(1));
  EXPECT_EQ(w->log, std::vector<std::string>{"begin"});
}

TEST_F(TaskFixture, ScaledWaitsStandStillAtSpeedZeroUnscaledOnesDoNot) {
  w->StartTask(w->Seconds(0.1f));
  w->StartTask(w->Unscaled(0.1f));
  Time::timeScale = 0;
  // The unscaled wait ends within these ten frames while the scaled one gains nothing. After the
  // speed returns, four frames still fall short of 0.1 s and six reach it.
  world.Steps(10);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "unscaled"}));
  Time::timeScale = 1;
  world.Steps(4);
  EXPECT_EQ(w->log.size(), 2u);
  world.Steps(2);
  EXPECT_EQ(w->log.back(), "scaled");
}

TEST_F(TaskFixture, NextFrameAndEndOfFrame) {
  w->StartTask(w->Frames());
  EXPECT_TRUE(w->log.empty());
  world.Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"next", "end"}));
}

TEST_F(TaskFixture, NestedTaskRunsToItsEndBeforeTheOuterGoesOn) {
  w->StartTask(w->Outer());
  world.Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"inner", "outer"}));
  // Both the inner and the outer task have left the scheduler, all within the single frame that
  // ended the inner wait.
  EXPECT_EQ(world.runtime().tasks().Count(), 0u);
}

TEST_F(TaskFixture, TasksStopWithTheirObjectAndOnDeactivation) {
  w->StartTask(w->Forever());
  world.Steps(3);
  EXPECT_EQ(w->log.size(), 3u);
  w->gameObject()->SetActive(false);
  w->gameObject()->SetActive(true);
  world.Steps(3);
  EXPECT_EQ(w->log.size(), 3u) << "deactivation stops tasks for good";
  w->StartTask(w->Forever());
  Destroy(w->gameObject());
  world.Steps(3);
  // The count is read through the runtime because w goes with its destroyed object and must not be
  // touched after these steps.
  EXPECT_EQ(world.runtime().tasks().Count(), 0u);
}

TEST_F(TaskFixture, StopTaskByHandle) {
  TaskHandle h = w->StartTask(w->Forever());
  world.Step();
  w->StopTask(h);
  world.Steps(3);
  EXPECT_EQ(w->log.size(), 1u);
}

}  // namespace
}  // namespace tw
