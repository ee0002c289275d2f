// ActiveList<T>: the enabled render components of one kind, so the renderer walks a
// flat list each frame instead of searching the scene. Components join in OnEnable and
// leave in OnDisable (and on destruction, so nothing ever dangles).
#pragma once
#include <algorithm>
#include <vector>

namespace tw {

template <class T>
class ActiveList {
 public:
  static void Add(T* item) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
  }
  // Order is of no consequence to drawing, so removal swaps with the last entry.
  static void Remove(T* item) {
    auto& v = Items();
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace tw
