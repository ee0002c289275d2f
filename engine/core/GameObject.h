// GameObject: a named, layered node of a scene with its Transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace tw {

class Component;
class Transform;
class Scene;

// Owns its components, which point back at it. The Transform is one of them, and parent and child
// links are reached through it.
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;

  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Objects that belong to no scene are templates: they never run.
  bool IsTemplate() const { return scene_ == nullptr; }

  // The object's own flag, as set by SetActive, whatever its ancestors do.
  bool activeSelf() const { return activeSelf_; }
  // True only when the parent's state allows it too. It starts false although activeSelf starts
  // true.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  // Adds a component; on a live, active object its Awake and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves c empty. The caller only borrows this pointer.
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Takes ownership of a component built elsewhere, such as a clone. It must not be null, because
  // Attach writes to it at once.
  Component* AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  // The first match in the order of adding, or null. The dynamic_cast also accepts types derived
  // from T, so GetComponent<Component>() gives the Transform.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Appends without clearing, which lets GetComponentsInChildren gather a whole tree in one
  // vector.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Begins with this object itself, then climbs to the root, and ignores active state.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Compares exact type names, so unlike GetComponent it does not find a derived type by its base.
  // Null when nothing matches.
  Component* FindComponent(std::string_view typeName) const;

  // The hierarchy seen from objects (the Transform holds it).
  size_t ChildCount() const;
  GameObject* Child(size_t i) const;
  GameObject* Parent() const;

  // "SetActive" with "true"/"false", otherwise forwarded to every component.
  bool Invoke(std::string_view method, const std::string& argument);

 private:
  friend class Scene;
  friend class Runtime;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);

  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  Scene* scene_ = nullptr;
  // Borrowed from the first entry of components_, and so valid until the destructor removes that
  // entry.
  Transform* transform_ = nullptr;
  size_t sceneIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tw

namespace tw {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Templates are searched although they are not active in the hierarchy; otherwise a lookup
  // inside one would need includeInactive. This object is tried before its children.
  if (includeInactive || activeInHierarchy_ || IsTemplate())
    if (T* t = GetComponent<T>()) return t;
  for (size_t i = 0; i < ChildCount(); ++i)
    if (T* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const GameObject*> stack{this};
  // Pre-order, children in order: the same order every run.
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    // UpdateActiveInHierarchy leaves no child active below an inactive parent, so the whole
    // subtree is skipped.
    if (!includeInactive && !g->activeInHierarchy_ && !g->IsTemplate()) continue;
    g->GetComponents(out);
    // Pushed in reverse because the stack pops the last entry first: children A, B, C go on as C,
    // B, A, and A's subtree is finished before B is visited.
    for (size_t i = g->ChildCount(); i-- > 0;) stack.push_back(g->Child(i));
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->Parent())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace tw

#include "engine/core/Transform.h"
