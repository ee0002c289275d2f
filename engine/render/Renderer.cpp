// The GL side of drawing: buffers, shaders, the passes of a frame, screenshots.
//
// [SECTION] Shaders
// [SECTION] Set-up
// [SECTION] The frame
// [SECTION] Passes
// [SECTION] Pixels out
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Beam.h"
#include "engine/render/Light.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"

#include "engine/core/Camera.h"
// Turns on the camera branches in CurrentView and Render. Without it the view would come from
// SetView or RenderView::Default.
#define TW_HAVE_CAMERA 1
#include "engine/render/InterfaceDrawer.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// [SECTION] Shaders

const char* kSceneVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec4 vLightPos;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = iColor;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Faces are flat, so each fragment's normal is its triangle's plane, taken from the
// screen-space slope of the world position. Vertices then carry no normal and corners
// are shared between faces: on software GL the vertex stage is most of the frame.
const char* kSceneFs = R"(
in vec3 vWorld;
in vec4 vColor;
in vec4 vLightPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform highp sampler2DShadow uShadowMap;
uniform float uSoftShadows;
uniform vec3 uVoidColor;
uniform vec3 uViewDir;
uniform vec3 uCameraPos;
uniform float uOrthographic;
uniform float uUnlit;
out vec4 fragColor;
float Shadow(vec3 n) {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, -uLightDir)), 0.0008);
  // Linear filtering already blends the 2 × 2 texels around p: one tap is a soft edge.
  if (uSoftShadows < 0.5) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return lit * 0.25;
}
void main() {
  if (uUnlit > 0.5) {
    fragColor = vColor;
    return;
  }
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  // The face seen is the one towards the viewer, whichever way its corners wind.
  vec3 sight = uOrthographic > 0.5 ? uViewDir : vWorld - uCameraPos;
  if (dot(n, sight) > 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  float shadow = uShadowsOn > 0.5 && diffuse > 0.0 ? Shadow(n) : 1.0;
  shadow = mix(1.0, shadow, uShadowStrength);
  // A little sky from above keeps unlit faces apart from each other.
  float sky = 0.15 * (n.y * 0.5 + 0.5);
  vec3 light = uAmbient + uLightColor * diffuse * shadow + vec3(sky);
  vec3 color = vColor.rgb * light;
  // Whatever sinks below the ground fades into the void around the map.
  color = mix(uVoidColor, color, clamp(1.0 + vWorld.y * 0.25, 0.0, 1.0));
  fragColor = vec4(color, vColor.a);
}
)";

// Uses the scene shader's attribute locations, so InstanceAttributes and DrawInstanced serve both.
// The colour in slot 6 is supplied but not read here.
const char* kShadowVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// The shadow framebuffer has no colour buffer, so this output goes nowhere; the depth written by
// the rasteriser is the result.
const char* kShadowFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions arrive in world space: EffectsPass has already widened the ribbons on the CPU, so no
// model matrix is needed.
const char* kLineVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Corners run from -0.5 to 0.5, so iPositionSize.w is the full width of a particle, not its
// radius. uRight and uUp turn the square to the camera.
const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
  vColor = iColor;
  vCorner = aCorner;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Cuts a soft disc from the square: d is 0 at the centre and 1 at the middle of a side. Alpha is
// full up to d = 2/3 and then falls to 0 at d = 1; at d = 0.8 it is 0.6 of the particle's own. The
// corners are discarded.
const char* kParticleFs = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float d = length(vCorner) * 2.0;
  float a = vColor.a * clamp((1.0 - d) * 3.0, 0.0, 1.0);
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Turns pixels with y down into clip space with y up. On a screen 1920 wide, x = 480 becomes -0.5;
// y = 0 becomes +1, the top edge.
const char* kOverlayVs = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The atlas has one channel, used as coverage on the alpha. Flat rectangles sample a white spot,
// so they keep their own alpha through the same shader as text.
const char* kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Instance layout shared by the scene and shadow VAOs: a mat4 in 2..5, colour in 6.
void InstanceAttributes() {
  // This layout has to match Instance, a matrix followed by a colour, because DrawInstanced sets
  // the same attributes again with sizeof(Instance) as the stride.
  const GLsizei stride = sizeof(glm::mat4) + sizeof(Color);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec4) * i));
    // A divisor of 1 advances the attribute once per copy instead of once per vertex.
    glVertexAttribDivisor(2 + i, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::mat4)));
  glVertexAttribDivisor(6, 1);
}

// The six planes of a view-projection's clip box (Gribb and Hartmann), normalised so a
// sphere's distance to each is in world units.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    // A point is inside when -w <= x, y, z <= w in clip space. Each row sum or difference is one
    // of these tests written as a plane: r3 + r0 >= 0 says x >= -w.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the length of the normal is what allows Touches to compare with a radius; the
    // floor avoids a division by zero.
    for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
  }
  // True when some of the sphere may lie inside (a sphere near a corner can pass).
  bool Touches(const glm::vec3& c, float r) const {
    // One plane with the whole sphere behind it is enough to reject.
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_;
};

// Alpha is multiplied too, so a tint with alpha below 1 moves a whole model to the transparent
// list in Gather.
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Does not clamp t; EffectsPass passes values already within 0 to 1.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Looks from (-20, 24, -20) straight at the origin and shows 20 units from bottom to top.
// orthographicSize is half that height and must agree with the projection, as Gather derives
// pixels per unit from it.
RenderView RenderView::Default(float aspect) {
  RenderView v;
  v.position = {-20, 24, -20};
  v.forward = glm::normalize(glm::vec3(20, -24, 20));
  v.view = glm::lookAt(v.position, v.position + v.forward, glm::vec3(0, 1, 0));
  v.orthographic = true;
  v.orthographicSize = 10;
  v.projection = glm::ortho(-10 * aspect, 10 * aspect, -10.0f, 10.0f, 0.1f, 200.0f);
  return v;
}

// [SECTION] Set-up

Renderer::Renderer(Window& window) : window_(window) { ok_ = Init(); }

// Needs the GL context still alive. GL ignores the name 0 in these calls, so mesh slots that Init
// left empty do no harm.
Renderer::~Renderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteVertexArrays(1, &m.shadowVao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteBuffers(1, &m.instanceVbo);
  }
  glDeleteFramebuffers(2, shadowFbos_.data());
  glDeleteTextures(2, shadowTexs_.data());
  const unsigned vaos[] = {lineVao_, particleVao_, overlayVao_};
  const unsigned vbos[] = {lineVbo_, particleQuadVbo_, particleVbo_, overlayVbo_};
  glDeleteVertexArrays(3, vaos);
  glDeleteBuffers(4, vbos);
  if (!atlasTextures_.empty()) glDeleteTextures(static_cast<GLsizei>(atlasTextures_.size()), atlasTextures_.data());
}

// Stops at the first shader that fails to build and leaves the rest unmade. A failed shader or
// shadow framebuffer makes the renderer unusable; a missing font is just logged.
bool Renderer::Init() {
  bool ok = sceneShader_.Build("scene", kSceneVs, kSceneFs) && shadowShader_.Build("shadow", kShadowVs, kShadowFs) &&
            lineShader_.Build("lines", kLineVs, kLineFs) &&
            particleShader_.Build("particles", kParticleVs, kParticleFs) &&
            overlayShader_.Build("overlay", kOverlayVs, kOverlayFs);
  if (!ok) return false;

  for (size_t s = 0; s < meshes_.size(); ++s) {
    MeshBatch& m = meshes_[s];
    // meshes_ is laid out in blocks of one entry per shape: full, coarse, then tiny, with the lone
    // front face after them. The remainder gives the shape, so each block has to start at a
    // multiple of kPrimitiveShapeCount; kCoarseMeshes + 3 is the coarse sphere.
    const auto shape = static_cast<PrimitiveShape>(s % kPrimitiveShapeCount);
    const bool simpler = s >= kCoarseMeshes && s < kFrontFaceMesh;
    // These slots stay without buffers. Gather asks HasCoarseForm too before it picks a simpler
    // mesh, so it does not send copies to them.
    if (simpler && !PrimitiveMesh::HasCoarseForm(shape)) continue;
    const std::vector<MeshVertex> verts = s == kFrontFaceMesh ? PrimitiveMesh::BuildFrontFace()
                                          : s >= kTinyMeshes  ? PrimitiveMesh::BuildTiny(shape)
                                          : s >= kCoarseMeshes ? PrimitiveMesh::BuildCoarse(shape)
                                                               : PrimitiveMesh::Build(shape);
    // Corners shared by several faces are stored once: the shader finds each face's
    // normal itself, so a vertex is only its position.
    std::vector<glm::vec3> corners;
    std::vector<uint16_t> indices;
    for (const MeshVertex& v : verts) {
      // Compares positions exactly, which works because the builders reuse the same numbers for a
      // shared corner. A box's 36 vertices shrink to 8 corners. Indices are 16 bits, so a mesh may
      // have at most 65536 corners.
      const auto at = std::find(corners.begin(), corners.end(), v.position);
      // Written before the corner is added: when nothing was found, `at` is the end and the
      // difference is the index the new corner is about to get.
      indices.push_back(static_cast<uint16_t>(at - corners.begin()));
      if (at == corners.end()) corners.push_back(v.position);
    }
    // The number of indices, not of stored corners: DrawInstanced passes it as the element count.
    m.vertexCount = static_cast<int>(indices.size());
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec3)), corners.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glGenBuffers(1, &m.instanceVbo);
    // Both vertex arrays read the same buffers, but each keeps its own attribute offsets, which
    // DrawInstanced changes before every draw.
    for (unsigned* vao : {&m.vao, &m.shadowVao}) {
      glGenVertexArrays(1, vao);
      glBindVertexArray(*vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
      // The index buffer's binding is stored in the vertex array, while the attribute pointers
      // remember the array buffer bound when they are set. So m.vbo must be bound for slot 0 and
      // m.instanceVbo for the instance slots.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
      InstanceAttributes();
    }
    // Goes into m.ibo through the vertex array still bound from the loop, so it has to come before
    // the unbinding.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }

  // The shadow maps: depth textures compared in the shader (sampler2DShadow).
  glGenTextures(2, shadowTexs_.data());
  glGenFramebuffers(2, shadowFbos_.data());
  // Gives the textures their storage first; without it the framebuffers below could not be
  // complete.
  MakeShadowMap(settings_.shadowMapSize);
  bool shadowOk = true;
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, shadowTexs_[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs the compare mode. With LEQUAL a lookup returns 1, lit, where the
    // fragment's depth is no greater than the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbos_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexs_[i], 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour are switched off; the setting belongs
    // to the bound framebuffer, so each of the two needs it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowOk = shadowOk && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    Log::Error("shadow map framebuffer incomplete");
    return false;
  }

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, color)));

  // In triangle strip order: bottom left, bottom right, top left, top right. This buffer advances
  // per vertex, the one with position, size and colour per particle.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleQuadVbo_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);

  // Passes run in the order they were added and paint without a depth test, so one added later
  // covers the interface where they overlap.
  passes_.push_back([](Renderer& r, OverlayBatch& b) { InterfaceDrawer::Draw(r, b); });
  std::string fontError;
  font_ = Font::Load(&fontError);
  if (!font_) Log::Error("text: " + fontError + "; the interface is drawn without text");
  return true;
}

// Sizes the shadow maps' storage; the texture and framebuffer objects stay the same.
// What they held is gone, so neither counts as last frame's.
void Renderer::MakeShadowMap(int size) {
  shadowSize_ = std::clamp(size, 64, 4096);
  for (unsigned tex : shadowTexs_) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  }
  shadowFrames_ = {-1, -1};
}

// [SECTION] The frame

void Renderer::SetView(const RenderView& view, bool force) {
  // Without `force` this view is used when there is no main camera; with it, it overrides the
  // camera too.
  fallbackView_ = view;
  haveView_ = true;
  forceView_ = force;
}

// First match wins: a forced view, the main camera, a view given by SetView, the default. Only the
// camera branch sets clear_; the others keep the background colour of before.
RenderView Renderer::CurrentView(float aspect) {
  if (forceView_) return fallbackView_;
#ifdef TW_HAVE_CAMERA
  if (Camera* cam = Camera::main()) {
    RenderView v;
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix();
    v.position = cam->transform()->position();
    v.forward = cam->transform()->forward();
    v.orthographic = cam->orthographic;
    v.orthographicSize = cam->orthographicSize;
    clear_ = cam->backgroundColor;
    return v;
  }
#endif
  if (haveView_) return fallbackView_;
  return RenderView::Default(aspect);
}

// Builds the light's orthographic view of the area to be shadowed. Gather culls casters with the
// result, ShadowPass draws with it, and ScenePass looks the map up with the matrix stored beside
// that map.
glm::mat4 Renderer::LightMatrix(const RenderView& view) const {
  const Light* light = Light::main();
  const glm::vec3 dir = light ? glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
  // Cover the ground the camera looks at: where its forward ray meets y = 0.
  glm::vec3 centre = view.position;
  // Solves position.y + t * forward.y = 0 for t. The default view, at height 24 and aimed at the
  // origin, gets the origin. A nearly level view has no usable crossing and keeps the camera's
  // position as the centre.
  if (std::fabs(view.forward.y) > 1e-4f) centre = view.position + view.forward * (-view.position.y / view.forward.y);
  const float aspect = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
  // The half-width of the covered square. An orthographicSize of 10 at aspect 1.5 gives 10 * 1.5 *
  // 1.5 = 22.5; the last 1.5 is slack for ground seen at a slant.
  const float extent = view.orthographic ? view.orthographicSize * std::max(aspect, 1.0f) * 1.5f
                                         : std::max(20.0f, glm::length(centre - view.position));
  // The depth range. The light's eye stands half of it before the centre, which leaves room for
  // casters on both sides: for extent 22.5 reach is 107.5 and the eye 53.75 away.
  const float reach = extent * 3.0f + 40.0f;
  // lookAt breaks down when up and the direction are parallel, so a nearly vertical light uses z
  // as its up.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lv = glm::lookAt(centre - dir * reach * 0.5f, centre, up);
  if (!view.orthographic || !settings_.fitShadowToView)
    return glm::ortho(-extent, extent, -extent, extent, 0.1f, reach) * lv;
  // The ground the view shows, from below the cells' feet to above the tallest towers,
  // seen from the light: its box is the shadow map, so no texel lies off screen.
  constexpr float kLowest = -0.5f, kHighest = 4.0f, kMargin = 1.0f;
  // Takes clip-space corners back to the world. For each corner of the screen, n is its point on
  // the near plane and f on the far plane, and the segment between them is that corner's line of
  // sight.
  const glm::mat4 toWorld = glm::inverse(view.projection * view.view);
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (int corner = 0; corner < 4; ++corner) {
    const float x = corner & 1 ? 1.0f : -1.0f, y = corner & 2 ? 1.0f : -1.0f;
    const glm::vec4 n = toWorld * glm::vec4(x, y, -1.0f, 1.0f), f = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
    for (float level : {kLowest, kHighest}) {
      // Where this corner's line of sight crosses the level (its near end if parallel).
      const float t = std::fabs(b.y - a.y) > 1e-5f ? std::clamp((level - a.y) / (b.y - a.y), 0.0f, 1.0f) : 0.0f;
      // Measured in the light's space, since the bounds are sides of the light's box. Both heights
      // count, as a tower's top and its foot fall in different places seen from a slanted light.
      const glm::vec3 p = glm::vec3(lv * glm::vec4(a + (b - a) * t, 1.0f));
      lo = glm::min(lo, glm::vec2(p)), hi = glm::max(hi, glm::vec2(p));
    }
  }
  // The light's view does not scale, so the margin is one world unit on each side. Depth is not
  // fitted and keeps the full reach.
  lo -= kMargin, hi += kMargin;
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, 0.1f, reach) * lv;
}

void Renderer::Draw() { Render(); }

// The order matters: the view is settled first, Gather fills the instance buffers, and the shadow,
// scene and effect passes follow, each using state set before it. The interface comes last, on top
// of everything.
void Renderer::Render() {
  const auto t0 = Clock::now();
  stats_.drawCalls = 0;
  stats_.triangles = 0;
  // A minimised window can report a size of 0; the floor keeps the aspect ratio from dividing by
  // zero.
  width_ = std::max(window_.pixelWidth(), 1);
  height_ = std::max(window_.pixelHeight(), 1);
#ifdef TW_HAVE_CAMERA
  // Handed over before CurrentView asks the camera for its matrices, so they can follow a resize
  // in the same frame.
  Camera::SetScreenSize(width_, height_);
#endif
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  const RenderView view = CurrentView(aspect);
  // Kept as members because Gather, ScenePass and EffectsPass read the view, and WorldToScreen
  // needs the matrix, also when interface passes call it later in this frame.
  lastView_ = view;
  const glm::mat4 viewProj = view.projection * view.view;
  lastViewProj_ = viewProj;

  const Light* light = Light::main();
  // A scene without a light still gets shadows, cast from the fallback direction.
  const bool shadows = !light || light->shadows;
  const glm::mat4 lightViewProj = LightMatrix(view);
  if (settings_.shadowMapSize != shadowSize_) MakeShadowMap(settings_.shadowMapSize);
  Gather(viewProj, lightViewProj, shadows);
  ++frameNumber_;
  if (shadows) {
    ShadowPass(lightViewProj);
    // Two maps take turns when shadowFromLastFrame is on: w is drawn now while the other may still
    // hold the previous frame. Each map keeps the light matrix it was drawn with, since looking it
    // up with another would shift the shadows.
    const int w = shadowWrite_, last = 1 - w;
    shadowLights_[w] = lightViewProj;
    shadowFrames_[w] = frameNumber_;
    // Last frame's map, seen from its own light, if there is one; else wait for this one.
    const bool useLast = settings_.shadowFromLastFrame && shadowFrames_[last] == frameNumber_ - 1;
    // On the first frame, after a resize or after a frame without shadows, the other map's number
    // is not the previous frame's, so the map just drawn is read instead.
    const int read = useLast ? last : w;
    ScenePass(viewProj, shadowLights_[read], true, shadowTexs_[read]);
    // Makes the map just drawn the "last" one of the next frame. Without the setting one map is
    // reused each time.
    if (settings_.shadowFromLastFrame) shadowWrite_ = last;
  } else {
    // A depth texture is bound all the same for the shader's sampler; uShadowsOn at 0 skips the
    // lookup.
    ScenePass(viewProj, lightViewProj, false, shadowTexs_[shadowWrite_]);
  }
  EffectsPass(viewProj);
  // CPU time spent issuing the calls. GL may still be drawing when it is taken.
  stats_.drawingMs = MsSince(t0);

  const auto t1 = Clock::now();
  InterfacePass();
  stats_.interfaceMs = MsSince(t1);
}

// Sorts every visible or shadow-casting part into a list of its mesh, then uploads the lists of a
// mesh as one buffer. The passes draw ranges of that buffer, so all choices of detail, culling and
// blending are made here.
void Renderer::Gather(const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool shadows) {
  for (auto& m : meshes_) {
    m.shadowOnly.clear();
    m.casters.clear();
    m.others.clear();
    m.unlit.clear();
    m.transparent.clear();
  }
  // Camera-facing models take the screen's axes: right, up, and back towards the viewer
  // (taken from the view direction, as cameras differ in which way their z points).
  glm::mat3 facing = glm::mat3(glm::inverse(lastView_.view));
  facing[2] = -glm::normalize(lastView_.forward);
  // Pixels per world unit, for choosing the coarse meshes; perspective views keep the full ones.
  const float pixelsPerUnit = lastView_.orthographic && lastView_.orthographicSize > 0
                                  ? static_cast<float>(height_) / (2.0f * lastView_.orthographicSize)
                                  : 0.0f;
  const Frustum inView(viewProj), inLight(lightViewProj);
  const bool cull = settings_.cullOutsideView;
  int count = 0;
  for (Model* model : ActiveList<Model>::Items()) {
    if (!model->isActiveAndEnabled()) continue;
    glm::mat4 world = model->transform()->localToWorldMatrix();
    if (model->faceCamera) {
      // The lengths of the matrix columns are the object's scale whatever its rotation, so
      // rebuilding the matrix from the screen's axes drops the rotation alone.
      const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                            glm::length(glm::vec3(world[2]))};
      const glm::vec4 origin = world[3];
      world = glm::mat4(glm::vec4(facing[0] * scale.x, 0), glm::vec4(facing[1] * scale.y, 0),
                        glm::vec4(facing[2] * scale.z, 0), origin);
    }
    // Computed once per model, one entry per primitive in the same order: the size estimate and
    // the loop over the parts both use them.
    partMatrices_.clear();
    for (const Primitive& p : model->primitives) partMatrices_.push_back(world * p.LocalMatrix());
    // How wide the whole model is on screen: the box round its parts' widest axes.
    bool smallModel = false;
    if (settings_.wholeModelDetail && pixelsPerUnit > 0 && !partMatrices_.empty()) {
      glm::vec3 lo{1e30f}, hi{-1e30f};
      for (const glm::mat4& m : partMatrices_) {
        // Half the longest axis, applied in all three directions. It ignores how the part is
        // turned, so the box is an estimate good enough for choosing detail.
        const float half = 0.5f * std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                      glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                      glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
        lo = glm::min(lo, glm::vec3(m[3]) - half), hi = glm::max(hi, glm::vec3(m[3]) + half);
      }
      const glm::vec3 size = hi - lo;
      smallModel = std::max({size.x, size.y, size.z}) * pixelsPerUnit < kSmallModelBelowPixels;
    }
    // Parts of a small model are seen as a whole, not one by one: each takes the form a
    // part half its width would.
    const float detailScale = smallModel ? 2.0f : 1.0f;
    const float noShadowBelow = smallModel ? kSmallModelNoShadowBelowPixels : kNoShadowBelowPixels;
    for (size_t part = 0; part < model->primitives.size(); ++part) {
      const Primitive& p = model->primitives[part];
      const Color c = Mul(p.color, model->color);
      // A part with no alpha or with a zero scale would cost a draw and show nothing solid, so it
      // is left out of the shadows as well.
      if (c.a <= 0.0f || p.scale.x == 0.0f || p.scale.y == 0.0f || p.scale.z == 0.0f) continue;
      const glm::mat4& m = partMatrices_[part];
      // Every unit shape fits in the sphere round its unit cube.
      const glm::vec3 centre{m[3]};
      // Half the diagonal of the transformed unit cube: 0.87 for an unscaled part.
      const float radius = 0.5f * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) +
                                            glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                                            glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
      const bool seen = !cull || inView.Touches(centre, radius);
      // A depth map knows no half-shadows, so only opaque parts cast. The test against the light's
      // box is separate from the one against the view because a tower off screen can throw its
      // shadow into the picture.
      bool casts = shadows && model->castShadows && !model->unlit && c.a >= 0.999f &&
                   (!cull || inLight.Touches(centre, radius));
      if (!seen && !casts) continue;
      size_t mesh = static_cast<size_t>(p.shape), shadowMesh = mesh;
      if (pixelsPerUnit > 0) {
        // The widest axis on screen, in pixels (squared).
        const float widest2 = std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                        glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                        glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}) *
                              pixelsPerUnit * pixelsPerUnit;
        // Compares squares to spare a root. A part 0.5 units wide at 40 pixels per unit has
        // widest2 = 400, so below(24) holds: 400 < 576.
        auto below = [&](float pixels) { return widest2 < pixels * pixels * detailScale * detailScale; };
        if (PrimitiveMesh::HasCoarseForm(p.shape)) {
          const bool fewest = settings_.fewestFacets;
          // Adding a block's start to the shape's index selects the same shape in that block. The
          // tiny form needs fewestFacets; the coarse one does not.
          mesh += fewest && below(kTinyBelowPixels) ? kTinyMeshes : below(kCoarseBelowPixels) ? kCoarseMeshes : 0;
          // A shadow is soft: it takes a form one step coarser than the copy's own,
          // which no one can tell apart on the ground.
          shadowMesh = !fewest                          ? mesh
                       : below(kCoarseBelowPixels)       ? shadowMesh + kTinyMeshes
                       : below(kCoarseShadowBelowPixels) ? shadowMesh + kCoarseMeshes
                                                         : shadowMesh;
        }
        // A shape a few pixels wide (an eye, a rivet) throws no shadow worth its triangles.
        if (widest2 < noShadowBelow * noShadowBelow) casts = false;
      }
      // Of a camera-facing box an orthographic view sees only the face turned to it: the
      // sides are edge-on. Lit ones keep their box, as the sides catch the shadow map.
      if (settings_.fewestFacets && model->faceCamera && model->unlit && lastView_.orthographic &&
          p.shape == PrimitiveShape::Box && p.rotation == glm::vec3(0.0f))
        mesh = kFrontFaceMesh;
      // A tiny copy off screen has nothing to add, not even a shadow.
      if (!seen && !casts) continue;
      // The shadow goes to the simpler mesh's batch as a copy of its own, and clearing `casts`
      // sends the visible copy to a list the shadow pass skips. Otherwise the part would enter the
      // map twice.
      if (casts && shadowMesh != mesh) {
        meshes_[shadowMesh].shadowOnly.push_back({m, c});
        casts = false;
        if (!seen) continue;
      }
      MeshBatch& b = meshes_[mesh];
      // The tests run in order, so the first that fits decides. An unseen part that gets this far
      // is a caster and must not reach a list the scene pass draws.
      auto& list = !seen              ? b.shadowOnly
                   : c.a < 0.999f     ? b.transparent
                   : model->unlit     ? b.unlit
                   : casts            ? b.casters
                                      : b.others;
      list.push_back({m, c});
      // Counts copies on screen; those kept for their shadow alone are left out.
      count += seen ? 1 : 0;
    }
  }
  stats_.instances = count;
  // One upload per shape, in the order the passes draw ranges of it.
  for (auto& m : meshes_) {
    // The passes compute their offsets from this order. With 2 shadowOnly, 3 casters, 4 others, 1
    // unlit and 2 transparent, the shadow pass draws 5 from 0, the lit pass 7 from 2, the unlit
    // pass 1 from 9 and the transparent pass 2 from 10.
    m.upload.clear();
    for (const auto* list : {&m.shadowOnly, &m.casters, &m.others, &m.unlit, &m.transparent})
      m.upload.insert(m.upload.end(), list->begin(), list->end());
    // The buffer may then still hold an earlier frame's copies, but all counts are zero, so
    // nothing draws them.
    if (m.upload.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    // Giving the buffer new storage each frame lets the driver keep the old one for draws still in
    // progress instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.upload.size() * sizeof(Instance)), m.upload.data(),
                 GL_STREAM_DRAW);
  }
}

// The caller must have bound one of this batch's vertex arrays, because the pointers set here are
// stored in whichever one is bound. `first` and `count` are in copies and must stay within the
// uploaded list.
void Renderer::DrawInstanced(MeshBatch& b, size_t first, size_t count) {
  if (count == 0) return;
  // Instance offsets need baseInstance, which ES 3.0 lacks: rebind the attributes at an
  // offset instead.
  glBindBuffer(GL_ARRAY_BUFFER, b.instanceVbo);
  const GLsizei stride = sizeof(Instance);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(first * sizeof(Instance) + sizeof(glm::vec4) * i));
  // The colour follows the matrix inside each Instance: with 80 bytes per copy and first = 3, the
  // matrix starts at byte 240 and the colour at 304.
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(first * sizeof(Instance) + sizeof(glm::mat4)));
  glDrawElementsInstanced(GL_TRIANGLES, b.vertexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  // Shadow draws are counted too, so a caster adds its triangles once per pass.
  stats_.triangles += b.vertexCount / 3 * static_cast<int>(count);
}

// [SECTION] Passes

void Renderer::ShadowPass(const glm::mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbos_[shadowWrite_]);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so writing must be on before the clear or the old map would
  // remain.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only the faces turned away from the light go into the map: a lit face then never
  // shadows itself (no acne), and half the triangles are dropped before they are set up.
  // A plane has no back, so it is drawn whole.
  const bool backsOnly = settings_.shadowBackFacesOnly;
  // The sign of the determinant tells whether the matrix mirrors the shapes, and so which winding
  // counts as the front. LightMatrix's result has a negative one, which keeps counter-clockwise.
  glFrontFace(glm::determinant(glm::mat3(lightViewProj)) > 0.0f ? GL_CW : GL_CCW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep faces, so that surfaces
  // drawn whole do not shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  shadowShader_.Use();
  glUniformMatrix4fv(shadowShader_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  for (size_t i = 0; i < meshes_.size(); ++i) {
    MeshBatch& m = meshes_[i];
    // shadowOnly and casters lie side by side at the start of the upload, so one draw covers both.
    const size_t casters = m.shadowOnly.size() + m.casters.size();
    if (casters == 0) continue;
    // The remainder finds the shape in the coarse and tiny blocks as well. Culling is set anew for
    // each mesh because a plane turns it off.
    if (backsOnly && static_cast<PrimitiveShape>(i % kPrimitiveShapeCount) != PrimitiveShape::Plane)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glBindVertexArray(m.shadowVao);
    DrawInstanced(m, 0, casters);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// lightViewProj is the matrix shadowTex was drawn with, which may be the previous frame's and not
// the one Gather used for this frame.
void Renderer::ScenePass(const glm::mat4& viewProj, const glm::mat4& lightViewProj, bool shadowsOn,
                         unsigned shadowTex) {
  glViewport(0, 0, width_, height_);
  glClearColor(clear_.r, clear_.g, clear_.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  const Light* light = Light::main();
  // The fallback direction has to equal the one in LightMatrix, or shading and shadows would come
  // from different sides.
  glm::vec3 dir = light ? glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
  const Color lc = light ? light->color : Color::White();
  const float li = light ? light->intensity : 1.0f;
  const Color amb = light ? light->ambientColor : Color{0.35f, 0.38f, 0.45f, 1};

  sceneShader_.Use();
  glUniformMatrix4fv(sceneShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(sceneShader_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform3f(sceneShader_.Uniform("uLightDir"), dir.x, dir.y, dir.z);
  // Intensity is folded into the colour here, so the shader has a single light value to apply.
  glUniform3f(sceneShader_.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
  glUniform3f(sceneShader_.Uniform("uAmbient"), amb.r, amb.g, amb.b);
  glUniform1f(sceneShader_.Uniform("uShadowStrength"), light ? light->shadowStrength : 0.75f);
  glUniform1f(sceneShader_.Uniform("uShadowsOn"), shadowsOn ? 1.0f : 0.0f);
  glUniform1f(sceneShader_.Uniform("uSoftShadows"), settings_.softShadows ? 1.0f : 0.0f);
  // The void has the background's colour, so parts sinking below the ground blend into the cleared
  // screen.
  glUniform3f(sceneShader_.Uniform("uVoidColor"), clear_.r, clear_.g, clear_.b);
  const glm::vec3 viewDir = glm::normalize(lastView_.forward);
  glUniform3f(sceneShader_.Uniform("uViewDir"), viewDir.x, viewDir.y, viewDir.z);
  const glm::vec3 eye = lastView_.position;
  glUniform3f(sceneShader_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
  glUniform1f(sceneShader_.Uniform("uOrthographic"), lastView_.orthographic ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glUniform1i(sceneShader_.Uniform("uShadowMap"), 0);

  // Every shape is closed and wound counter-clockwise seen from outside, so the faces
  // turned away are never seen: culling them spares their setup, the bulk of a frame
  // on software GL. A GL projection turns the right-handed view into left-handed clip
  // space (a negative determinant); a left-handed camera (one looking along its +z, as
  // the game's does) mirrors the picture and shows outside faces clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(glm::determinant(glm::mat3(viewProj)) > 0.0f ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);
  glUniform1f(sceneShader_.Uniform("uUnlit"), 0.0f);
  for (auto& m : meshes_) {
    // casters and others are neighbours in the upload, so all opaque lit copies of a mesh take one
    // draw, starting after the shadowOnly ones.
    const size_t lit = m.casters.size() + m.others.size();
    if (lit == 0) continue;
    glBindVertexArray(m.vao);
    DrawInstanced(m, m.shadowOnly.size(), lit);
  }
  glUniform1f(sceneShader_.Uniform("uUnlit"), 1.0f);
  for (size_t i = 0; i < meshes_.size(); ++i) {
    MeshBatch& m = meshes_[i];
    if (m.unlit.empty()) continue;
    // The lone front face winds either way: camera-facing axes may be mirrored.
    if (i == kFrontFaceMesh) glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    // Counted back from the end of the upload, where unlit and transparent are the last two lists.
    DrawInstanced(m, m.upload.size() - m.unlit.size() - m.transparent.size(), m.unlit.size());
    glEnable(GL_CULL_FACE);
  }
  glUniform1f(sceneShader_.Uniform("uUnlit"), 0.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through copies are still tested against the opaque depth but do not write their own, so
  // they cannot hide what is blended after them. That is why they come after all opaque draws.
  glDepthMask(GL_FALSE);
  for (size_t i = 0; i < meshes_.size(); ++i) {
    MeshBatch& m = meshes_[i];
    if (m.transparent.empty()) continue;
    if (i == kFrontFaceMesh) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    DrawInstanced(m, m.upload.size() - m.transparent.size(), m.transparent.size());
  }
  // Ribbons, particles and interface quads do not keep to one winding, and the later passes do not
  // set culling themselves.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

// Collects all ribbons in one vertex list and all particles in one instance list, so the effects
// take at most two draw calls. Runs after ScenePass, whose depth lets solid shapes hide effects
// behind them.
void Renderer::EffectsPass(const glm::mat4& viewProj) {
  const RenderView& v = lastView_;
  // The first two columns of the inverse view matrix are the camera's right and up in world space,
  // used to turn particles to the screen.
  const glm::vec3 camRight = glm::vec3(glm::inverse(v.view)[0]);
  const glm::vec3 camUp = glm::vec3(glm::inverse(v.view)[1]);

  // Ribbons face the camera: each segment widens across the line of sight.
  lineVerts_.clear();
  auto ribbon = [&](const glm::vec3& a, const glm::vec3& b, float wa, float wb, const Color& ca, const Color& cb) {
    // Under an orthographic view all lines of sight are parallel; in perspective the one from the
    // eye to the segment's middle is used.
    const glm::vec3 sight = v.orthographic ? v.forward : (a + b) * 0.5f - v.position;
    glm::vec3 side = glm::cross(b - a, sight);
    const float len = glm::length(side);
    // A segment without length, or seen end-on, has no sideways direction. It is skipped, which
    // also avoids dividing by zero.
    if (len < 1e-6f) return;
    side /= len;
    // wa and wb are full widths at either end, so half goes to each side; unequal ones make a
    // tapering ribbon.
    const glm::vec3 sa = side * (wa * 0.5f), sb = side * (wb * 0.5f);
    lineVerts_.insert(lineVerts_.end(),
                      {{a - sa, ca}, {b - sb, cb}, {b + sb, cb}, {a - sa, ca}, {b + sb, cb}, {a + sa, ca}});
  };
  for (LineStrip* l : ActiveList<LineStrip>::Items()) {
    if (!l->isActiveAndEnabled() || l->points.size() < 2) continue;
    const std::vector<glm::vec3> pts = l->WorldPoints();
    const size_t n = pts.size();
    // A loop has one more segment, from the last point back to the first: four points give 4
    // instead of 3. The remainder in the index below does the wrapping.
    const size_t segments = l->loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      // Stretch each segment by half a width so joints leave no gaps.
      glm::vec3 a = pts[i], b = pts[(i + 1) % n];
      const glm::vec3 d = b - a;
      const float len = glm::length(d);
      if (len > 1e-6f) {
        // A quarter of the width at each end: a strip 0.4 wide has its segments lengthened by 0.1
        // both ways.
        const glm::vec3 e = d / len * (l->width * 0.25f);
        a -= e;
        b += e;
      }
      ribbon(a, b, l->width, l->width, l->color, l->color);
    }
  }
  for (Beam* beam : ActiveList<Beam>::Items()) {
    if (!beam->isActiveAndEnabled()) continue;
    Color core = beam->color;
    core.r = std::min(1.0f, core.r + 0.3f), core.g = std::min(1.0f, core.g + 0.3f), core.b = std::min(1.0f, core.b + 0.3f);
    Color glow = beam->color;
    glow.a *= 0.35f;
    // The faint glow, twice as wide, is added before the brightened core, so that the core blends
    // over it.
    ribbon(beam->start, beam->end, beam->width * 2.0f, beam->width * 2.0f, glow, glow);
    ribbon(beam->start, beam->end, beam->width, beam->width, core, core);
  }
  const double now = Time::time;
  for (TrailRenderer* t : ActiveList<TrailRenderer>::Items()) {
    if (!t->isActiveAndEnabled()) continue;
    const auto& pts = t->trailPoints();
    for (size_t i = 1; i < pts.size(); ++i) {
      // fa and fb are how much of its life each end has used: 0 is fresh, 1 is expired. With time
      // 2 a point 0.5 s old gives 0.25, so it keeps 75% of the width. A time of 0 makes the whole
      // trail zero wide.
      const float fa = t->time > 0 ? std::clamp(static_cast<float>((now - pts[i - 1].born) / t->time), 0.0f, 1.0f) : 1;
      const float fb = t->time > 0 ? std::clamp(static_cast<float>((now - pts[i].born) / t->time), 0.0f, 1.0f) : 1;
      ribbon(pts[i - 1].position, pts[i].position, t->width * (1 - fa), t->width * (1 - fb),
             Lerp(t->startColor, t->endColor, fa), Lerp(t->startColor, t->endColor, fb));
    }
  }

  particleData_.clear();
  for (ParticleSystem* ps : ActiveList<ParticleSystem>::Items()) {
    if (!ps->isActiveAndEnabled()) continue;
    for (const auto& p : ps->particles()) particleData_.push_back({glm::vec4(p.position, ps->SizeOf(p)), ps->ColorOf(p)});
  }
  stats_.particles = static_cast<int>(particleData_.size());

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Effects leave the depth buffer alone, so overlapping ones blend instead of cutting each other
  // off; the depth test itself stays on from ScenePass.
  glDepthMask(GL_FALSE);
  if (!lineVerts_.empty()) {
    lineShader_.Use();
    glUniformMatrix4fv(lineShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVerts_.size() * sizeof(LineVertex)), lineVerts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVerts_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(lineVerts_.size() / 3);
  }
  if (!particleData_.empty()) {
    particleShader_.Use();
    glUniformMatrix4fv(particleShader_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(particleShader_.Uniform("uRight"), camRight.x, camRight.y, camRight.z);
    glUniform3f(particleShader_.Uniform("uUp"), camUp.x, camUp.y, camUp.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(ParticleInstance)),
                 particleData_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size()));
    ++stats_.drawCalls;
    // Each particle is a strip of four corners, which is two triangles.
    stats_.triangles += static_cast<int>(particleData_.size() * 2);
  }
  glDepthMask(GL_TRUE);
}

// Uses the matrix and size of the latest Render, so the answer belongs to that frame. The origin
// is at the top left, as in OverlayBatch: on 1280 × 720 the centre of the view gives (640, 360). A
// point beside the screen still returns true, with coordinates outside it.
bool Renderer::WorldToScreen(const glm::vec3& world, glm::vec2& out) const {
  const glm::vec4 clip = lastViewProj_ * glm::vec4(world, 1.0f);
  // In perspective, a w of zero or less means the point is level with the eye or behind it, where
  // the division would mirror it onto the screen; `out` is then left as it was.
  if (clip.w <= 1e-6f) return false;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  out = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width_), (0.5f - ndc.y * 0.5f) * static_cast<float>(height_)};
  return true;
}

// Keeps one texture per font page, at the same index, so a run's page number finds its texture.
// Pages that have not changed are not sent again.
void Renderer::UploadAtlas() {
  if (!font_) return;
  auto& pages = font_->pages();
  // Pages hold one byte per pixel without padding, while GL by default expects rows aligned to 4
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i >= atlasTextures_.size()) {
      unsigned tex = 0;
      glGenTextures(1, &tex);
      glBindTexture(GL_TEXTURE_2D, tex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kPageSize, Font::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
      // Glyphs are rasterised at the size they are drawn at: nearest keeps them crisp.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlasTextures_.push_back(tex);
      // The new texture has storage but no defined content, so the page must be sent whatever its
      // flag said.
      pages[i].dirty = true;
    }
    if (!pages[i].dirty) continue;
    glBindTexture(GL_TEXTURE_2D, atlasTextures_[i]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kPageSize, Font::kPageSize, GL_RED, GL_UNSIGNED_BYTE,
                    pages[i].pixels.data());
    pages[i].dirty = false;
  }
}

// The overlay is rebuilt from nothing each frame: the passes fill it on the CPU, then one upload
// and one draw per run put it on screen.
void Renderer::InterfacePass() {
  overlay_.Clear();
  for (auto& pass : passes_) pass(*this, overlay_);
  if (overlay_.vertices().empty()) return;
  // Must follow the passes: laying out text can add glyphs to the font's pages, and those have to
  // be on the GPU before the draws below.
  UploadAtlas();
  if (atlasTextures_.empty()) {
    // No font: a page of its own holds the white corner for flat rectangles.
    unsigned tex = 0;
    // White all over, so the coordinates a rectangle uses do not matter here. It is created once
    // and stays in atlasTextures_ for later frames.
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    atlasTextures_.push_back(tex);
  }
  glViewport(0, 0, width_, height_);
  // Without a depth test the order of the runs decides what lies on top.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  overlayShader_.Use();
  glUniform2f(overlayShader_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(overlayShader_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const auto& verts = overlay_.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)), verts.data(),
               GL_STREAM_DRAW);
  for (const auto& run : overlay_.runs()) {
    // A page number past the last texture falls back to that one, which keeps the index in range.
    const size_t page = std::min(static_cast<size_t>(run.page), atlasTextures_.size() - 1);
    glBindTexture(GL_TEXTURE_2D, atlasTextures_[page]);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(run.count / 3);
  }
  // Turns back on what this pass switched off.
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// [SECTION] Pixels out

void Renderer::Finish() const { glFinish(); }

// Call it after Render and before the buffers are swapped, as the back buffer's content is
// undefined after a swap. The size is that of the last Render, four bytes per pixel.
std::vector<uint8_t> Renderer::ReadPixels() const {
  const int w = width_, h = height_;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows start at the bottom; images start at the top.
  std::vector<uint8_t> out(raw.size());
  // Copies whole rows in reverse: with h = 3, row 0 of the result comes from row 2 of what GL
  // returned.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)), row,
                out.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
  return out;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> px = ReadPixels();
  // Blending leaves values below 255 in the alpha channel, which would make parts of the picture
  // see-through in a viewer.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  // Returns 0 when the file cannot be written; the last argument is the length of a row in bytes.
  if (!stbi_write_png(path.c_str(), width_, height_, 4, px.data(), width_ * 4)) {
    Log::Error("cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace tw
