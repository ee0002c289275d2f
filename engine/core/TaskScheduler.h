// Runs the tasks of components: resumes each when its wait is over, in start order.
#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace tw {

class Component;

class TaskScheduler {
 public:
  ~TaskScheduler();

  TaskHandle Start(Component* owner, Task task);
  void Stop(TaskHandle handle);
  void StopAll(const Component* owner);
  // Resumes the tasks whose wait is over; `endOfFrame` selects the end-of-frame waits.
  void Resume(bool endOfFrame);
  size_t Count() const;

  // Called by the awaitables while a task runs.
  void SetWait(std::coroutine_handle<> h, const WaitAwaiter& wait);

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resume;
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool cancelled = false;
  };
  void Run(Entry& e);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* current_ = nullptr;
  uint64_t nextId_ = 1;
  bool needsCompact_ = false;
};

}  // namespace tw
