// Components for the content tests: one field of every reflected kind, and what Awake saw.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace tw::testing {

// Gives the fixture content something to fill in. The loader reaches a Probe's fields through
// Reflect, and Awake then copies a few of them aside, so a test can tell what was set at that
// moment from what was set later.
enum class ProbeKind { Alpha, Beta, Nearest };

}  // namespace tw::testing

// Names are indexed by enum value, so their order must follow ProbeKind: Nearest is 2 and gets the
// third entry. The array is static because the returned span only points at it.
template <>
struct tw::EnumNames<tw::testing::ProbeKind> {
  static std::span<const char* const> Get() {
    static const char* const names[] = {"Alpha", "Beta", "最近"};
    return names;
  }
};

namespace tw::testing {

struct ProbeStats {
  int hp = 0;
  float armor = 0;
  void Reflect(FieldVisitor& v) {
    Field(v, "hp", hp);
    Field(v, "armor", armor);
  }
};

class Marker : public Component {
  TW_COMPONENT(Marker)
};

class Probe : public Component {
  TW_COMPONENT(Probe)
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  glm::vec2 offset{0};
  glm::vec3 dir{0};
  Color tint;
  Color fill;
  LayerMask mask;
  ProbeKind kind = ProbeKind::Alpha;
  Ref<Probe> other;
  Ref<GameObject> target;
  Ref<Transform> point;
  Ref<Probe> shot;
  Ref<GameObject> shotObject;
  std::vector<Ref<Probe>> links;
  std::vector<int> numbers;
  ProbeStats stats;
  std::vector<ProbeStats> levels;

  // What Awake saw: fields must already be set when it runs.
  int countAtAwake = -1;
  bool otherSetAtAwake = false;
  int awakeCalls = 0;

  void Reflect(FieldVisitor& v) override {
    // The only field marked as required; the others keep their defaults when content leaves them
    // out.
    Field(v, "count", count, kFieldRequired);
    Field(v, "speed", speed);
    Field(v, "on", on);
    Field(v, "label", label);
    Field(v, "offset", offset);
    Field(v, "dir", dir);
    Field(v, "tint", tint);
    Field(v, "fill", fill);
    Field(v, "mask", mask);
    Field(v, "kind", kind);
    Field(v, "other", other);
    Field(v, "target", target);
    Field(v, "point", point);
    Field(v, "shot", shot);
    Field(v, "shotObject", shotObject);
    Field(v, "links", links);
    Field(v, "numbers", numbers);
    Field(v, "stats", stats);
    Field(v, "levels", levels);
  }
  void Awake() override {
    ++awakeCalls;
    countAtAwake = count;
    // True only if the reference already leads to a live object.
    otherSetAtAwake = static_cast<bool>(other);
  }
};

inline void RegisterTestComponents() {
  ComponentRegistry::Register<Probe>();
  ComponentRegistry::Register<Marker>();
}

}  // namespace tw::testing
