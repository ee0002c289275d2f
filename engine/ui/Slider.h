// Slider: a value between minValue and maxValue, set by pressing and dragging along its
// rect or from code. onValueChanged runs only when the value really changes (after
// clamping and, with wholeNumbers, rounding halves to even); SetValueWithoutNotify
// never runs it. Listeners read value().
#pragma once
#include <array>
#include <span>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace tw {

class UIRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, 4> kNames{"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
    return kNames;
  }
};

class Slider final : public Selectable {
  TW_COMPONENT(Slider)

 public:
  Slider() = default;
  Slider(const Slider&) = default;
  ~Slider() override = default;

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Optional parts whose anchors follow the value: the filled bar and the knob.
  Ref<UIRect> fillRect;
  Ref<UIRect> handleRect;
  Event onValueChanged;

  // Always inside the range (and whole with wholeNumbers), whatever was authored.
  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  // "SetValue" with a number, from authored events.
  bool Invoke(std::string_view method, const std::string& argument) override;

 protected:
  void PointerDown(glm::vec2 p) override { PointerDrag(p); }
  void PointerDrag(glm::vec2 p) override;

 private:
  float Conform(float v) const;
  void Store(float v, bool notify);
  void UpdateParts() const;

  float value_ = 0.0f;
};

}  // namespace tw
