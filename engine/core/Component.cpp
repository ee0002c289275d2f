/*
 * Switches components on and off, starts and stops their tasks, and delivers calls made by method
 * name. Enabling a component or starting a task reaches the current Runtime only while the owning
 * GameObject is in a scene and active in the hierarchy. Event::Invoke runs the code listeners
 * first, then the authored calls through InvokeMethod.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TaskScheduler.h"

namespace tw {

// Only the enabled flag carries over. The copy has no owner and counts as neither awoken nor
// started, so a clone can be attached and run through its hooks afresh.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string kNone;
  return gameObject_ ? gameObject_->name : kNone;
}

bool Component::Invoke(std::string_view, const std::string&) { return false; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->destroyed();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner, or on a template or inactive object, only the flag changes;
  // GameObject::Attach reads it before enabling a component.
  if (!gameObject_ || gameObject_->IsTemplate() || !gameObject_->activeInHierarchy()) return;
  Runtime* rt = Runtime::Current();
  if (on)
    rt->Enable(this);
  else
    rt->Disable(this);
}

TaskHandle Component::StartTask(Task task) {
  if (!gameObject_ || gameObject_->IsTemplate() || !gameObject_->activeInHierarchy()) {
    Log::Error(fmt::format("Task couldn't be started because the game object '{}' is inactive", name()));
    return {};
  }
  return Runtime::Current()->tasks().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle handle) {
  if (handle) Runtime::Current()->tasks().Stop(handle);
}

void Component::StopAllTasks() {
  // With no current runtime there is nothing to stop, and the call does nothing.
  if (Runtime* rt = Runtime::Current()) rt->tasks().StopAll(this);
}

void Event::Invoke() const {
  // Copies, because a listener may change the list it was called from.
  auto listeners = listeners_;
  for (const auto& f : listeners) f();
  auto calls_ = calls;
  for (const auto& c : calls_) InvokeMethod(c.target.GetObject(), c.method, c.argument);
}

bool InvokeMethod(Object* target, std::string_view method, const std::string& argument) {
  if (!target) {
    Log::Error(fmt::format("Call of '{}' on a missing object", method));
    return false;
  }
  bool ok = false;
  if (auto* g = dynamic_cast<GameObject*>(target))
    ok = g->Invoke(method, argument);
  else if (auto* c = dynamic_cast<Component*>(target))
    ok = c->Invoke(method, argument);
  if (!ok) Log::Error(fmt::format("No method '{}' on the called object", method));
  return ok;
}

}  // namespace tw
