// Canvas: the root of an interface tree. A screen-space canvas covers the screen (the
// HUD, menus); a world-space canvas is a panel that belongs to a map object: its
// object's world position is projected through the main camera, the panel's rect is
// placed there (offset by its UIRect's anchoredPosition) and pushed back on screen.
//
// Scale: the interface is authored at referenceWidth x referenceHeight units; on a
// screen of another size one unit becomes (screen / reference) pixels, blended between
// width and height by matchWidthOrHeight (0 width, 1 height) in log space, then times
// scaleFactor (the player's interface scale setting multiplies into it).
#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace tw {

enum class RenderMode { ScreenSpace, WorldSpace };

template <>
struct EnumNames<RenderMode> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, 2> kNames{"screenSpace", "worldSpace"};
    return kNames;
  }
};

class Canvas final : public Component {
  TW_COMPONENT(Canvas)

 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpace;
  float referenceWidth = 1280.0f;
  float referenceHeight = 720.0f;
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;
  // Higher orders draw on top and get the pointer first.
  int sortingOrder = 0;

  // Pixels per interface unit at the current screen size, scaleFactor included.
  float ScaleOnScreen() const;
  // The frame its children are laid out in.
  UiFrame RootFrame() const;
  // A canvas inside another canvas's tree is laid out as a plain rect of that tree.
  bool IsRootCanvas() const;

  // Enabled root canvases, back to front: sortingOrder, then creation order.
  static std::vector<Canvas*> SortedCanvases();

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_ = 0;
};

}  // namespace tw
