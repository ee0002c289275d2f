// InterfaceDrawer: draws every engine/ui element into the overlay in the UiSystem's own
// layout order, so what is drawn is exactly what the pointer test hits.
#pragma once

namespace tw {

class Renderer;
class OverlayBatch;

class InterfaceDrawer {
 public:
  // Panels and images as quads (with their fill), labels as text at the canvas's pixel
  // scale, selectables tinted by hover and press state.
  static void Draw(Renderer& renderer, OverlayBatch& batch);
};

}  // namespace tw
