// Image: a coloured quad, or a named sprite, filling part of its rect. Bars set its
// size (the same value as its UIRect's sizeDelta) or its fill amount directly.
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <span>
#include <string>

#include "engine/ui/Graphic.h"

namespace tw {

// Horizontal fills from the left (fillOrigin 1: from the right), vertical from the
// bottom (1: from the top), radial sweeps from the top (fillClockwise by default).
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, 3> kNames{"horizontal", "vertical", "radial"};
    return kNames;
  }
};

class Image final : public Graphic {
  TW_COMPONENT(Image)

 public:
  Image() = default;
  Image(const Image&) = default;
  ~Image() override = default;

  // Empty: a plain quad in `color`.
  std::string sprite;
  // The drawn part, 0..1; values outside (or NaN) draw as the nearest end (see fill()).
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The size in interface units: its UIRect's sizeDelta. Setting it gives the object a
  // UIRect if it has none.
  glm::vec2 size() const;
  void SetSize(glm::vec2 size);
  // fillAmount clamped to 0..1, with NaN as 0.
  float fill() const;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace tw
