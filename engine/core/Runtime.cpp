/*
 * Drives a tree of game objects through frames and owns their life from copy to destruction.
 * Components enter the per-phase lists when their Start runs, and Dispatch walks those lists by
 * index. Removal during a frame therefore only blanks slots, and CompactUpdatables closes the gaps
 * at the end. Destroy likewise only marks and queues, and DestroyPending runs the hooks and frees
 * the objects after drawing. Templates are copied in two passes, cloning and then remapping
 * references, before a scene adopts the copies and they wake.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Transform.h"

namespace tw {
namespace {
// The runtime built last. Each one remembers its predecessor in previous_ and puts it back when it
// ends, so nested runtimes must end in reverse order of creation.
Runtime* gCurrent = nullptr;

// Points references inside a copied tree at the copies.
class RefRemapper final : public FieldVisitorBase {
 public:
  explicit RefRemapper(const std::unordered_map<ObjectId, Object*>& map) : map_(map) {}
  // An id missing from the map is left alone, so a reference to something outside the copied tree
  // still points at the original target. References inside arrays and nested structs arrive here
  // too, because the base visitor walks into them.
  void VisitRef(const char*, RefBase& r, const RefType&, uint32_t) override {
    auto it = map_.find(r.Id());
    if (it != map_.end()) r.SetId(it->second->Id());
  }

 private:
  const std::unordered_map<ObjectId, Object*>& map_;
};
}  // namespace

Runtime::Runtime() : previous_(gCurrent) {
  Time::Reset();
  gCurrent = this;
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  tasks_ = std::make_unique<TaskScheduler>();
}

// Objects go first, while the task scheduler and the systems still exist: DestroyNow calls
// tasks_->StopAll, and OnDestroy hooks may still look up a system. Owned systems are then freed
// last to first. gCurrent is restored at the very end, so hooks run on the way still reach this
// runtime through Current().
Runtime::~Runtime() {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    for (GameObject* g : s->RootObjects()) DestroyNow(g);
  }
  active_.reset();
  persistent_.reset();
  tasks_.reset();
  systems_.clear();
  while (!owned_.empty()) owned_.pop_back();
  gCurrent = previous_;
}

Runtime* Runtime::Current() { return gCurrent; }

// The list holds plain pointers and sets the order in which the systems' hooks run. A system not
// owned by the runtime has to be removed before it dies.
void Runtime::AddSystem(RuntimeSystem* system) { systems_.push_back(system); }
void Runtime::RemoveSystem(RuntimeSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------------------------------------
// [SECTION] The frame

void Runtime::Frame(float realDelta) {
  ++Time::frameCount;
  Time::unscaledDeltaTime = realDelta;
  Time::unscaledTime += realDelta;
  // The clamp comes before the scale. With a maximum of 0.1 and a timeScale of 2, a hitch of 0.5 s
  // advances game time by 0.2 s, while unscaledTime takes the full 0.5. A timeScale of 0 gives dt
  // 0: no fixed steps run, but Update still does.
  const float dt = std::min(realDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::deltaTime = dt;
  Time::time += dt;

  for (RuntimeSystem* s : systems_) s->BeginFrame();
  RunStarts();

  // The remainder carries over to the next frame. With steps of 0.02 and a dt of 0.05, the first
  // frame runs two steps and keeps 0.01; the next reaches 0.06 and runs three. A fixedDeltaTime of
  // zero or less skips the loop, which could otherwise not end.
  fixedAccumulator_ += dt;
  // The small slack keeps a frame of exactly one fixed step from rounding down to none.
  while (Time::fixedDeltaTime > 0.0f && fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    FixedStep();
  }
  // FixedStep overwrote deltaTime with the fixed step, so the frame's own value is put back for
  // Update and LateUpdate.
  Time::deltaTime = dt;

  Dispatch(1);
  tasks_->Resume(false);
  Dispatch(2);
  for (RuntimeSystem* s : systems_) s->Draw();
  tasks_->Resume(true);
  for (RuntimeSystem* s : systems_) s->EndFrame();
  // Destruction leaves null slots in the phase lists, so compaction follows it. Both wait until
  // the frame's Dispatch calls are over, because compaction changes the indices they walk.
  DestroyPending();
  CompactUpdatables();
  active_->Compact();
  persistent_->Compact();

  // An asynchronous load needs at least two frame ends: the first raises progress to 0.9, a later
  // one swaps if activation is allowed. While it is pending, a scene named through LoadScene waits
  // behind it.
  if (pendingLoad_) {
    if (pendingLoad_->progress < 0.9f) {
      pendingLoad_->progress = 0.9f;
    } else if (pendingLoad_->allowSceneActivation) {
      // The request is moved out before the swap, so a load requested by a hook or the builder
      // during the swap is kept for a later frame.
      auto load = std::move(pendingLoad_);
      SwapScene(load->sceneName, load.get());
    }
  } else if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    SwapScene(name, nullptr);
  }
}

void Runtime::FixedStep() {
  Time::inFixedStep = true;
  Time::deltaTime = Time::fixedDeltaTime;
  Time::fixedTime += Time::fixedDeltaTime;
  for (RuntimeSystem* s : systems_) s->BeforeFixedStep();
  Dispatch(0);
  for (RuntimeSystem* s : systems_) s->AfterFixedStep();
  Time::inFixedStep = false;
}

void Runtime::RunStarts() {
  // Only those queued before this frame: Starts that create objects leave theirs for the next.
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared even if the component turns out to be disabled, so that enabling it later can queue
    // it again.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    // Every started component joins all three lists, whichever hooks it overrides; Dispatch drops
    // it from the ones it doesn't need. This comes before Start, so a component that disables
    // itself there already has slots whose awake flags can be cleared.
    for (int k = 0; k < 3; ++k) {
      c->phaseIndex_[k] = phases_[k].size();
      phases_[k].push_back(c);
      phaseAwake_[k].push_back(1);
    }
    c->Start();
  }
}

void Runtime::Dispatch(int which) {
  std::vector<Component*>& list = phases_[which];
  const std::vector<uint8_t>& awake = phaseAwake_[which];
  // The length is fixed up front and slots are blanked, not erased, so the indices stay good while
  // hooks run.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (!awake[i]) continue;
    Component* c = list[i];
    if (!c) continue;
    bool skip;
    switch (which) {
      case 0:
        // Destroy only marks and queues a component, so c can still be read after its own hook has
        // asked for its destruction.
        if (!c->skipFixed_ && c->isActiveAndEnabled()) c->FixedUpdate();
        skip = c->skipFixed_;
        break;
      case 1:
        if (!c->skipUpdate_ && c->isActiveAndEnabled()) c->Update();
        skip = c->skipUpdate_;
        break;
      default:
        if (!c->skipLate_ && c->isActiveAndEnabled()) c->LateUpdate();
        skip = c->skipLate_;
        break;
    }
    // Each default hook marks itself once called and leaves that phase's list (a
    // collider, a ground cell, a label), so each phase costs only what runs in it.
    if (skip) {
      // Erasing here would shift the later entries and make the phaseIndex_ of each of them wrong.
      list[i] = nullptr;
      c->phaseIndex_[which] = static_cast<size_t>(-1);
      updatablesDirty_ = true;
    }
  }
}

// An index of -1 means the component is not in that phase's list, so this does nothing for one
// that never started or was already taken out.
void Runtime::Unlist(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->phaseIndex_[k] == static_cast<size_t>(-1)) continue;
    phases_[k][c->phaseIndex_[k]] = nullptr;
    c->phaseIndex_[k] = static_cast<size_t>(-1);
    updatablesDirty_ = true;
  }
}

// A component that has not started has no slots and is passed over; RunStarts gives it flags of 1
// when it enters the lists.
void Runtime::SetAwake(Component* c, bool awake) {
  for (int k = 0; k < 3; ++k)
    if (c->phaseIndex_[k] != static_cast<size_t>(-1)) phaseAwake_[k][c->phaseIndex_[k]] = awake ? 1 : 0;
}

void Runtime::CompactUpdatables() {
  if (!updatablesDirty_) return;
  for (int k = 0; k < 3; ++k) {
    std::vector<Component*>& list = phases_[k];
    std::vector<uint8_t>& awake = phaseAwake_[k];
    // Entries slide down in place, keeping Start order. For example, [A, null, B] with flags [1,
    // 1, 0] becomes [A, B] with [1, 0], and B's index changes from 2 to 1. Flags and indices must
    // move together with the pointers.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[kept] = list[i];
      awake[kept] = awake[i];
      list[kept]->phaseIndex_[k] = kept;
      ++kept;
    }
    list.resize(kept);
    awake.resize(kept);
  }
  updatablesDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Coming alive

void Runtime::QueueStart(Component* c) {
  // Start runs once in a component's life, and enabling it repeatedly before then must not queue
  // it twice.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.emplace_back(c);
}

// Awake and OnEnable run component by component, so the first one's OnEnable comes before the
// second one's Awake. awoken_ is set ahead of the call so that a nested Wake cannot repeat it.
void Runtime::Wake(GameObject* g) {
  // By index: Awake may add components.
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!g->activeInHierarchy_) return;  // Awake deactivated its own object
    if (c->enabled_) Enable(c);
  }
}

void Runtime::Enable(Component* c) {
  if (c->onEnableCalled_ || c->destroyed_) return;
  c->onEnableCalled_ = true;
  // Set before the hook: if OnEnable disables the component, the 0 written by Disable must be the
  // last word. The Start is still queued afterwards, but RunStarts drops it if the component is
  // then disabled.
  SetAwake(c, true);
  c->OnEnable();
  QueueStart(c);
}

void Runtime::Disable(Component* c) {
  // OnDisable runs only to match an earlier OnEnable, so the destruction code can call this on any
  // component without checking.
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  SetAwake(c, false);
  c->OnDisable();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Copies of templates

void Runtime::CloneTree(const GameObject* src, GameObject* parentClone, std::vector<std::unique_ptr<GameObject>>& out,
                        std::unordered_map<ObjectId, Object*>& map) {
  auto g = std::make_unique<GameObject>(src->name);
  GameObject* raw = g.get();
  raw->tag = src->tag;
  raw->layer_ = src->layer_;
  raw->activeSelf_ = src->activeSelf_;
  raw->transform_->CopyLocalPose(*src->transform_);
  map[src->Id()] = raw;
  map[src->transform_->Id()] = raw->transform_;
  // Slot 0 is the transform, which the new object already has; its pose and map entry were handled
  // above.
  for (size_t i = 1; i < src->components_.size(); ++i) {
    const Component* sc = src->components_[i].get();
    if (sc->destroyed_) continue;
    std::unique_ptr<Component> c = sc->Clone();
    c->gameObject_ = raw;
    map[sc->Id()] = c.get();
    raw->components_.push_back(std::move(c));
  }
  if (parentClone) {
    raw->transform_->parent_ = parentClone->transform_;
    parentClone->transform_->children_.push_back(raw->transform_);
  }
  // The parent is stored before the recursion, which puts the root at the front of the list, where
  // Place expects it.
  out.push_back(std::move(g));
  for (Transform* child : src->transform_->children_)
    if (!child->gameObject()->destroyed_) CloneTree(child->gameObject(), raw, out, map);
}

GameObject* Runtime::Place(std::vector<std::unique_ptr<GameObject>> clones, Scene& scene, Transform* parent) {
  GameObject* root = clones.front().get();
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
    root->transform_->MarkDirty();
  }
  // The whole tree joins the scene before the active state is worked out, so hooks run from there
  // find the copy complete. Under an inactive parent the copy stays inactive.
  for (auto& c : clones) scene.Add(std::move(c));
  root->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
  return root;
}

std::vector<std::unique_ptr<GameObject>> Runtime::CloneUnwoken(const GameObject* original,
                                                               std::unordered_map<ObjectId, Object*>* map) {
  std::vector<std::unique_ptr<GameObject>> clones;
  if (!original) return clones;
  std::unordered_map<ObjectId, Object*> local;
  std::unordered_map<ObjectId, Object*>& m = map ? *map : local;
  // Remapping waits until the whole tree is cloned, since a reference may point to an object or
  // component that is copied later than its holder.
  CloneTree(original, nullptr, clones, m);
  RefRemapper remap(m);
  for (auto& g : clones)
    for (size_t i = 1; i < g->components_.size(); ++i) g->components_[i]->Reflect(remap);
  return clones;
}

GameObject* Runtime::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate of a missing template");
    return nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> clones = CloneUnwoken(original);
  // A copy follows its parent's scene, so one made under a persistent object is persistent too.
  // Without a parent, or with one in no scene, it goes to the active scene.
  Scene& scene = parent && parent->gameObject()->scene_ ? *parent->gameObject()->scene_ : *active_;
  return Place(std::move(clones), scene, parent);
}

GameObject* Runtime::Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
  if (!original) {
    Log::Error("Instantiate of a missing template");
    return nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> clones = CloneUnwoken(original);
  // The pose is set before anything wakes, so Awake sees where the copy stands.
  GameObject* root = clones.front().get();
  // The copy is linked to the parent only while the pose is set, so that the setters can take the
  // parent into account. It is unlinked again because Place makes the link itself, and the parent
  // would otherwise list the child twice.
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
    root->transform_->SetPosition(position);
    root->transform_->SetRotation(rotation);
    parent->children_.pop_back();
    root->transform_->parent_ = nullptr;
  } else {
    root->transform_->SetLocalPosition(position);
    root->transform_->SetLocalRotation(rotation);
  }
  Scene& scene = parent && parent->gameObject()->scene_ ? *parent->gameObject()->scene_ : *active_;
  return Place(std::move(clones), scene, parent);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Destruction

void Runtime::Destroy(GameObject* g, float delay) {
  if (!g || g->destroyed_ || g->IsTemplate()) return;
  // The delay counts scaled time: asked for at 10 with a delay of 2.5, the object goes at the end
  // of the first frame whose time reaches 12.5. Until then it is not marked as destroyed.
  if (delay > 0.0f) {
    delayedDestroy_.push_back({Ref<GameObject>(g), Time::time + delay});
    return;
  }
  // The whole subtree is marked at once, so children also count as destroyed for the rest of the
  // frame. Only the top object is queued, as DestroyNow finds the children itself.
  std::vector<GameObject*> stack{g};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
  }
  pendingDestroy_.emplace_back(g);
}

void Runtime::Destroy(Component* c) {
  if (!c || c->destroyed_ || dynamic_cast<Transform*>(c)) return;
  if (c->gameObject_ && c->gameObject_->IsTemplate()) return;
  c->destroyed_ = true;
  pendingDestroyComponents_.emplace_back(c);
}

void Runtime::DestroyPending() {
  // These calls pass no delay, so they add to pendingDestroy_ and leave the list being walked
  // unchanged.
  for (auto& d : delayedDestroy_)
    if (d.object && Time::time >= d.at) Destroy(d.object.Get());
  std::erase_if(delayedDestroy_, [](const Delayed& d) { return !d.object || d.object->destroyed(); });

  // OnDestroy may destroy more; those go in the same pass.
  for (int guard = 0; guard < 1000 && (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()); ++guard) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingDestroyComponents_);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject* g = c->gameObject_;
      Disable(c);
      if (c->awoken_) c->OnDestroy();
      tasks_->StopAll(c);
      // The phase lists hold plain pointers, so the component must leave them before the erase
      // below frees it.
      Unlist(c);
      auto it = std::find_if(g->components_.begin(), g->components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it != g->components_.end()) g->components_.erase(it);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(pendingDestroy_);
    // An object freed earlier in this batch, say along with its parent, leaves an empty reference
    // and is skipped.
    for (auto& ref : objs)
      if (GameObject* g = ref.Get()) DestroyNow(g);
  }
}

void Runtime::DestroyNow(GameObject* root) {
  std::vector<GameObject*> order;  // pre-order
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    order.push_back(o);
    const auto& ch = o->transform_->children_;
    // Pushed in reverse so that children are popped in their own order. A root with children A and
    // B gives root, A, B, and the freeing loop then takes B, A, root.
    for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i]->gameObject());
  }
  // The hooks can run any code. If the root is gone after them, the pointers in the order list can
  // no longer be used and the freeing loop is skipped.
  const Ref<GameObject> alive(root);
  // Hooks run for the whole tree before any of it is freed here, so an OnDestroy can still reach
  // its relatives.
  for (GameObject* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      Disable(c);
      if (c->awoken_ && !c->destroyed_) c->OnDestroy();
      c->destroyed_ = true;
      tasks_->StopAll(c);
      Unlist(c);
    }
  }
  if (!alive) return;
  // Children first, so that each Transform leaves a parent that still exists.
  for (size_t i = order.size(); i-- > 0;) {
    GameObject* o = order[i];
    if (o->scene_) {
      std::unique_ptr<GameObject> owned = o->scene_->Take(o);
      owned.reset();
    }
  }
}

void Runtime::DontDestroyOnLoad(GameObject* g) {
  if (!g || g->IsTemplate()) return;
  // The whole tree moves, even when a child was passed in, so parents and children stay in one
  // scene.
  GameObject* root = g->transform_->root()->gameObject();
  if (root->scene_ == persistent_.get()) return;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Scene* from = o->scene_;
    persistent_->Add(from->Take(o));
    for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Scenes

void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

// One load is pending at a time: a second call replaces the first, whose handle is then no longer
// updated.
std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
  pendingLoad_ = std::make_shared<SceneLoad>();
  pendingLoad_->sceneName = name;
  return pendingLoad_;
}

bool Runtime::LoadSceneNow(const std::string& name) {
  SceneLoad load;
  load.sceneName = name;
  SwapScene(name, &load);
  return !load.failed;
}

void Runtime::SwapScene(const std::string& name, SceneLoad* load) {
  // Systems are told while the old scene's objects still exist, so they can let go of them.
  for (RuntimeSystem* s : systems_) s->SceneUnloading(*active_);
  for (GameObject* g : active_->RootObjects()) DestroyNow(g);
  pendingStart_.clear();
  CompactUpdatables();
  // The new scene becomes active before the builder runs, so objects instantiated without a parent
  // while building land in it.
  active_ = std::make_unique<Scene>(name);
  // With no builder set, every load counts as failed. The old scene is already gone by then, and
  // the new one stays active with whatever was built.
  bool ok = builder_ && builder_(name, *active_);
  if (!ok) Log::Error(fmt::format("Scene '{}' could not be loaded", name));
  if (load) {
    load->failed = !ok;
    load->progress = 1.0f;
    // Set on failure too, so a waiting caller has to check failed as well.
    load->isDone = true;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Shorthands

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  // The shorthands need a live runtime, as Current() is null when none exists.
  return Runtime::Current()->Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Runtime::Current()->Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) { Runtime::Current()->Destroy(object, delay); }
void Destroy(Component* component) { Runtime::Current()->Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { Runtime::Current()->DontDestroyOnLoad(object); }

}  // namespace tw
