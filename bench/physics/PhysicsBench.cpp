// One fixed step of physics at wave sizes: enemy spheres moving every step on a 30 x 30
// tile map, tower scans, shot rays and flame sweeps. The same step done by a loop over
// every collider is the yardstick; compare the two as ratios within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace tw {
namespace {

constexpr float kStep = 0.02f;
// 30 tiles of 7 units make a map 210 units square, with coordinates running from 0 to kMap on x
// and z.
constexpr int kTiles = 30;
constexpr float kTile = 7.0f;
constexpr float kMap = kTiles * kTile;
constexpr int kTowers = 200;
constexpr int kRays = 500;
constexpr int kSweeps = 50;
constexpr float kRange = 4.5f;
constexpr float kEnemyRadius = 0.25f;

// What a step found, by query kind: the two ways must agree.
struct Found {
  size_t scans = 0, rays = 0, sweeps = 0;
  size_t Total() const { return scans + rays + sweeps; }
  friend bool operator==(const Found&, const Found&) = default;
};

struct Rng {
  // Both ways of doing a step must draw the same numbers in the same order, so the whole generator
  // is this one value and copying it copies the sequence.
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits and divides the other 24 by 2^24, giving a value from 0 up to but not
    // including 1. A float holds 24 bits exactly, so nothing is rounded.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// What the loop over all colliders works from, refreshed once per step.
struct Flat {
  glm::vec3 center;
  float radius;
  int layer;
  bool sphere;
};

// Builds the map once, then Move and one of the two step methods are called in turn. The fixed
// seed gives two fields of equal size the same start, and both step methods use up random numbers
// alike, so such fields stay in step however each is queried.
class Battlefield {
 public:
  explicit Battlefield(int enemies) : rng_{7} {
    Layers::SetName(9, "Grass");
    Layers::SetName(10, "Enemy");
    Layers::SetName(11, "Tower");
    enemyMask_ = Layers::GetMask({"Enemy"});
    physics_ = runtime_.AddOwnedSystem(std::make_unique<PhysicsWorld>());
    Scene& scene = runtime_.activeScene();
    for (int x = 0; x < kTiles; ++x)
      for (int z = 0; z < kTiles; ++z) {
        GameObject* g = scene.CreateObject("tile");
        g->SetLayer(9);
        // Tiles are one unit thick and centred at -0.5, so their top lies at height 0.
        g->transform()->SetPosition({(x + 0.5f) * kTile, -0.5f, (z + 0.5f) * kTile});
        g->AddComponent<BoxCollider>()->size = {kTile, 1, kTile};
        colliders_.push_back(g->GetComponent<Collider>());
      }
    for (int i = 0; i < kTowers; ++i) {
      GameObject* g = scene.CreateObject("tower");
      g->SetLayer(11);
      const glm::vec3 p(rng_.Range(0, kMap), 1.0f, rng_.Range(0, kMap));
      g->transform()->SetPosition(p);
      g->AddComponent<BoxCollider>()->size = {1, 2, 1};
      colliders_.push_back(g->GetComponent<Collider>());
      // Scans and flames start at the height of the enemies' centres, 0.25, not at the tower's own
      // centre.
      towers_.push_back({p.x, 0.25f, p.z});
      // Random first delays spread the scans out. Later ones average 0.625 s, about 31 steps, so
      // some six of the 200 towers scan in a step.
      timers_.push_back(rng_.Range(0.0f, 1.0f));
    }
    for (int i = 0; i < enemies; ++i) {
      GameObject* g = scene.CreateObject("enemy");
      g->SetLayer(10);
      g->transform()->SetPosition({rng_.Range(0, kMap), kEnemyRadius, rng_.Range(0, kMap)});
      g->AddComponent<SphereCollider>()->radius = kEnemyRadius;
      colliders_.push_back(g->GetComponent<Collider>());
      enemies_.push_back(g->transform());
      const float a = rng_.Range(0, 6.2831853f), speed = rng_.Range(1, 3);
      velocity_.push_back({std::cos(a) * speed, 0, std::sin(a) * speed});
    }
    // StepBrute writes into this by collider index and never resizes it, so it needs one entry per
    // collider.
    flat_.resize(colliders_.size());
    runtime_.Frame(0.0f);
  }

  // Layer names are set through static calls and would outlive this object.
  ~Battlefield() { Layers::Reset(); }

  void Move() {
    for (size_t i = 0; i < enemies_.size(); ++i) {
      // Speeds of 1 to 3 units a second give 0.02 to 0.06 units a step. An enemy at x = 209.98
      // moving by 0.06 reaches 210.04, so its x velocity is turned round and it is put back at
      // 210.
      glm::vec3 p = enemies_[i]->position() + velocity_[i] * kStep;
      for (int axis : {0, 2})
        if (p[axis] < 0 || p[axis] > kMap) velocity_[i][axis] = -velocity_[i][axis];
      enemies_[i]->SetPosition(glm::clamp(p, glm::vec3(0), glm::vec3(kMap)));
    }
  }

  // The step's queries through the physics world (the calls behind Physics::...); returns how many things were found.
  Found StepWorld() {
    // Comes before the queries because Move has just shifted the enemies. It is part of the step's
    // cost, as the refresh of flat_ is in StepBrute.
    physics_->BeforeFixedStep();
    Found found;
    // Works on a copy that is written back at the end. Draws go in a fixed order: one for each
    // scanning tower, three for each ray, two for each sweep. None depends on what a query finds;
    // StepBrute must keep the same order.
    Rng q{rng_.state};
    for (size_t i = 0; i < towers_.size(); ++i) {
      timers_[i] -= kStep;
      if (timers_[i] > 0) continue;
      physics_->OverlapSphere(towers_[i], kRange, enemyMask_, QueryTriggerInteraction::Collide, scan_);
      found.scans += scan_.size();
      timers_[i] = q.Range(0.25f, 1.0f);
    }
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i) {
      glm::vec3 from, dir;
      Shot(q, from, dir);
      // Adds 1 for a hit within one unit and 0 otherwise. A shot may start up to 1.2 units off on
      // both axes, about 1.7 in all, so some fall short of their target.
      found.rays += physics_->Raycast(from, dir, &hit, 1.0f, enemyMask_, QueryTriggerInteraction::Collide);
    }
    for (int i = 0; i < kSweeps; ++i) {
      glm::vec3 from, dir;
      Flame(q, from, dir);
      physics_->SphereCastAll(from, kRange / 6, dir, kRange * 1.5f, enemyMask_, QueryTriggerInteraction::Collide,
                              hits_);
      found.sweeps += hits_.size();
    }
    rng_.state = q.state;
    return found;
  }

  // The same step by testing every collider.
  Found StepBrute() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
      Collider* c = colliders_[i];
      Flat& f = flat_[i];
      // Positions are read anew each step because Move changes them. The radius is the unscaled
      // local one, which is enough here as no object is given a scale.
      f.center = c->transform()->TransformPoint(c->center);
      f.layer = c->gameObject()->layer();
      const Collider::Shape s = c->LocalShape();
      f.sphere = s.kind == Collider::Shape::Kind::Sphere;
      f.radius = s.radius;
    }
    Found found;
    Rng q{rng_.state};
    for (size_t i = 0; i < towers_.size(); ++i) {
      timers_[i] -= kStep;
      if (timers_[i] > 0) continue;
      scan_.clear();
      for (size_t k = 0; k < flat_.size(); ++k) {
        const Flat& f = flat_[k];
        // The shift binds before the &, so this tests the layer's own bit in the mask. Tiles and
        // towers drop out here, but the loop still visits them.
        if (!(enemyMask_ >> f.layer & 1u) || !f.sphere) continue;
        const glm::vec3 d = f.center - towers_[i];
        // A sphere counts once its surface touches the range: 0.25 + 4.5 = 4.75 between centres.
        // Comparing squares, here 22.56, saves a square root per collider.
        const float reach = f.radius + kRange;
        if (glm::dot(d, d) <= reach * reach) scan_.push_back(colliders_[k]);
      }
      found.scans += scan_.size();
      timers_[i] = q.Range(0.25f, 1.0f);
    }
    for (int i = 0; i < kRays; ++i) {
      glm::vec3 from, dir;
      Shot(q, from, dir);
      float best = 1.0f;
      bool any = false;
      for (const Flat& f : flat_) {
        if (!(enemyMask_ >> f.layer & 1u) || !f.sphere) continue;
        const float t = RaySphere(from, dir, f.center, f.radius, false);
        // The limit shrinks to the nearest hit so far, so the loop has to go through all spheres;
        // the -1 for a miss fails the first test.
        if (t >= 0 && t <= best) best = t, any = true;
      }
      found.rays += any;
    }
    for (int i = 0; i < kSweeps; ++i) {
      glm::vec3 from, dir;
      Flame(q, from, dir);
      sweep_.clear();
      for (const Flat& f : flat_) {
        if (!(enemyMask_ >> f.layer & 1u) || !f.sphere) continue;
        // Sweeping a sphere of 0.75 against one of 0.25 is the same as casting a ray against one
        // of 1.0.
        const float t = RaySphere(from, dir, f.center, f.radius + kRange / 6, true);
        if (t >= 0 && t <= kRange * 1.5f) sweep_.push_back(t);
      }
      // Only the count is reported; the sort by distance is there as part of the timed work.
      std::sort(sweep_.begin(), sweep_.end());
      found.sweeps += sweep_.size();
    }
    rng_.state = q.state;
    return found;
  }

 private:
  // A shot a short way from an enemy, flying at it.
  void Shot(Rng& q, glm::vec3& from, glm::vec3& dir) const {
    // The modulo keeps the index below the size whatever the float product rounds to. It also
    // means there must be at least one enemy.
    const glm::vec3 target = enemies_[static_cast<size_t>(q.Next() * enemies_.size()) % enemies_.size()]->position();
    from = target + glm::vec3(q.Range(-1.2f, 1.2f), 0, q.Range(-1.2f, 1.2f));
    dir = target - from;
    // Normalizing a vector of almost no length would divide by zero, so a start on top of the
    // target shoots along x.
    dir = glm::dot(dir, dir) < 1e-6f ? glm::vec3(1, 0, 0) : glm::normalize(dir);
  }
  // A flame thrower's cone from a tower.
  void Flame(Rng& q, glm::vec3& from, glm::vec3& dir) const {
    from = towers_[static_cast<size_t>(q.Next() * towers_.size()) % towers_.size()];
    const float a = q.Range(0, 6.2831853f);
    dir = {std::cos(a), 0, std::sin(a)};
  }
  // Entry distance along a unit ray, or -1. Starting inside: a ray misses, a sweep hits at 0.
  static float RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, bool sweep) {
    // Solves the quadratic for a ray of unit length. Positive cc means the start is outside,
    // positive b that the ray leads away, negative disc that it passes by. For a centre 1 ahead
    // and radius 0.25: b = -1, cc = 0.9375, disc = 0.0625, so the entry is at 1 - 0.25 = 0.75.
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    if (cc < 0) return sweep ? 0 : -1;
    if (b > 0) return -1;
    const float disc = b * b - cc;
    return disc < 0 ? -1 : -b - std::sqrt(disc);
  }

  Runtime runtime_;
  // Owned by runtime_, as are the objects behind the collider and transform pointers below;
  // nothing here deletes them.
  PhysicsWorld* physics_ = nullptr;
  Rng rng_;
  uint32_t enemyMask_ = 0;
  std::vector<Collider*> colliders_;
  std::vector<Transform*> enemies_;
  std::vector<glm::vec3> velocity_;
  std::vector<glm::vec3> towers_;
  std::vector<float> timers_;
  // Result lists are members so that their memory can be reused from step to step.
  std::vector<Collider*> scan_;
  std::vector<float> sweep_;
  std::vector<RaycastHit> hits_;
  std::vector<Flat> flat_;
};

void Run(benchmark::State& state, bool brute) {
  Battlefield field(static_cast<int>(state.range(0)));
  size_t found = 0, steps = 0;
  for (auto _ : state) {
    // Moving the enemies is the same work for both ways, so it is kept out of the measured time.
    state.PauseTiming();
    field.Move();
    state.ResumeTiming();
    found += (brute ? field.StepBrute() : field.StepWorld()).Total();
    ++steps;
  }
  state.counters["found/step"] = static_cast<double>(found) / static_cast<double>(steps);
}

void BM_PhysicsStep(benchmark::State& state) { Run(state, false); }
void BM_BruteForceStep(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceStep)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

// Before timing: both ways must find the same things over a few seconds of play.
int main(int argc, char** argv) {
  for (int n : {1000, 2000, 4000}) {
    // Equal seeds make a and b twins, moved alike but queried in different ways. 200 steps of 0.02
    // s are 4 s of play.
    tw::Battlefield a(n), b(n);
    for (int step = 0; step < 200; ++step) {
      a.Move();
      b.Move();
      const tw::Found fa = a.StepWorld(), fb = b.StepBrute();
      // Counts are compared by query kind, so a surplus of rays can't hide missing scans. The
      // first difference ends the program before anything is timed.
      if (!(fa == fb)) {
        std::fprintf(stderr, "%d enemies, step %d: world %zu/%zu/%zu, loop %zu/%zu/%zu (scans/rays/sweeps)\n", n,
                     step, fa.scans, fa.rays, fa.sweeps, fb.scans, fb.rays, fb.sweeps);
        return 1;
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
