// Font lookup (fontconfig), rasterising (FreeType) and shelf packing into atlas pages.
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace tw {
namespace {

constexpr int kMaxPages = 16;
// One sample character decides whether a face counts as covering Han; the rest of its coverage is
// not examined.
constexpr char32_t kHanProbe = 0x5854;  // 塔

// FcFontMatch returns the closest installed font rather than failing when the requested one is
// absent, so the result can be of another family. With needHan set, a match whose character set
// lacks the probe gives an empty path. The pattern is altered by the substitutions but stays the
// caller's to destroy.
std::string Match(FcPattern* pattern, bool needHan) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  std::string path;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* cs = nullptr;
    const bool hasHan = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                        FcCharSetHasChar(cs, kHanProbe);
    // The string belongs to the match pattern, so it is copied into path before that pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && (!needHan || hasHan))
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  return path;
}

}  // namespace

std::string Font::FindFontFile(const std::string& family) {
  if (!FcInit()) return "";
  // The named family first, if fontconfig gives that and not a stand-in without Han.
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::string path = Match(p, true);
  FcPatternDestroy(p);
  if (!path.empty()) return path;
  // Any face that covers Han characters.
  p = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, kHanProbe);
  FcPatternAddCharSet(p, FC_CHARSET, cs);
  FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  // The character set in the pattern only steers the ranking, so the winner is still checked for
  // the probe character.
  path = Match(p, true);
  FcCharSetDestroy(cs);
  FcPatternDestroy(p);
  return path;
}

std::unique_ptr<Font> Font::Load(std::string* error, const std::string& family) {
  const std::string path = FindFontFile(family);
  if (path.empty()) {
    if (error) *error = "no font with Chinese characters found (install fonts-wqy-microhei)";
    return nullptr;
  }
  return LoadFile(path, error);
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    if (error) *error = "FreeType failed to start";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    if (error) *error = "cannot open font " + path;
    return nullptr;
  }
  // From here the Font owns both handles and its destructor releases them; the failure paths above
  // had to do so by hand.
  std::unique_ptr<Font> f(new Font());
  f->library_ = lib;
  f->face_ = face;
  f->path_ = path;
  // Allocate reads pages_.back(), so one page must exist before the first glyph is requested.
  f->AddPage();
  return f;
}

Font::~Font() {
  // The face was created from the library, so it goes first.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::AddPage() {
  Page p;
  p.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
  // The white corner: 4 × 4 so that sampling its centre never bleeds.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.pixels[static_cast<size_t>(y * kPageSize + x)] = 255;
  // The first shelf starts to the right of the white corner, and its height of 4 makes the next
  // shelf start at y = 5 or lower, so glyphs never overwrite the corner.
  p.shelfX = 6;
  p.shelfY = 0;
  p.shelfH = 4;
  pages_.push_back(std::move(p));
}

// Shelf packing on the last page only: glyphs go left to right, and a full row opens a new shelf
// below the tallest glyph so far. With shelfX at 1010, a glyph 20 wide needs 1031 of 1024 pixels,
// so it moves to x = 0 on the next shelf. When the height runs out a new page is added, and space
// left on earlier pages is not revisited. The outputs are set only on success.
bool Font::Allocate(int w, int h, int& page, int& x, int& y) {
  const int pad = 1;
  if (w + pad > kPageSize || h + pad > kPageSize) return false;
  for (;;) {
    Page& p = pages_.back();
    if (p.shelfX + w + pad > kPageSize) {
      p.shelfY += p.shelfH + pad;
      p.shelfX = 0;
      p.shelfH = 0;
    }
    if (p.shelfY + h + pad <= kPageSize) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += w + pad;
      p.shelfH = std::max(p.shelfH, h);
      return true;
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    AddPage();
  }
}

// The size is state of the shared face, so it must be set before glyphs are loaded or metrics
// read. Callers clamp to at least 1, so the initial currentSize_ of 0 never matches and the first
// call reaches FreeType.
void Font::SetSize(int pixelSize) {
  if (pixelSize == currentSize_) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(pixelSize));
  currentSize_ = pixelSize;
}

bool Font::HasGlyph(char32_t cp) const { return FT_Get_Char_Index(static_cast<FT_Face>(face_), cp) != 0; }

const Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Size in the high 32 bits, code point in the low: U+5854 at 16 pixels gives 0x1000005854.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  SetSize(pixelSize);
  auto face = static_cast<FT_Face>(face_);
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    // FreeType advances are in 1/64 pixel: 640 means 10 pixels.
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0) {
      if (Allocate(w, h, g.page, g.x, g.y)) {
        Page& p = pages_[static_cast<size_t>(g.page)];
        // Source rows are pitch bytes apart, which can exceed w, while atlas rows are kPageSize
        // apart, so the copy goes row by row.
        for (int row = 0; row < h; ++row)
          std::copy_n(bm.buffer + row * bm.pitch, w, p.pixels.begin() + (g.y + row) * kPageSize + g.x);
        p.dirty = true;
        // Set only once the glyph has a place. A dropped glyph keeps zero size but its advance, so
        // Layout leaves a gap instead of drawing wrong texels.
        g.w = w;
        g.h = h;
      } else {
        Log::Error("font atlas is full; glyph dropped");
      }
    }
  }
  // Failures are cached too, so a dropped glyph is neither retried nor logged again at that size.
  // Map nodes do not move on insertion, which keeps the references returned here and the pointers
  // stored in PlacedGlyph valid as the cache grows.
  return glyphs_.emplace(key, g).first->second;
}

float Font::LineHeight(int pixelSize) {
  SetSize(std::clamp(pixelSize, 1, 512));
  return static_cast<float>(static_cast<FT_Face>(face_)->size->metrics.height) / 64.0f;
}

float Font::Ascender(int pixelSize) {
  SetSize(std::clamp(pixelSize, 1, 512));
  return static_cast<float>(static_cast<FT_Face>(face_)->size->metrics.ascender) / 64.0f;
}

// Each line is walked twice: once to sum its advances, since alignment needs the width, and once
// to place glyphs if out is given. Empty text still counts as one line, and a trailing newline
// adds an empty one, so "ab\n" is two lines high. Entries are appended to out without clearing it.
glm::vec2 Font::Layout(std::string_view utf8, int pixelSize, TextAlign align, float boxWidth,
                       std::vector<PlacedGlyph>* out) {
  const std::u32string text = DecodeUtf8(utf8);
  const float lineH = LineHeight(pixelSize);
  const float ascent = Ascender(pixelSize);
  float maxW = 0;
  int lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    float w = 0;
    for (size_t i = start; i < end; ++i) w += GetGlyph(text[i], pixelSize).advance;
    maxW = std::max(maxW, w);
    if (out) {
      float x = 0;
      if (align == TextAlign::Center) x = (boxWidth - w) * 0.5f;
      if (align == TextAlign::Right) x = boxWidth - w;
      const float baseline = ascent + lineH * static_cast<float>(lines);
      for (size_t i = start; i < end; ++i) {
        const Glyph& g = GetGlyph(text[i], pixelSize);
        // Only the drawn position is rounded to whole pixels; x keeps its fraction, so rounding
        // errors do not add up along the line.
        if (g.w > 0)
          out->push_back({std::round(x) + static_cast<float>(g.left), std::round(baseline) - static_cast<float>(g.top),
                          static_cast<float>(g.w), static_cast<float>(g.h), &g});
        x += g.advance;
      }
    }
    ++lines;
    if (end == text.size()) break;
    start = end + 1;
  }
  return {maxW, lineH * static_cast<float>(lines)};
}

// Rows are packed without padding, giving w * h bytes; a glyph without a bitmap gives an empty
// vector.
std::vector<uint8_t> Font::GlyphPixels(const Glyph& g) const {
  std::vector<uint8_t> out;
  if (g.w <= 0) return out;
  const Page& p = pages_[static_cast<size_t>(g.page)];
  for (int row = 0; row < g.h; ++row)
    out.insert(out.end(), p.pixels.begin() + (g.y + row) * kPageSize + g.x,
               p.pixels.begin() + (g.y + row) * kPageSize + g.x + g.w);
  return out;
}

}  // namespace tw
