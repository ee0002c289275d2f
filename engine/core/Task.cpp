/*
 * Drives coroutines from a list of entries, each holding the outermost coroutine (root) and the
 * one to continue next (resume). Run() publishes the entry and its scheduler, then resumes the
 * coroutine; a wait awaited inside finds them through gRunning and current_ and records its terms
 * with SetWait(). Resume() later tests those terms and calls Run() again. Finished or stopped
 * entries lose their root at once but stay in the list until Compact().
 */
#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace tw {
namespace {
TaskScheduler* gRunning = nullptr;  // the scheduler whose task is running now
}

// A nested task hands control straight back to the task awaiting it. A root has no continuation,
// so resume() returns to Run(), which then sees root.done().
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  if (gRunning) {
    gRunning->SetWait(h, *this);
  } else {
    Log::Error("A task waited outside of a started task; it will never resume");
  }
}

TaskScheduler::~TaskScheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
  auto h = task.Release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->root = h;
  entry->resume = h;
  // Entries are held by pointer, so this reference survives if the task starts others and the
  // vector grows.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  Run(e);
  return {e.id};
}

void TaskScheduler::Run(Entry& e) {
  // A running task may start another, which nests Run(); the outer values must come back
  // afterwards, or the outer task's next wait would land on the wrong entry.
  Entry* prevCurrent = current_;
  TaskScheduler* prevRunning = gRunning;
  current_ = &e;
  gRunning = this;
  e.running = true;
  // Cleared so that None after the resume means no wait was recorded.
  e.kind = WaitKind::None;
  e.resume.resume();
  e.running = false;
  current_ = prevCurrent;
  gRunning = prevRunning;
  if (e.cancelled || e.root.done() || e.kind == WaitKind::None) {
    // Done, stopped while it ran, or suspended on something that is not ours.
    e.root.destroy();
    e.root = {};
    needsCompact_ = true;
  }
}

void TaskScheduler::SetWait(std::coroutine_handle<> h, const WaitAwaiter& w) {
  Entry& e = *current_;
  // This may be a nested task's handle rather than the root, so the innermost coroutine continues
  // first.
  e.resume = h;
  e.kind = w.kind;
  e.frame = Time::frameCount;
  e.condition = w.until;
  if (w.kind == WaitKind::Seconds) e.until = Time::time + w.seconds;
  if (w.kind == WaitKind::Unscaled) e.until = Time::unscaledTime + w.seconds;
}

// A coroutine cannot be destroyed while it runs, so a task that stops itself is only flagged and
// Run() destroys it at its next suspension. Ids start at 1, so an empty handle matches nothing.
void TaskScheduler::Stop(TaskHandle handle) {
  for (auto& e : entries_) {
    if (e->id != handle.id || !e->root) continue;
    if (e->running) {
      e->cancelled = true;
    } else {
      e->root.destroy();
      e->root = {};
      needsCompact_ = true;
    }
  }
}

void TaskScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner != owner || !e->root) continue;
    if (e->running) {
      e->cancelled = true;
    } else {
      e->root.destroy();
      e->root = {};
      needsCompact_ = true;
    }
  }
}

void TaskScheduler::Resume(bool endOfFrame) {
  const uint64_t frame = Time::frameCount;
  // Tasks started during this pass sit past `n` and wait for a later one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.root || e.running) continue;
    bool ready = false;
    if (endOfFrame) {
      // The frame is not compared here, so an end-of-frame wait made earlier in this frame is over
      // in this pass. The other waits need a later frame: WaitSeconds(2) begun at time 10 resumes
      // once time reaches 12, and WaitSeconds(0) still skips to the next frame.
      ready = e.kind == WaitKind::EndOfFrame;  // each entry runs at most once a pass
    } else if (e.frame < frame) {
      switch (e.kind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = Time::time >= e.until; break;
        case WaitKind::Unscaled: ready = Time::unscaledTime >= e.until; break;
        case WaitKind::Until: ready = !e.condition || e.condition(); break;
        default: break;
      }
    }
    if (ready) Run(e);
  }
  Compact();
}

size_t TaskScheduler::Count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e->root) ++n;
  return n;
}

void TaskScheduler::Compact() {
  if (!needsCompact_) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root; });
  needsCompact_ = false;
}

}  // namespace tw
