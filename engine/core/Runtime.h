// Runtime: the frame loop, the scenes, object creation and destruction, tasks.
//
// One frame, in order:
//   1. pending Starts (components created or first enabled since the last frame)
//   2. fixed steps: while the accumulator of scaled time holds fixedDeltaTime, every
//      FixedUpdate, then each system's AfterFixedStep (physics trigger events)
//   3. Update
//   4. tasks waiting on time, a condition or the next frame
//   5. LateUpdate
//   6. drawing (systems' Draw)
//   7. end-of-frame tasks
//   8. destruction of the objects marked this frame (OnDisable, OnDestroy)
//   9. a requested scene change
// Objects created at any point of a frame get their Start in step 1 of the next one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace tw {

// Engine parts that hook into the frame (input, physics, drawing, audio).
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void BeginFrame() {}
  virtual void BeforeFixedStep() {}
  virtual void AfterFixedStep() {}
  virtual void Draw() {}
  virtual void EndFrame() {}
  // The active scene is about to be torn down.
  virtual void SceneUnloading(Scene&) {}
};

// A scene load in the background: progress stops at 0.9 until activation is allowed.
struct SceneLoad {
  std::string sceneName;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
};

class TaskScheduler;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();

  // Advances one frame by `realDelta` seconds of real time.
  void Frame(float realDelta);

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Builds the named scene's objects into the given scene; false when unknown.
  using SceneBuilder = std::function<bool(const std::string& name, Scene& into)>;
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Replaces the active scene at the end of this frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Replaces the active scene now (start-up and tests).
  bool LoadSceneNow(const std::string& name);

  void AddSystem(RuntimeSystem* system);
  // A system that lives as long as the runtime and outlives every object.
  template <class S>
  S* AddOwnedSystem(std::unique_ptr<S> system) {
    S* raw = system.get();
    owned_.push_back(std::move(system));
    AddSystem(raw);
    return raw;
  }
  template <class S>
  S* GetSystem() const {
    for (RuntimeSystem* s : systems_)
      if (auto* t = dynamic_cast<S*>(s)) return t;
    return nullptr;
  }
  void RemoveSystem(RuntimeSystem* system);

  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Copies a tree without waking it: the copies belong to no scene (templates), come
  // parents first, and their references into the tree point at the copies. `map`, when
  // given, receives each original object's and component's id with its copy. The content
  // loader builds template instances with this before a scene adopts them.
  static std::vector<std::unique_ptr<GameObject>> CloneUnwoken(const GameObject* original,
                                                               std::unordered_map<ObjectId, Object*>* map = nullptr);
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  TaskScheduler& tasks() { return *tasks_; }

  // Called by GameObject and Component as they come alive.
  void QueueStart(Component* c);
  void Wake(GameObject* object);
  void Enable(Component* c);
  void Disable(Component* c);

  template <class F>
  void ForEachObject(F&& f, bool includeInactive = false) const {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (const auto& o : s->objects_)
        if (o && !o->destroyed_ && (includeInactive || o->activeInHierarchy_)) f(o.get());
  }

 private:
  void RunStarts();
  void FixedStep();
  void Dispatch(int which);
  void DestroyPending();
  void DestroyNow(GameObject* object);
  void SwapScene(const std::string& name, SceneLoad* load);
  void CompactUpdatables();
  // Takes a component out of every phase's list.
  void Unlist(Component* c);
  void SetAwake(Component* c, bool awake);
  static void CloneTree(const GameObject* src, GameObject* parentClone, std::vector<std::unique_ptr<GameObject>>& out,
                        std::unordered_map<ObjectId, Object*>& map);
  GameObject* Place(std::vector<std::unique_ptr<GameObject>> clones, Scene& scene, Transform* parent);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::vector<RuntimeSystem*> systems_;
  std::vector<std::unique_ptr<RuntimeSystem>> owned_;
  std::vector<Ref<Component>> pendingStart_;
  // One list per phase (fixed, update, late), in Start order; a component leaves a
  // phase's list once its hook turns out to be the default one.
  std::vector<Component*> phases_[3];
  // Beside each entry: 0 once the component was disabled (OnDisable), 1 once enabled
  // again. Only enabled components can run, and most of a late map's are asleep
  // (hidden panels, inactive icons): they are passed over without being touched.
  std::vector<uint8_t> phaseAwake_[3];
  bool updatablesDirty_ = false;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  struct Delayed {
    Ref<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayedDestroy_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> pendingLoad_;
  SceneBuilder builder_;
  double fixedAccumulator_ = 0.0;
  Runtime* previous_ = nullptr;
};

// Shorthands on the current runtime.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
  GameObject* g = Instantiate(original->gameObject(), position, rotation, parent);
  return g ? g->GetComponent<T>() : nullptr;
}
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Runtime::Current()->ForEachObject(
      [&](GameObject* g) {
        if (!found)
          if (T* t = g->GetComponent<T>()) found = t;
      },
      includeInactive);
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Runtime::Current()->ForEachObject([&](GameObject* g) { g->GetComponents(out); }, includeInactive);
  return out;
}

}  // namespace tw
