// ParticleSystem: cheap effects (flames, poison cloud, bleed, blasts, placement puffs).
// Particles live in a flat array, move in world space under gravity and are simulated in
// Update with scaled game time, so they freeze at speed 0 and run headless the same way.
// Their random draws come from a stream of their own: effects never disturb the run's.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tw {

enum class ParticleShape { Cone, Sphere };

template <>
struct EnumNames<ParticleShape> {
  static std::span<const char* const> Get() {
    static constexpr std::array<const char*, 2> kNames{"cone", "sphere"};
    return kNames;
  }
};

class ParticleSystem final : public Component {
  TW_COMPONENT(ParticleSystem)

 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;
  ~ParticleSystem() override;

  // Particles per second while emitting.
  float emissionRate = 10.0f;
  // Particles emitted at once by each Play().
  int burstCount = 0;
  float lifetime = 1.0f;
  float startSpeed = 1.0f;
  float startSize = 0.3f;
  // Size at the end of a particle's life, as a multiple of its start size.
  float endSizeFactor = 1.0f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  ParticleShape shape = ParticleShape::Cone;
  // Cone: half-angle in degrees around the object's up; sphere: all directions.
  float angle = 25.0f;
  float radius = 0.1f;
  // Downward acceleration in units/s² (negative floats upward, like smoke).
  float gravity = 0.0f;
  // Seconds of emission per cycle; a looping system starts over after it.
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 500;

  void Play();
  // Stops emitting; live particles go on and fade out.
  void Stop();
  // Stops and removes every live particle.
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float life;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a live particle at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Runs the simulation for `dt` seconds (Update calls it with Time::deltaTime).
  void Simulate(float dt);

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  float NextFloat();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace tw
