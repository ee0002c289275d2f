// The render components: fields, registry membership, and the little they simulate
// (particles, trails). Nothing here touches GL.
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Numbers.h"
#include "engine/math/Rotation.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Beam.h"
#include "engine/render/Light.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace tw {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Model>();
  ComponentRegistry::Register<LineStrip>();
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<Light>();
  ComponentRegistry::Register<Beam>();
  ComponentRegistry::Register<TrailRenderer>();
}

// [SECTION] Model

glm::mat4 Primitive::LocalMatrix() const {
  // Reads right to left: a point is scaled, then rotated, then moved. Unrotated, with scale 2 and
  // position (0, 1, 0), the point (0.5, 0, 0) lands on (1, 1, 0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(EulerToQuat(rotation));
  return glm::scale(m, scale);
}

// The list holds bare pointers, so the destructor takes the model out even if OnDisable did not
// run; after an OnDisable this is a second removal.
Model::~Model() { ActiveList<Model>::Remove(this); }
void Model::OnEnable() { ActiveList<Model>::Add(this); }
void Model::OnDisable() { ActiveList<Model>::Remove(this); }
void Model::Reflect(FieldVisitor& v) {
  Field(v, "primitives", primitives);
  Field(v, "color", color);
  Field(v, "castShadows", castShadows);
  Field(v, "faceCamera", faceCamera);
  Field(v, "unlit", unlit);
}

// [SECTION] LineStrip

LineStrip::~LineStrip() { ActiveList<LineStrip>::Remove(this); }
void LineStrip::OnEnable() { ActiveList<LineStrip>::Add(this); }
void LineStrip::OnDisable() { ActiveList<LineStrip>::Remove(this); }
void LineStrip::Reflect(FieldVisitor& v) {
  Field(v, "points", points);
  Field(v, "useWorldSpace", useWorldSpace);
  Field(v, "width", width);
  Field(v, "color", color);
  Field(v, "loop", loop);
}

// Lies flat in the xz plane and replaces the old points. The first point is not repeated at the
// end, as `loop` closes the ring: radius 2 with 4 segments gives (2,0,0), (0,0,2), (-2,0,0),
// (0,0,-2).
void LineStrip::MakeCircle(float radius, int segments) {
  segments = std::max(segments, 3);
  points.resize(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
    points[static_cast<size_t>(i)] = {radius * std::cos(a), 0.0f, radius * std::sin(a)};
  }
  loop = true;
}

// Returns a copy in either case, so the caller may change it freely.
std::vector<glm::vec3> LineStrip::WorldPoints() const {
  if (useWorldSpace || !transform()) return points;
  std::vector<glm::vec3> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(transform()->TransformPoint(p));
  return out;
}

// [SECTION] Beam, Light

Beam::~Beam() { ActiveList<Beam>::Remove(this); }
void Beam::OnEnable() { ActiveList<Beam>::Add(this); }
void Beam::OnDisable() { ActiveList<Beam>::Remove(this); }
// The renderer takes start and end as world positions; the object's own transform does not move a
// beam.
void Beam::Reflect(FieldVisitor& v) {
  Field(v, "start", start);
  Field(v, "end", end);
  Field(v, "width", width);
  Field(v, "color", color);
}

Light::~Light() { ActiveList<Light>::Remove(this); }
void Light::OnEnable() { ActiveList<Light>::Add(this); }
void Light::OnDisable() { ActiveList<Light>::Remove(this); }
void Light::Reflect(FieldVisitor& v) {
  Field(v, "color", color);
  Field(v, "intensity", intensity);
  Field(v, "ambientColor", ambientColor);
  Field(v, "shadows", shadows);
  Field(v, "shadowStrength", shadowStrength);
}
// The first light in the active list is the main one. Null when none is enabled; the renderer then
// falls back to a built-in direction and colours.
Light* Light::main() {
  const auto& all = ActiveList<Light>::Items();
  return all.empty() ? nullptr : all.front();
}
glm::vec3 Light::direction() const { return transform() ? transform()->forward() : glm::vec3(0, -1, 0); }

// [SECTION] TrailRenderer

TrailRenderer::~TrailRenderer() { ActiveList<TrailRenderer>::Remove(this); }
// Old points are dropped so that an object enabled again elsewhere does not draw a ribbon from its
// former place.
void TrailRenderer::OnEnable() {
  points_.clear();
  ActiveList<TrailRenderer>::Add(this);
}
void TrailRenderer::OnDisable() { ActiveList<TrailRenderer>::Remove(this); }
void TrailRenderer::Reflect(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "width", width);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "minVertexDistance", minVertexDistance);
}
void TrailRenderer::LateUpdate() {
  // Points are stored oldest first, so looking at the front is enough to find the expired ones.
  const double now = Time::time;
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  const glm::vec3 p = transform()->position();
  if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
    points_.push_back({p, now});
  else
    points_.back() = {p, now};
}

// [SECTION] ParticleSystem

ParticleSystem::~ParticleSystem() { ActiveList<ParticleSystem>::Remove(this); }
void ParticleSystem::Awake() {
  // Each system gets its own stream, seeded from its id so runs look alike.
  rng_ = 0x9e3779b9u ^ (Id().index * 2654435761u) ^ Id().generation;
  // Zero is a fixed point of xorshift: the stream would return 0 for ever.
  if (rng_ == 0) rng_ = 1;
  // Comes after the seeding, since a burst in Play already draws numbers.
  if (playOnAwake) Play();
}
void ParticleSystem::OnEnable() { ActiveList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { ActiveList<ParticleSystem>::Remove(this); }
void ParticleSystem::Reflect(FieldVisitor& v) {
  Field(v, "emissionRate", emissionRate);
  Field(v, "burstCount", burstCount);
  Field(v, "lifetime", lifetime);
  Field(v, "startSpeed", startSpeed);
  Field(v, "startSize", startSize);
  Field(v, "endSizeFactor", endSizeFactor);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "shape", shape);
  Field(v, "angle", angle);
  Field(v, "radius", radius);
  Field(v, "gravity", gravity);
  Field(v, "duration", duration);
  Field(v, "looping", looping);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "maxParticles", maxParticles);
}

// Restarts the cycle but keeps the particles still alive; the burst appears at once, within
// maxParticles.
void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

// playing_ stays true until Simulate finds the last particle gone.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
  emitting_ = false;
  playing_ = false;
  particles_.clear();
}

float ParticleSystem::NextFloat() {
  // xorshift32: cheap, and private to this effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Places particles in world space from the object's present position, so later moves of the object
// leave them behind. Requests beyond maxParticles are dropped, not queued.
void ParticleSystem::Emit(int count) {
  const Transform* t = transform();
  const glm::vec3 origin = t ? t->position() : glm::vec3(0);
  const glm::quat rot = t ? t->rotation() : glm::quat(1, 0, 0, 0);
  const float halfAngle = mathf::Clamp(angle, 0.0f, 180.0f) * mathf::kDeg2Rad;
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    glm::vec3 dir;
    if (shape == ParticleShape::Sphere) {
      // An even draw of height and of angle spreads directions evenly over the sphere; drawing two
      // angles would crowd them at the poles.
      const float z = NextFloat() * 2.0f - 1.0f;
      const float a = NextFloat() * 2.0f * mathf::kPi;
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), z, r * std::sin(a)};
    } else {
      // Uniform over the cap around +y within the half-angle.
      const float cosMax = std::cos(halfAngle);
      // With a half-angle of 60° cosMax is 0.5, so y falls between 0.5 and 1.
      const float y = 1.0f - NextFloat() * (1.0f - cosMax);
      const float a = NextFloat() * 2.0f * mathf::kPi;
      const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      dir = rot * glm::vec3(r * std::cos(a), y, r * std::sin(a));
    }
    // A sphere starts its particles along their own direction; a cone starts them on a flat square
    // 2 × radius wide, turned with the object.
    const glm::vec3 offset = shape == ParticleShape::Sphere ? dir * (radius * NextFloat())
                                                            : rot * glm::vec3((NextFloat() * 2 - 1) * radius, 0,
                                                                              (NextFloat() * 2 - 1) * radius);
    // The floor on life keeps age / life in ColorOf and SizeOf from dividing by zero.
    particles_.push_back({origin + offset, dir * startSpeed, 0.0f, std::max(lifetime, 0.001f)});
  }
}

// Ages and moves the living first and emits afterwards, so new particles end the step at age 0
// where they were born.
void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap and i stays put, so the moved one still gets its step. The
      // order of particles is not kept.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (emitting_) {
    float emitTime = dt;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (looping) {
        // Keeps the overshoot, so 1.05 s into a 1 s cycle becomes 0.05. The floor avoids a NaN
        // from a zero duration.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
      } else {
        // Only the part of the step before the end emits: from 0.95 s with dt 0.1 and duration 1,
        // half of it, 0.05 s.
        emitTime -= cycleTime_ - duration;
        emitting_ = false;
      }
    }
    // The fraction of a particle is carried over. At 10 per second and steps of 0.016 s the debt
    // grows by 0.16, so the seventh step emits one and leaves 0.12.
    emitDebt_ += emissionRate * std::max(emitTime, 0.0f);
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = mathf::Clamp01(p.age / p.life);
  return {mathf::LerpUnclamped(startColor.r, endColor.r, t), mathf::LerpUnclamped(startColor.g, endColor.g, t),
          mathf::LerpUnclamped(startColor.b, endColor.b, t), mathf::LerpUnclamped(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = mathf::Clamp01(p.age / p.life);
  // With startSize 0.3 and endSizeFactor 2, a particle halfway through its life measures 0.45.
  return startSize * mathf::LerpUnclamped(1.0f, endSizeFactor, t);
}

}  // namespace tw
