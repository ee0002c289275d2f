// The sound-effect names played through SFXManager::PlaySound.
#pragma once
#include <span>

#include "engine/core/Reflect.h"

namespace tw {

// Defines the sound effects as fixed numbers and gives the enum a table of printable names. The
// values run from 0 to 18 without a gap and the names stand in the same order, so a new sound
// needs its string at the matching position.
enum class Sound : int {
  None = 0,
  Ballista = 1,
  Mortar = 2,
  TeslaZap = 3,
  Explosion = 4,
  BiPlaneGun = 5,
  ParticleCannon = 6,
  Shredder = 7,
  BallistaHit = 8,
  FrostHit = 9,
  ShredderHit = 10,
  BulletHit = 11,
  ParticleHit = 12,
  CoinLong = 13,
  CoinShort = 14,
  ButtonClick = 15,
  CritSmall = 16,
  CritBig = 17,
  Cards = 18,
};

template <>
struct EnumNames<Sound> {
  static std::span<const char* const> Get() {
    // Static storage keeps the array alive after Get returns, so the span handed out stays valid.
    static const char* const names[] = {"None",        "Ballista",    "Mortar",      "TeslaZap",   "Explosion",
                                        "BiPlaneGun",  "ParticleCannon", "Shredder", "BallistaHit", "FrostHit",
                                        "ShredderHit", "BulletHit",   "ParticleHit", "CoinLong",   "CoinShort",
                                        "ButtonClick", "CritSmall",   "CritBig",     "Cards"};
    return names;
  }
};

}  // namespace tw
