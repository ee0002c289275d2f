// Renderer: draws the active scene's render components with OpenGL each frame.
//
//   1. gather: every enabled Model's primitives become instances, grouped by shape; a
//      copy outside both the view and the shadow map's box is dropped here
//   2. shadow map: one instanced draw per shape from the light's orthographic camera, into
//      one of two maps in turn (the scene reads last frame's, so it need not wait)
//   3. scene: one instanced draw per shape (opaque), per shape again for unlit models
//      (health bars), then for models whose tint is see-through (the build ghost)
//   4. effects: line strips, beams and trails in one draw, particles in one draw
//   5. interface: the overlay batch (panels, images, text), one draw per atlas page
// The draw-call count depends on the shapes in use, never on how many objects use them.
// Round shapes only a few pixels across on screen are drawn from a coarse or tiny form of
// their mesh (more batches of that shape), and a camera-facing box under an orthographic
// view from its front face alone: on software GL the triangle count is the frame.
// Headless runs have no Renderer; the components it reads work without it.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"

namespace tw {

class Window;

// Where the scene is seen from.
struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0, 10, -10};
  glm::vec3 forward{0, -0.7f, 0.7f};
  bool orthographic = true;
  float orthographicSize = 10;
  // An isometric-style default for scenes without a camera.
  static RenderView Default(float aspect);
};

// Switches for what the frame may skip or simplify. The defaults are the game's; the
// others are there so a benchmark can measure each saving against its absence.
struct RenderSettings {
  // Drop the copies the camera cannot see (those that may throw a shadow into the view
  // are still drawn into the shadow map).
  bool cullOutsideView = true;
  // Fit the shadow map's box to the ground the view shows rather than a loose square.
  bool fitShadowToView = true;
  int shadowMapSize = 1024;
  // Tiny forms of round shapes a dozen pixels across, and of camera-facing bars only
  // the face the view sees.
  bool fewestFacets = true;
  // Only faces turned from the light are drawn into the shadow map.
  bool shadowBackFacesOnly = true;
  // Four shadow taps instead of one (the one is already filtered over 2 × 2 texels).
  bool softShadows = false;
  // A model small on screen (an enemy at the usual zoom) takes for each round part the
  // form a part half as wide would have, and its small parts cast no shadow.
  bool wholeModelDetail = true;
  // The scene reads the shadow map made last frame while this frame's is drawn into a
  // second one, so drawing need not wait for the shadow pass to finish.
  bool shadowFromLastFrame = true;
};

class Renderer final : public RuntimeSystem {
 public:
  explicit Renderer(Window& window);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when a shader or buffer could not be made (the reason is in the log).
  bool ok() const { return ok_; }

  void Draw() override;
  // The whole frame at the window's current size (Draw calls it).
  void Render();

  // Waits for the GL to finish the frame (timing in tests and benchmarks).
  void Finish() const;
  const RenderStats& stats() const { return stats_; }
  RenderStats& mutableStats() { return stats_; }

  // The view used when the scene has no camera, or always when forced.
  void SetView(const RenderView& view, bool force = true);
  const RenderView& lastView() const { return lastView_; }
  // World point to window pixels (y down); false when behind the camera.
  bool WorldToScreen(const glm::vec3& world, glm::vec2& out) const;

  void SetClearColor(const Color& c) { clear_ = c; }
  const RenderSettings& settings() const { return settings_; }
  void SetSettings(const RenderSettings& s) { settings_ = s; }
  Font* font() { return font_.get(); }
  OverlayBatch& overlay() { return overlay_; }
  // Called each frame to fill the overlay (interface drawing hooks in here).
  void AddInterfacePass(std::function<void(Renderer&, OverlayBatch&)> pass) { passes_.push_back(std::move(pass)); }

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // RGBA, top row first, of what was last drawn.
  std::vector<uint8_t> ReadPixels() const;
  bool SaveScreenshot(const std::string& path) const;

 private:
  struct Instance {
    glm::mat4 model;
    Color color;
  };
  struct MeshBatch {
    unsigned vao = 0, shadowVao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
    // Indices per copy (three per triangle).
    int vertexCount = 0;
    // Casters seen only as shadows, casters in view, the rest of the lit copies, unlit,
    // see-through. `upload` holds them in that order: the shadow pass draws its start,
    // the scene everything after the shadow-only ones.
    std::vector<Instance> shadowOnly, casters, others, unlit, transparent, upload;
  };

  bool Init();
  void Gather(const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool shadows);
  void MakeShadowMap(int size);
  void ShadowPass(const glm::mat4& lightViewProj);
  void ScenePass(const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool shadowsOn, unsigned shadowTex);
  void EffectsPass(const glm::mat4& viewProj);
  void InterfacePass();
  void UploadAtlas();
  RenderView CurrentView(float aspect);
  glm::mat4 LightMatrix(const RenderView& view) const;
  void DrawInstanced(MeshBatch& b, size_t first, size_t count);

  Window& window_;
  bool ok_ = false;
  int width_ = 1, height_ = 1;
  Color clear_{0.08f, 0.12f, 0.18f, 1.0f};
  RenderStats stats_;
  RenderSettings settings_;
  RenderView fallbackView_;
  bool forceView_ = false, haveView_ = false;
  RenderView lastView_;
  glm::mat4 lastViewProj_{1.0f};

  // Every shape's full mesh, then the coarse forms (index kPrimitiveShapeCount + shape),
  // the tiny forms (2 * kPrimitiveShapeCount + shape), and last the lone front face.
  static constexpr size_t kCoarseMeshes = kPrimitiveShapeCount, kTinyMeshes = 2 * kPrimitiveShapeCount;
  static constexpr size_t kFrontFaceMesh = 3 * kPrimitiveShapeCount;
  std::array<MeshBatch, kFrontFaceMesh + 1> meshes_;
  // Primitives narrower than this on screen use the coarse form, or below the second
  // the tiny one.
  static constexpr float kCoarseBelowPixels = 24.0f;
  static constexpr float kTinyBelowPixels = 12.0f;
  // Round copies narrower than this throw the coarse form's shadow.
  static constexpr float kCoarseShadowBelowPixels = 48.0f;
  // Primitives narrower than this cast no shadow.
  static constexpr float kNoShadowBelowPixels = 6.0f;
  // Models narrower than this on screen draw coarser round parts, and their parts
  // narrower than the second cast no shadow.
  static constexpr float kSmallModelBelowPixels = 64.0f;
  static constexpr float kSmallModelNoShadowBelowPixels = 10.0f;
  // Each part's world matrix while its model is gathered.
  std::vector<glm::mat4> partMatrices_;
  ShaderProgram sceneShader_, shadowShader_, lineShader_, particleShader_, overlayShader_;
  // Two shadow maps taking turns (see shadowFromLastFrame): the one drawn into this
  // frame, and for each the light it was seen from and the frame it was made in.
  std::array<unsigned, 2> shadowFbos_{}, shadowTexs_{};
  std::array<glm::mat4, 2> shadowLights_{};
  std::array<long long, 2> shadowFrames_{-1, -1};
  int shadowWrite_ = 0;
  long long frameNumber_ = 0;
  int shadowSize_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  unsigned particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
  unsigned overlayVao_ = 0, overlayVbo_ = 0;
  std::vector<unsigned> atlasTextures_;

  std::unique_ptr<Font> font_;
  OverlayBatch overlay_;
  std::vector<std::function<void(Renderer&, OverlayBatch&)>> passes_;
  struct LineVertex {
    glm::vec3 position;
    Color color;
  };
  std::vector<LineVertex> lineVerts_;
  struct ParticleInstance {
    glm::vec4 positionSize;
    Color color;
  };
  std::vector<ParticleInstance> particleData_;
};

}  // namespace tw
