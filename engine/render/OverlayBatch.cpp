// Quads in pixel space, grouped into runs by atlas page; clipping cuts quads on the CPU
// so that no extra draw call or scissor state is needed.
#include "engine/render/OverlayBatch.h"

#include <algorithm>

namespace tw {

void OverlayBatch::Clear() {
  vertices_.clear();
  runs_.clear();
  clipW_ = 0;
}

void OverlayBatch::SetClip(float x, float y, float w, float h) {
  clipX_ = x;
  clipY_ = y;
  clipW_ = w;
  clipH_ = h;
}

void OverlayBatch::Quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, const Color& c,
                        int page) {
  if (w <= 0 || h <= 0 || c.a <= 0) return;
  if (clipW_ > 0) {
    const float x0 = std::max(x, clipX_), y0 = std::max(y, clipY_);
    const float x1 = std::min(x + w, clipX_ + clipW_), y1 = std::min(y + h, clipY_ + clipH_);
    if (x1 <= x0 || y1 <= y0) return;
    const float du = (u1 - u0) / w, dv = (v1 - v0) / h;
    u0 += (x0 - x) * du;
    v0 += (y0 - y) * dv;
    u1 = u0 + (x1 - x0) * du;
    v1 = v0 + (y1 - y0) * dv;
    x = x0, y = y0, w = x1 - x0, h = y1 - y0;
  }
  if (runs_.empty() || runs_.back().page != page) runs_.push_back({page, vertices_.size(), 0});
  const OverlayVertex a{{x, y}, {u0, v0}, c}, b{{x + w, y}, {u1, v0}, c}, d{{x + w, y + h}, {u1, v1}, c},
      e{{x, y + h}, {u0, v1}, c};
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
  runs_.back().count += 6;
}

void OverlayBatch::AddRect(float x, float y, float w, float h, const Color& color) {
  // The centre of the white corner: page 0 of any font; a page number that stays the
  // current run's keeps text and rectangles in one draw.
  const float t = 2.0f / Font::kPageSize;
  const int page = runs_.empty() ? 0 : runs_.back().page;
  Quad(x, y, w, h, t, t, t, t, color, page);
}

void OverlayBatch::AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& color) {
  if (color.a <= 0) return;
  const float t = 2.0f / Font::kPageSize;
  const int page = runs_.empty() ? 0 : runs_.back().page;
  if (runs_.empty()) runs_.push_back({page, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), {{a, {t, t}, color}, {b, {t, t}, color}, {c, {t, t}, color}});
  runs_.back().count += 3;
}

void OverlayBatch::AddFrame(float x, float y, float w, float h, float t, const Color& color) {
  AddRect(x, y, w, t, color);
  AddRect(x, y + h - t, w, t, color);
  AddRect(x, y + t, t, h - 2 * t, color);
  AddRect(x + w - t, y + t, t, h - 2 * t, color);
}

glm::vec2 OverlayBatch::AddText(Font& font, std::string_view utf8, float x, float y, int pixelSize,
                                const Color& color, TextAlign align, float boxWidth) {
  scratch_.clear();
  const glm::vec2 size = font.Layout(utf8, pixelSize, align, boxWidth, &scratch_);
  const float s = 1.0f / Font::kPageSize;
  for (const PlacedGlyph& g : scratch_) {
    const Glyph& gl = *g.glyph;
    Quad(x + g.x, y + g.y, g.w, g.h, gl.x * s, gl.y * s, (gl.x + gl.w) * s, (gl.y + gl.h) * s, color, gl.page);
  }
  return size;
}

}  // namespace tw
