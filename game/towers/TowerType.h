// The tower kinds, with two pseudo kinds: DOT (credited with damage over time) and
// Global (the bonuses every kind shares). Arrays indexed by kind have kTowerTypeCount entries.
#pragma once
#include <array>
#include <span>

#include "engine/core/Reflect.h"

namespace tw {

enum class TowerType : int {
  Crossbow = 0,
  Morter = 1,
  TeslaCoil = 2,
  Frost = 3,
  Obelisk = 4,
  FlameThrower = 5,
  PoisonSprayer = 6,
  Siphon = 7,
  Radar = 8,
  ParticleCannon = 9,
  DOT = 10,
  Global = 11,
  Shredder = 12,
  Encampment = 13,
  Lookout = 14,
};
constexpr int kTowerTypeCount = 15;

// The twelve real kinds, in value order.
constexpr std::array<TowerType, 12> kRealTowerTypes = {
    TowerType::Crossbow,     TowerType::Morter,        TowerType::TeslaCoil, TowerType::Frost,
    TowerType::Obelisk,      TowerType::FlameThrower,  TowerType::PoisonSprayer, TowerType::Radar,
    TowerType::ParticleCannon, TowerType::Shredder,    TowerType::Encampment, TowerType::Lookout};

template <>
struct EnumNames<TowerType> {
  static std::span<const char* const> Get() {
    static const char* const names[] = {"Crossbow", "Morter",         "TeslaCoil", "Frost",    "Obelisk",
                                        "FlameThrower", "PoisonSprayer", "Siphon",   "Radar",    "ParticleCannon",
                                        "DOT",      "Global",         "Shredder",  "Encampment", "Lookout"};
    return names;
  }
};

}  // namespace tw
