// Font: one FreeType face found through fontconfig (a CJK face: the interface is in
// Chinese), with glyphs rasterised on demand at the exact pixel size they are drawn at
// into R8 atlas pages. The renderer uploads pages that changed; layout and measuring
// are CPU-only, so they work headless.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace tw {

enum class TextAlign { Left, Center, Right };

struct Glyph {
  int page = 0;
  // Rectangle in the page, in pixels; empty for spaces.
  int x = 0, y = 0, w = 0, h = 0;
  // Offset of the bitmap's top-left from the pen on the baseline (y down).
  int left = 0, top = 0;
  float advance = 0;
};

// One glyph placed by Layout: its screen rectangle (y down) and where it sits in the atlas.
struct PlacedGlyph {
  float x, y, w, h;
  const Glyph* glyph;
};

class Font {
 public:
  static constexpr int kPageSize = 1024;
  // A white corner of every page, so flat rectangles share a batch with text.
  static constexpr int kWhiteTexel = 1;

  struct Page {
    std::vector<uint8_t> pixels;
    bool dirty = true;
    int shelfX = 0, shelfY = 0, shelfH = 0;
  };

  // The face named `family`, else any installed face covering Han characters.
  // Null with `error` set when there is none.
  static std::unique_ptr<Font> Load(std::string* error, const std::string& family = "WenQuanYi Micro Hei");
  static std::unique_ptr<Font> LoadFile(const std::string& path, std::string* error);
  // Asks fontconfig; "" when nothing fits.
  static std::string FindFontFile(const std::string& family);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  // Rasterises on first use. Characters the face lacks get its missing-glyph box.
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
  bool HasGlyph(char32_t codepoint) const;
  float LineHeight(int pixelSize);
  float Ascender(int pixelSize);

  // Lines split at "\n"; each line aligned inside [0, boxWidth] (or around 0 when
  // boxWidth is 0 and the alignment is centre or right). Returns the text's size.
  glm::vec2 Layout(std::string_view utf8, int pixelSize, TextAlign align, float boxWidth,
                   std::vector<PlacedGlyph>* out);
  glm::vec2 Measure(std::string_view utf8, int pixelSize) { return Layout(utf8, pixelSize, TextAlign::Left, 0, nullptr); }

  std::vector<Page>& pages() { return pages_; }
  // A copy of a glyph's coverage, row by row (tests and tools).
  std::vector<uint8_t> GlyphPixels(const Glyph& g) const;

 private:
  Font() = default;
  void SetSize(int pixelSize);
  bool Allocate(int w, int h, int& page, int& x, int& y);
  void AddPage();

  void* library_ = nullptr;
  void* face_ = nullptr;
  std::string path_;
  int currentSize_ = 0;
  std::map<uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
};

}  // namespace tw
