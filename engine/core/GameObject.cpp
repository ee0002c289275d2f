/*
 * Owns an object's components and keeps its active state in step with its ancestors. The
 * constructor puts a Transform first in the list; Attach adds the others and wakes them when the
 * object is already live. SetActive changes the object's own flag, and UpdateActiveInHierarchy
 * carries the effect down the tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Transform.h"

namespace tw {

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go last-added first; the Transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  // Colliders pick the new layer up at their next sync.
  transform_->SetLocalPosition(transform_->localPosition());
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_ && activeInHierarchy_) {
    Runtime* rt = Runtime::Current();
    if (!raw->awoken_) {
      // Set before the call, so code reached from Awake already sees the component as awoken.
      raw->awoken_ = true;
      raw->Awake();
    }
    // Awake may have disabled or destroyed the component, so both flags are read after it.
    if (raw->enabled_ && !raw->destroyed_) rt->Enable(raw);
  }
}

Component* GameObject::FindComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (typeName == c->TypeName()) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (IsTemplate()) return;
  const Transform* p = transform_->parent();
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

// An object is active when its parent is and its own flag is set. If a parent wakes while a
// child's own flag is false, the child computes false, matches its old state and stops there,
// leaving its subtree asleep. Otherwise an object's own components are handled before its
// children.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) {
    // Children may still differ (a child re-activated under an active parent is handled by its own call).
    return;
  }
  activeInHierarchy_ = now;
  Runtime* rt = Runtime::Current();
  if (now) {
    rt->Wake(this);
  } else {
    for (auto& c : components_) {
      rt->Disable(c.get());
      rt->tasks().StopAll(c.get());
    }
  }
  for (Transform* child : transform_->children()) child->gameObject()->UpdateActiveInHierarchy(now);
}

size_t GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::Child(size_t i) const { return transform_->GetChild(i)->gameObject(); }
GameObject* GameObject::Parent() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

bool GameObject::Invoke(std::string_view method, const std::string& argument) {
  if (method == "SetActive") {
    SetActive(argument == "true" || argument == "1" || argument == "True");
    return true;
  }
  bool any = false;
  // The index and the fresh size keep the loop valid if a called method adds components. The |=
  // does not short-circuit, so later components are called even after one has accepted.
  for (size_t i = 0; i < components_.size(); ++i) any |= components_[i]->Invoke(method, argument);
  return any;
}

}  // namespace tw
