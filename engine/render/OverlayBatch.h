// OverlayBatch: screen-space quads for the interface (flat rectangles, images, text),
// collected during a frame and drawn by the renderer in as few calls as the atlas
// pages allow. Coordinates are pixels with the origin at the top left, y down.
#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Reflect.h"
#include "engine/render/Font.h"

namespace tw {

struct OverlayVertex {
  glm::vec2 position;
  glm::vec2 uv;
  Color color;
};

class OverlayBatch {
 public:
  struct Run {
    int page;
    size_t first;
    size_t count;
  };

  void Clear();
  void AddRect(float x, float y, float w, float h, const Color& color);
  // A flat triangle (radial fills); no clipping.
  void AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Color& color);
  // A rectangle's outline `thickness` pixels wide, inside the rectangle.
  void AddFrame(float x, float y, float w, float h, float thickness, const Color& color);
  // Text whose first line's top is at y; aligned inside [x, x + boxWidth].
  glm::vec2 AddText(Font& font, std::string_view utf8, float x, float y, int pixelSize, const Color& color,
                    TextAlign align = TextAlign::Left, float boxWidth = 0);
  // Keeps later quads inside a rectangle (a scrolled list); width 0 turns it off.
  void SetClip(float x, float y, float w, float h);

  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 6); }

 private:
  void Quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, const Color& c, int page);
  std::vector<OverlayVertex> vertices_;
  std::vector<Run> runs_;
  std::vector<PlacedGlyph> scratch_;
  float clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
};

}  // namespace tw
