// Slider: the value kept inside its range, the change event on real changes only,
// and the fill and knob anchors that show it.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/math/Numbers.h"
#include "engine/ui/UIRect.h"

namespace tw {

void Slider::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  Field(v, "minValue", minValue);
  Field(v, "maxValue", maxValue);
  Field(v, "wholeNumbers", wholeNumbers);
  // The raw field is visited, so an authored value may lie outside the range; value() conforms it
  // on each read.
  Field(v, "value", value_);
  Field(v, "direction", direction);
  Field(v, "fillRect", fillRect);
  Field(v, "handleRect", handleRect);
  Field(v, "onValueChanged", onValueChanged.calls);
}

// Places the fill and knob for the authored value without running onValueChanged.
void Slider::Awake() { UpdateParts(); }

float Slider::Conform(float v) const {
  // The bounds may be authored in reverse (minValue 10, maxValue 0); std::clamp needs the lower
  // one first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // std::clamp would pass NaN through, since its comparisons with NaN are all false.
  if (std::isnan(v)) return lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? RoundHalfEven(v) : v;
}

float Slider::value() const { return Conform(value_); }

void Slider::Store(float v, bool notify) {
  // NaN from a broken computation leaves the value alone rather than jumping to an end.
  if (std::isnan(v)) return;
  // Compared as listeners would read it: a raw 5 in a 0 to 1 range already reads as 1, so setting
  // 1 stores 1 and fires nothing.
  const float before = value();
  value_ = Conform(v);
  // The parts move before the event, so a listener finds value() and the anchors in agreement.
  UpdateParts();
  if (notify && value_ != before) onValueChanged.Invoke();
}

void Slider::SetValue(float v) { Store(v, true); }
void Slider::SetValueWithoutNotify(float v) { Store(v, false); }

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below.
  if (minValue == maxValue) return 0.0f;
  // Reversed bounds work too, as both differences are negative: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::PointerDrag(glm::vec2 p) {
  const ScreenRect r = FrameOf(gameObject()).rect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const int axis = horizontal ? 0 : 1;
  // A rect with no extent along the axis has no position to read and would divide by zero.
  if (r.size[axis] <= 0.0f) return;
  float t = (p[axis] - r.min[axis]) / r.size[axis];
  // Screen y grows upwards, so only RightToLeft and TopToBottom are flipped. With min 100 and
  // width 200, a press at x = 150 gives 0.25, or 0.75 for RightToLeft.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::UpdateParts() const {
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  const float t = normalizedValue();
  if (UIRect* fill = fillRect.Get()) {
    // Only the anchors along the slider's axis are written. At t = 0.25 the fill spans 0 to 0.25,
    // or 0.75 to 1 when reversed.
    fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : t;
  }
  if (UIRect* handle = handleRect.Get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
}

bool Slider::Invoke(std::string_view method, const std::string& argument) {
  if (method != "SetValue") return false;
  char* end = nullptr;
  const float v = std::strtof(argument.c_str(), &end);
  // strtof leaves end at the start when it found no number. Text after a valid number is ignored.
  if (end == argument.c_str()) return false;
  SetValue(v);
  return true;
}

}  // namespace tw
