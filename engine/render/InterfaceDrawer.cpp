// Interface elements to overlay quads. UI rects are bottom-left pixels; the overlay's
// are top-left, so every rect is flipped against the screen height here.
#include "engine/render/InterfaceDrawer.h"

// Built only alongside engine/ui.

#include <algorithm>
#include <cmath>

#include "engine/math/Numbers.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace tw {
namespace {

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void DrawImage(OverlayBatch& batch, const Image& img, float x, float y, float w, float h, const Color& c) {
  const float f = img.fill();
  if (f <= 0.0f) return;
  switch (img.fillMethod) {
    case FillMethod::Horizontal: {
      const float fw = w * f;
      batch.AddRect(img.fillOrigin == 1 ? x + w - fw : x, y, fw, h, c);
      break;
    }
    case FillMethod::Vertical: {
      const float fh = h * f;
      // Origin 0 fills from the bottom, which is the larger y on the overlay.
      batch.AddRect(x, img.fillOrigin == 1 ? y : y + h - fh, w, fh, c);
      break;
    }
    case FillMethod::Radial: {
      if (f >= 1.0f) {
        batch.AddRect(x, y, w, h, c);
        break;
      }
      // A fan from the centre, starting at the top; steps fine enough for a cooldown dial.
      const glm::vec2 centre{x + w * 0.5f, y + h * 0.5f};
      const int steps = std::max(1, static_cast<int>(std::ceil(f * 48)));
      const float dir = img.fillClockwise ? 1.0f : -1.0f;
      auto at = [&](float t) {
        const float a = t * 2.0f * mathf::kPi * dir;
        // Past the rect's inscribed circle up to its corners: a square dial fills fully.
        return centre + glm::vec2(std::sin(a) * w * 0.71f, -std::cos(a) * h * 0.71f);
      };
      batch.SetClip(x, y, w, h);
      for (int i = 0; i < steps; ++i) {
        const float t0 = f * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = f * static_cast<float>(i + 1) / static_cast<float>(steps);
        glm::vec2 a = at(t0), b = at(t1);
        // Triangles are not clipped; pull the points back inside the rect.
        a = glm::clamp(a, glm::vec2(x, y), glm::vec2(x + w, y + h));
        b = glm::clamp(b, glm::vec2(x, y), glm::vec2(x + w, y + h));
        batch.AddTriangle(centre, a, b, c);
      }
      batch.SetClip(0, 0, 0, 0);
      break;
    }
  }
}

void DrawLabel(Renderer& r, OverlayBatch& batch, const Label& label, float x, float y, float w, float h,
               float pixelsPerUnit, const Color& c) {
  Font* font = r.font();
  if (!font || label.text.empty()) return;
  // Rasterised at the final pixel size: crisp at any interface scale.
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * pixelsPerUnit)));
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  const float textH = font->Measure(label.text, px).y;
  const float top = row == 0 ? y : row == 1 ? y + (h - textH) * 0.5f : y + h - textH;
  batch.AddText(*font, label.text, x, std::round(top), px, c, align, w);
}

}  // namespace

void InterfaceDrawer::Draw(Renderer& r, OverlayBatch& batch) {
  const float screenH = static_cast<float>(r.pixelHeight());
  for (const UiElement& e : UiSystem::Layout()) {
    if (!e.frame.visible || !e.object) continue;
    const ScreenRect s = e.screen;
    const float x = s.min.x, y = screenH - s.max().y, w = s.size.x, h = s.size.y;
    const Selectable* sel = e.object->GetComponent<Selectable>();
    const Color tint = sel ? sel->tint() : Color::White();
    const float ppu = std::fabs(e.frame.scale.y);
    for (const auto& comp : e.object->components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (const auto* panel = dynamic_cast<const Panel*>(comp.get())) {
        batch.AddRect(x, y, w, h, Mul(panel->color, tint));
      } else if (const auto* img = dynamic_cast<const Image*>(comp.get())) {
        DrawImage(batch, *img, x, y, w, h, Mul(img->color, tint));
      } else if (const auto* label = dynamic_cast<const Label*>(comp.get())) {
        DrawLabel(r, batch, *label, x, y, w, h, ppu, label->color);
      }
    }
  }
}

}  // namespace tw

