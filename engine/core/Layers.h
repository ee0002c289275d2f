// The 32 object layers, named by content/project.json. Physics queries take masks
// built from these names.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tw {

// A set of layers, authored as a list of layer names.
struct LayerMask {
  uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

class Layers {
 public:
  static constexpr int kCount = 32;
  // Unnamed layers are "". Layer 0 is "Default" unless the project says otherwise.
  static void SetNames(const std::array<std::string, kCount>& names);
  static void SetName(int layer, std::string name);
  // -1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // A mask with the bit of each named layer; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void Reset();
};

}  // namespace tw
