/*
 * Holds the process-wide table of layer names, built on first use, and searches it in order to
 * turn names into layer numbers and mask bits.
 */
#include "engine/core/Layers.h"

namespace tw {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

void Layers::SetNames(const std::array<std::string, kCount>& names) { Names() = names; }
void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}
int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold "", so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}
const std::string& Layers::LayerToName(int layer) {
  // Static, so the reference returned for an out-of-range layer stays valid.
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? Names()[layer] : kNone;
}
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // Unknown names give -1, an invalid shift; layers 0 and 3 give mask 9.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}
void Layers::Reset() {
  Names() = {};
  Names()[0] = "Default";
}

}  // namespace tw
