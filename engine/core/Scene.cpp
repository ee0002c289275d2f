/*
 * Holds game objects in a vector of owning pointers and hands out raw pointers to them. Each
 * object stores its slot number, so Take() finds it without a search and leaves a null slot
 * behind; Compact() later closes the holes and renumbers. Between the two, null slots are normal,
 * so the queries skip them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace tw {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Children before parents, so that no Transform outlives the one it points at.
  for (size_t i = objects_.size(); i-- > 0;) objects_[i].reset();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto g = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = g.get();
  if (parent) raw->transform()->SetParent(parent, false);
  Add(std::move(g));
  // Runs after Add(), so scene_ and sceneIndex_ are already set when activation is worked out.
  raw->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
  return raw;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  ++liveCount_;
}

// The object must be in this scene with a current sceneIndex_. The slot stays in place, so the
// indices of the others remain right until Compact().
std::unique_ptr<GameObject> Scene::Take(GameObject* object) {
  auto& slot = objects_[object->sceneIndex_];
  std::unique_ptr<GameObject> out = std::move(slot);
  needsCompact_ = true;
  --liveCount_;
  return out;
}

void Scene::Compact() {
  if (!needsCompact_) return;
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  // With slots [A, null, C], C moves from index 2 to 1 and must be told, or a later Take(C) would
  // reach the wrong slot.
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  needsCompact_ = false;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
  std::vector<GameObject*> raw;
  raw.reserve(objects.size());
  for (auto& o : objects) {
    // Add() moves the ownership away, so the plain pointers are kept for the waking pass, which
    // starts once the whole batch is in the scene.
    raw.push_back(o.get());
    Add(std::move(o));
  }
  // Roots propagate activation down their trees, which wakes them in pre-order.
  for (GameObject* g : raw)
    if (!g->transform()->parent()) g->UpdateActiveInHierarchy(true);
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(liveCount_);
  for (const auto& o : objects_)
    if (o && !o->destroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyed() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyed() && o->name == name) return o.get();
  return nullptr;
}

}  // namespace tw
