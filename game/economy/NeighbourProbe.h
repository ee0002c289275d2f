// NeighbourProbe: how a building finds a map feature beside it. Four short rays drop onto
// the four orthogonal neighbour cells, and a hit counts only when its object carries the
// wanted feature at the building's own height.
#pragma once
#include <array>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace tw {

class Collider;

class NeighbourProbe {
 public:
  // Feature heights closer than this are the same ground level.
  static constexpr float kSameHeight = 0.001f;

  // The collider each ray hit, in the order +x, -x, +z, -z; null where a ray hit nothing.
  // Rays start one unit above the building, run one unit along its down axis, and skip
  // triggers.
  static std::array<Collider*, 4> Cast(const Component* building, LayerMask mask);

  // The feature of type T on the hit collider's object, or null.
  template <class T>
  static T* FeatureOf(const Collider* hit);

  static bool SameHeight(float a, float b) { return std::fabs(a - b) <= kSameHeight; }
};

}  // namespace tw

#include "engine/physics/Collider.h"

namespace tw {
template <class T>
T* NeighbourProbe::FeatureOf(const Collider* hit) {
  if (!hit || !hit->gameObject() || hit->gameObject()->destroyed()) return nullptr;
  return hit->gameObject()->GetComponent<T>();
}
}  // namespace tw
