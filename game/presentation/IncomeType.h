// Statistics categories of income.
#pragma once
#include <span>

#include "engine/core/Reflect.h"

namespace tw {

// The values index the tracker's income totals, so the names below must keep the same order as the
// enumerators.
enum class IncomeType : int { Monster, House, Haunted, Bonus };

template <>
struct EnumNames<IncomeType> {
  static std::span<const char* const> Get() {
    static const char* const names[] = {"Monster", "House", "Haunted", "Bonus"};
    return names;
  }
};

}  // namespace tw
