// When a battle cry fires.
#pragma once
#include <span>

#include "engine/core/Reflect.h"

namespace tw {

// Tells a battle cry which event sets it off; the names below follow the same order, so both must
// change together.
enum class BattleCryTrigger : int { Death, Spawn, NearEnd, ArmorBreak, ShieldBreak };

template <>
struct EnumNames<BattleCryTrigger> {
  static std::span<const char* const> Get() {
    static const char* const names[] = {"Death", "Spawn", "NearEnd", "ArmorBreak", "ShieldBreak"};
    return names;
  }
};

}  // namespace tw
