// Scene: owns its objects in creation order; the hierarchy lives in their Transforms.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace tw {

class Runtime;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // A new active object with nothing but its Transform.
  GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

  // Takes over a batch of template objects (every object of the trees, parents before
  // children), then wakes them: Awake and OnEnable of every active object, in order.
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects);

  // Every live object, in creation order.
  std::vector<GameObject*> Objects() const;
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const { return liveCount_; }
  // First object with this name (active or not), in creation order.
  GameObject* Find(std::string_view name) const;

 private:
  friend class Runtime;
  friend class GameObject;
  void Add(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Take(GameObject* object);
  void Compact();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t liveCount_ = 0;
  bool needsCompact_ = false;
};

}  // namespace tw
