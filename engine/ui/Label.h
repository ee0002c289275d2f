// Label: a line or block of text (UTF-8; "\n" breaks lines) drawn in its rect.
// fontSize is in interface units, so text scales with its canvas.
#pragma once
#include <array>
#include <span>
#include <string>

#include "engine/ui/Graphic.h"

namespace tw {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlignment> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, 9> kNames{"topLeft", "top",        "topRight", "left",       "center",
                                                       "right",   "bottomLeft", "bottom",   "bottomRight"};
    return kNames;
  }
};

class Label final : public Graphic {
  TW_COMPONENT(Label)

 public:
  Label() { raycastTarget = false; }
  Label(const Label&) = default;
  ~Label() override = default;

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::TopLeft;

  void Reflect(FieldVisitor& v) override;
  // "SetText" from authored events.
  bool Invoke(std::string_view method, const std::string& argument) override;
};

}  // namespace tw
