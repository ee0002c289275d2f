// Tasks: C++20 coroutines owned by a component, for work that waits.
//
//   Task Blink(float seconds) {             // a member function returning Task
//     co_await WaitSeconds(seconds);        // scaled game time; stands still at speed 0
//     co_await NextFrame();
//     co_await EndOfFrame();
//     co_await WaitUnscaled(0.5f);          // real time, runs at speed 0 too
//     co_await OtherTask(3);                // runs a nested task to its end
//   }
//   StartTask(Blink(2));
//
// When a task resumes, within the frame (see Runtime.h):
//   | wait           | resumes in the task phase after Update ...                      |
//   | NextFrame      | of the next frame                                              |
//   | WaitSeconds(t) | of the first later frame with Time::time >= start + t          |
//   | WaitUnscaled(t)| of the first later frame with Time::unscaledTime >= start + t  |
//   | WaitUntil(f)   | of the first later frame in which f() is true                  |
//   | EndOfFrame     | of this frame's end phase (after drawing), or the next one's   |
// Starting a task runs it at once up to its first wait.
//
// Never make a capturing lambda a coroutine: its captures die at the first wait.
// Pass values as parameters of a member or free function instead.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tw {

class Component;

struct TaskHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  ~Task() { Destroy(); }

  // Awaiting a task runs it as part of the awaiting task.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind { None, NextFrame, Seconds, Unscaled, Until, EndOfFrame };

// The awaitables; each records its wait on the task being run and suspends.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter WaitSeconds(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitUnscaled(float seconds) { return {WaitKind::Unscaled, seconds, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace tw
