// Component: behaviour attached to a GameObject, driven by the frame loop.
//
// Hooks and when they run (see Runtime.h for the whole frame):
//   Awake      at creation, or on the first activation of an object created inactive
//   OnEnable   after Awake, and whenever the object becomes active again
//   Start      at the start of the next frame, before that frame's fixed steps
//   FixedUpdate  every fixed step (0.02 s of scaled time by default)
//   Update, LateUpdate  every frame
//   OnTriggerEnter  after a fixed step, when a trigger collider of this object newly overlaps another
//   OnDisable  when deactivated, and before OnDestroy
//   OnDestroy  at the end of the frame in which the object was destroyed
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Task.h"

namespace tw {

class GameObject;
class Transform;
class Collider;

// Put in the body of every concrete component class: copying from templates and
// naming in content files rely on it.
#define TW_COMPONENT(Type)                                                                          \
 public:                                                                                           \
  std::unique_ptr<::tw::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  const char* TypeName() const override { return #Type; }

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;
  // Lists the authored fields; derived classes call their base first.
  virtual void Reflect(FieldVisitor&) {}
  // Methods reachable by name from authored events and host messages. Returns false
  // when this component has no such method.
  virtual bool Invoke(std::string_view method, const std::string& argument);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { skipFixed_ = true; }
  virtual void Update() { skipUpdate_ = true; }
  virtual void LateUpdate() { skipLate_ = true; }
  virtual void OnTriggerEnter(Collider*) { ignoresTriggers_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Tasks run to their first wait at once, then resume in the frame's task phases.
  // They stop when this component is destroyed or its object deactivated.
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();

  template <class T>
  T* GetComponent() const;

  // Learned from the first trigger event it was sent: the component keeps the default
  // OnTriggerEnter, so physics may stop checking triggers that only such components hear.
  bool ignoresTriggerEvents() const { return ignoresTriggers_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool onEnableCalled_ = false;
  bool skipUpdate_ = false;
  bool skipFixed_ = false;
  bool skipLate_ = false;
  bool ignoresTriggers_ = false;
  // Where the component sits in the runtime's list of each phase (fixed, update, late).
  size_t phaseIndex_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
};

// Calls one authored method with its argument, or a GameObject's own ("SetActive").
struct EventCall {
  Ref<Object> target;
  std::string method;
  std::string argument;
  void Reflect(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "method", method);
    Field(v, "arg", argument);
  }
};

// An authored list of calls plus listeners added in code.
class Event {
 public:
  std::vector<EventCall> calls;
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const;
  size_t ListenerCount() const { return listeners_.size() + calls.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

// Calls `method` with `argument` on an object (every component of a GameObject).
// Logs and returns false when nothing accepts it.
bool InvokeMethod(Object* target, std::string_view method, const std::string& argument);

}  // namespace tw

#include "engine/core/GameObject.h"

namespace tw {
template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace tw
