// Targeting rules. The value names are shown to the player as they stand.
#pragma once
#include <span>

#include "engine/core/Reflect.h"

namespace tw {

enum class Priority : int {
  默认 = 0,
  空血 = 1,
  多血 = 2,
  重甲 = 3,
  重盾 = 4,
  少血 = 5,
  轻甲 = 6,
  轻盾 = 7,
  移动最快 = 8,
  移动最慢 = 9,
  标记 = 10,
};
constexpr int kPriorityCount = 11;

template <>
struct EnumNames<Priority> {
  static std::span<const char* const> Get() {
    static const char* const names[] = {"默认", "空血", "多血", "重甲", "重盾", "少血",
                                        "轻甲", "轻盾", "移动最快", "移动最慢", "标记"};
    return names;
  }
};

}  // namespace tw
