// The Bullet side of physics: one btCollisionObject per collider in a Dbvt broadphase
// that never builds pairs (queries need none), synced lazily from the transforms. Each
// body watches its transform, so a sync touches only what moved or was edited.
//
// [SECTION] Bodies and sync
// [SECTION] Casts
// [SECTION] Overlaps
// [SECTION] Trigger events
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeCast.h"

namespace tw {

// One collider as Bullet sees it, with the world-space shape the exact casts use.
struct PhysicsBody final : Transform::Watcher {
  // Where a body goes when its transform or fields change; `pending` keeps it there once.
  std::vector<PhysicsBody*>* stale = nullptr;
  bool pending = false;
  size_t staleAt = 0;
  void MarkStale() {
    if (pending) return;
    pending = true;
    staleAt = stale->size();
    stale->push_back(this);
  }
  void TransformChanged() override { MarkStale(); }

  Collider* collider = nullptr;
  Transform* transform = nullptr;
  // Join order: the tie-break of every result list.
  uint64_t seq = 0;
  size_t entry = 0;
  bool built = false;
  bool isTrigger = false;
  bool listedTrigger = false;
  int layer = 0;
  Collider::Shape local;
  glm::vec3 localCenter{0.0f};
  WorldShape world;
  btCollisionObject object;
  std::unique_ptr<btConvexInternalShape> shape;
  // Triggers: the join numbers of what overlapped at the last check, ascending.
  std::vector<uint64_t> touching;
  // Triggers whose object's components all ignore trigger events: how many components
  // the object had when that was found (0: still checked).
  size_t quietWith = 0;
};

namespace {

PhysicsWorld* gCurrent = nullptr;

// Bullet gets a tiny positive size for degenerate shapes (an object scaled to 0);
// the exact casts use the true size.
constexpr float kMinBulletSize = 1e-5f;

int FilterGroup(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

bool InMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

bool ValidVec(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

WorldShape PlaceShape(const Collider::Shape& local, const glm::vec3& localCenter, const Transform& t) {
  WorldShape w;
  w.kind = local.kind;
  w.center = t.TransformPoint(localCenter);
  w.rotation = t.rotation();
  const glm::vec3 s = glm::abs(t.lossyScale());
  switch (local.kind) {
    case Collider::Shape::Kind::Sphere:
      w.radius = std::abs(local.radius) * std::max({s.x, s.y, s.z});
      break;
    case Collider::Shape::Kind::Box:
      w.halfExtents = 0.5f * glm::abs(local.size) * s;
      break;
    case Collider::Shape::Kind::Capsule: {
      const int axis = local.direction >= 0 && local.direction <= 2 ? local.direction : 1;
      w.axis = axis;
      w.radius = std::abs(local.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float length = std::abs(local.height) * s[axis];
      w.halfSegment = std::max(0.0f, 0.5f * length - w.radius);
      break;
    }
  }
  return w;
}

std::unique_ptr<btConvexInternalShape> MakeBulletShape(const WorldShape& w) {
  switch (w.kind) {
    case Collider::Shape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(w.radius, kMinBulletSize));
    case Collider::Shape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(glm::max(w.halfExtents, glm::vec3(kMinBulletSize))));
      // No rounded margin: the box is exactly its size for the overlap tests.
      box->setMargin(0.0f);
      return box;
    }
    case Collider::Shape::Kind::Capsule: {
      const float r = std::max(w.radius, kMinBulletSize);
      const float h = 2.0f * w.halfSegment;
      if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

bool SameBulletShape(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && a.radius == b.radius && a.halfExtents == b.halfExtents &&
         a.halfSegment == b.halfSegment && a.axis == b.axis;
}

PhysicsBody* BodyOf(const btCollisionObject* o) { return static_cast<PhysicsBody*>(o->getUserPointer()); }

struct Candidate {
  PhysicsBody* body;
  ShapeCastHit hit;
};

bool Passes(const PhysicsBody* b, uint32_t mask, QueryTriggerInteraction q) {
  if (!InMask(b->layer, mask)) return false;
  if (b->isTrigger && q == QueryTriggerInteraction::Ignore) return false;
  // Destroyed this frame (still here until the frame ends) or disabled mid-call.
  return b->collider->isActiveAndEnabled();
}

bool Before(const Candidate& a, const Candidate& b) {
  if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
  return a.body->seq < b.body->seq;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Bodies and sync

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  // Every body, for the full field check and for teardown.
  struct Entry {
    PhysicsBody* body;
  };
  std::vector<Entry> entries;
  std::vector<PhysicsBody*> triggers;  // ascending join order
  // Bodies to bring up to date at the next sync, in the order they were marked.
  std::vector<PhysicsBody*> stale;
  uint64_t nextSeq = 1;
  // Bodies brought up to date since the last fixed step: what wore the tree down.
  int movedSinceStep = 0;

  // The one query object, with its shapes reused from query to query.
  btCollisionObject queryObject;
  btSphereShape querySphere{1.0f};
  std::unique_ptr<btBoxShape> queryBox;
  glm::vec3 queryBoxHalf{-1.0f};

  std::vector<Candidate> candidates;
  std::vector<PhysicsBody*> found;

  Impl() {
    // Queries need no pairs: keep the broadphase from ever looking for them.
    broadphase.m_deferedcollide = true;
    // A moving collider's leaf reaches ahead of it by its own size, so that a walker is
    // re-inserted every few steps rather than every step. Queries test the true shapes,
    // so a looser leaf costs a few more exact tests, never a different answer.
    broadphase.m_prediction = 2.0f;
  }

  ~Impl() {
    for (Entry& e : entries) {
      PhysicsBody* b = e.body;
      b->transform->RemoveWatcher(b);
      if (b->built) world.removeCollisionObject(&b->object);
      PhysicsWorld::Detach(b->collider);
      delete b;
    }
  }

  void SetTrigger(PhysicsBody& b, bool on) {
    b.isTrigger = on;
    if (on && !b.listedTrigger) {
      auto pos = std::lower_bound(triggers.begin(), triggers.end(), &b,
                                  [](const PhysicsBody* x, const PhysicsBody* y) { return x->seq < y->seq; });
      triggers.insert(pos, &b);
      b.listedTrigger = true;
    } else if (!on && b.listedTrigger) {
      Unlist(b);
      b.listedTrigger = false;
      b.touching.clear();
    }
  }

  // Many enemies are triggers and leave by the dozen as a wave ends: find by join order.
  void Unlist(PhysicsBody& b) {
    auto pos = std::lower_bound(triggers.begin(), triggers.end(), &b,
                                [](const PhysicsBody* x, const PhysicsBody* y) { return x->seq < y->seq; });
    if (pos != triggers.end() && *pos == &b) triggers.erase(pos);
  }

  bool RunCast(const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance, uint32_t mask,
               QueryTriggerInteraction q, bool firstOnly, Candidate* best, std::vector<Candidate>* all);
  void RunOverlap(btConvexShape* shape, const glm::vec3& center, const glm::quat& orientation, uint32_t mask,
                  QueryTriggerInteraction q, std::vector<Collider*>& out);

  void Update(PhysicsBody& b) {
    Collider& c = *b.collider;
    b.local = c.LocalShape();
    b.localCenter = c.center;
    const WorldShape w = PlaceShape(b.local, b.localCenter, *b.transform);
    if (!b.shape || !SameBulletShape(w, b.world)) {
      b.shape = MakeBulletShape(w);
      b.object.setCollisionShape(b.shape.get());
    }
    b.world = w;
    btTransform xf;
    xf.setOrigin(ToBt(w.center));
    xf.setRotation(ToBt(w.rotation));
    b.object.setWorldTransform(xf);
    const int layer = c.gameObject()->layer();
    SetTrigger(b, c.isTrigger);
    b.object.setCollisionFlags(c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    if (!b.built) {
      b.layer = layer;
      world.addCollisionObject(&b.object, FilterGroup(layer), -1);
      b.built = true;
    } else {
      if (layer != b.layer) {
        b.layer = layer;
        b.object.getBroadphaseHandle()->m_collisionFilterGroup = FilterGroup(layer);
      }
      world.updateSingleAabb(&b.object);
    }
    ++movedSinceStep;
  }

  // `full` also compares the fields of every collider with what the body holds, for
  // fields written directly rather than through the setters.
  void Sync(bool full) {
    if (full) {
      for (Entry& e : entries) {
        PhysicsBody& b = *e.body;
        const Collider& c = *b.collider;
        if (b.built && (c.isTrigger != b.isTrigger || c.center != b.localCenter || !(c.LocalShape() == b.local)))
          b.MarkStale();
      }
    }
    // Updating reads poses and fields only, so nothing joins the list meanwhile; a
    // body removed while listed has left a hole.
    for (PhysicsBody* b : stale) {
      if (!b) continue;
      b->pending = false;
      Update(*b);
    }
    stale.clear();
  }

  // How far a cast from `origin` can still meet anything: a finite ray for Bullet.
  float Reach(const glm::vec3& origin, float radius) const {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    bool any = false;
    for (const btDbvt& set : broadphase.m_sets) {
      if (!set.m_root) continue;
      lo.setMin(set.m_root->volume.Mins());
      hi.setMax(set.m_root->volume.Maxs());
      any = true;
    }
    if (!any) return 0.0f;
    const btVector3 mid = (lo + hi) * 0.5f;
    const float toMid = (ToBt(origin) - mid).length();
    return toMid + ((hi - lo) * 0.5f).length() + radius + 1.0f;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), previous_(gCurrent) { gCurrent = this; }

PhysicsWorld::~PhysicsWorld() {
  impl_.reset();
  if (gCurrent == this) gCurrent = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

void PhysicsWorld::BeginFrame() { impl_->Sync(false); }
void PhysicsWorld::BeforeFixedStep() {
  impl_->Sync(false);
  // Objects that move every step wear the tree down; a few re-insertions per step keep
  // ray descents short (the broadphase would do this only when it looks for pairs).
  // Resting colliders (a map's ground) wear nothing, so the work follows the movers.
  btDbvt& moving = impl_->broadphase.m_sets[0];
  moving.optimizeIncremental(1 + std::min(impl_->movedSinceStep, moving.m_leaves) / 8);
  impl_->movedSinceStep = 0;
}
void PhysicsWorld::AfterFixedStep() {
  if (!impl_->triggers.empty()) DispatchTriggerEvents();
}

void PhysicsWorld::Add(Collider* c) {
  if (!c || c->world_ || !c->gameObject()) return;
  auto* b = new PhysicsBody;
  b->collider = c;
  b->transform = c->transform();
  b->seq = impl_->nextSeq++;
  b->object.setUserPointer(b);
  b->entry = impl_->entries.size();
  b->stale = &impl_->stale;
  impl_->entries.push_back({b});
  b->transform->AddWatcher(b);
  b->MarkStale();
  c->world_ = this;
  c->body_ = b;
}

void PhysicsWorld::FieldsChanged(Collider* c) {
  if (c && c->world_ == this && c->body_) c->body_->MarkStale();
}

void PhysicsWorld::Remove(Collider* c) {
  if (!c || c->world_ != this || !c->body_) return;
  PhysicsBody* b = c->body_;
  b->transform->RemoveWatcher(b);
  if (b->pending) impl_->stale[b->staleAt] = nullptr;
  if (b->built) impl_->world.removeCollisionObject(&b->object);
  if (b->listedTrigger) impl_->Unlist(*b);
  auto& entries = impl_->entries;
  const size_t i = b->entry;
  entries[i] = entries.back();
  entries[i].body->entry = i;
  entries.pop_back();
  c->world_ = nullptr;
  c->body_ = nullptr;
  delete b;
}

void PhysicsWorld::Detach(Collider* c) {
  c->world_ = nullptr;
  c->body_ = nullptr;
}

size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }

void PhysicsWorld::Sync(bool full) { impl_->Sync(full); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Casts

namespace {

// Collects every candidate the ray (or the swept sphere) reaches, tested exactly.
struct CastCollector final : btBroadphaseRayCallback {
  glm::vec3 origin, direction;
  float radius, maxDistance;
  uint32_t mask;
  QueryTriggerInteraction q;
  bool firstOnly;
  std::vector<Candidate>* out;
  bool haveBest = false;
  Candidate best{};

  bool process(const btBroadphaseProxy* proxy) override {
    PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b || !Passes(b, mask, q)) return true;
    Candidate c{b, {}};
    const CastResult r = CastAgainst(b->world, origin, direction, radius, maxDistance, c.hit);
    if (r == CastResult::Miss) return true;
    if (r == CastResult::StartsInside) {
      // A ray never hits what it starts in; a sweep touches it at once.
      if (radius <= 0.0f) return true;
      c.hit.distance = 0.0f;
      c.hit.point = origin;
      c.hit.normal = -direction;
    }
    if (firstOnly) {
      if (!haveBest || Before(c, best)) best = c;
      haveBest = true;
    } else {
      out->push_back(c);
    }
    return true;
  }
};

RaycastHit ToHit(const Candidate& c) {
  RaycastHit h;
  h.point = c.hit.point;
  h.normal = c.hit.normal;
  h.distance = c.hit.distance;
  h.collider = c.body->collider;
  return h;
}

}  // namespace

bool PhysicsWorld::Impl::RunCast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                 float maxDistance, uint32_t mask, QueryTriggerInteraction q, bool firstOnly,
                                 Candidate* best, std::vector<Candidate>* all) {
  Impl& impl = *this;
  if (!ValidVec(origin) || !ValidVec(direction) || !(maxDistance > 0.0f) || !(radius >= 0.0f) ||
      !std::isfinite(radius))
    return false;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  impl.Sync(false);
  const glm::vec3 d = direction / len;
  const float reach = std::min(maxDistance, impl.Reach(origin, radius));
  if (!(reach > 0.0f)) return false;

  CastCollector cb;
  cb.origin = origin;
  cb.direction = d;
  cb.radius = radius;
  cb.maxDistance = maxDistance;
  cb.mask = mask;
  cb.q = q;
  cb.firstOnly = firstOnly;
  cb.out = all;
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
  const btVector3 rayDir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = rayDir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / rayDir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
  }
  cb.m_lambda_max = rayDir.dot(to - from);
  const btVector3 grow(radius, radius, radius);
  impl.broadphase.rayTest(from, to, cb, -grow, grow);
  if (firstOnly) {
    if (cb.haveBest && best) *best = cb.best;
    return cb.haveBest;
  }
  std::sort(all->begin(), all->end(), Before);
  return !all->empty();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction q) {
  Candidate best{};
  if (!impl_->RunCast(origin, direction, 0.0f, maxDistance, layerMask, q, true, &best, nullptr)) return false;
  if (hit) *hit = ToHit(best);
  return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
  out.clear();
  impl_->candidates.clear();
  impl_->RunCast(origin, direction, 0.0f, maxDistance, layerMask, q, false, nullptr, &impl_->candidates);
  for (const Candidate& c : impl_->candidates) out.push_back(ToHit(c));
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
  Candidate best{};
  if (!impl_->RunCast(origin, direction, radius, maxDistance, layerMask, q, true, &best, nullptr)) return false;
  if (hit) *hit = ToHit(best);
  return true;
}

void PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                 float maxDistance, uint32_t layerMask, QueryTriggerInteraction q,
                                 std::vector<RaycastHit>& out) {
  out.clear();
  impl_->candidates.clear();
  impl_->RunCast(origin, direction, radius, maxDistance, layerMask, q, false, nullptr, &impl_->candidates);
  for (const Candidate& c : impl_->candidates) out.push_back(ToHit(c));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Overlaps

namespace {

// Bullet reports several points per pair, some at a small positive distance (its
// contact threshold): only touching or penetrating points count, once per collider.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  uint32_t mask;
  QueryTriggerInteraction q;
  // Trigger checks: another object's colliders only.
  const GameObject* skipObject = nullptr;
  std::vector<PhysicsBody*>* found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b || !Passes(b, mask, q)) return false;
    return skipObject == nullptr || b->collider->gameObject() != skipObject;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0.0f) return 0.0f;
    const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    if (PhysicsBody* b = BodyOf(other)) found->push_back(b);
    return 0.0f;
  }
};

void SortUnique(std::vector<PhysicsBody*>& v) {
  std::sort(v.begin(), v.end(), [](const PhysicsBody* a, const PhysicsBody* b) { return a->seq < b->seq; });
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

void PhysicsWorld::Impl::RunOverlap(btConvexShape* shape, const glm::vec3& center, const glm::quat& orientation,
                                    uint32_t mask, QueryTriggerInteraction q, std::vector<Collider*>& out) {
  Impl& impl = *this;
  impl.Sync(false);
  impl.queryObject.setCollisionShape(shape);
  btTransform xf;
  xf.setOrigin(ToBt(center));
  xf.setRotation(ToBt(glm::normalize(orientation)));
  impl.queryObject.setWorldTransform(xf);
  impl.found.clear();
  OverlapCollector cb;
  cb.self = &impl.queryObject;
  cb.mask = mask;
  cb.q = q;
  cb.found = &impl.found;
  // The filter groups ask nothing of the query itself; the mask does the choosing.
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(mask);
  impl.world.contactTest(&impl.queryObject, cb);
  SortUnique(impl.found);
  for (PhysicsBody* b : impl.found) out.push_back(b->collider);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                 QueryTriggerInteraction q, std::vector<Collider*>& out) {
  out.clear();
  if (!ValidVec(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return;
  impl_->querySphere.setUnscaledRadius(std::max(radius, kMinBulletSize));
  impl_->RunOverlap(&impl_->querySphere, center, glm::quat(1, 0, 0, 0), layerMask, q, out);
}

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                              uint32_t layerMask, QueryTriggerInteraction q, std::vector<Collider*>& out) {
  out.clear();
  const glm::vec4 qv(orientation.x, orientation.y, orientation.z, orientation.w);
  if (!ValidVec(center) || !ValidVec(halfExtents) || !std::isfinite(glm::length(qv)) || glm::length(qv) == 0.0f) return;
  const glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kMinBulletSize));
  if (!impl_->queryBox || impl_->queryBoxHalf != half) {
    impl_->queryBox = std::make_unique<btBoxShape>(ToBt(half));
    impl_->queryBox->setMargin(0.0f);
    impl_->queryBoxHalf = half;
  }
  impl_->RunOverlap(impl_->queryBox.get(), center, orientation, layerMask, q, out);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Trigger events

void PhysicsWorld::DispatchTriggerEvents() {
  Impl& impl = *impl_;
  // When every trigger is unheard there is nothing to check, and so nothing to sync for.
  const bool anyHeard = std::any_of(impl.triggers.begin(), impl.triggers.end(), [](const PhysicsBody* t) {
    return t->quietWith == 0 || t->collider->gameObject()->components().size() != t->quietWith;
  });
  if (!anyHeard) return;
  impl.Sync(false);
  struct Enter {
    Ref<Collider> trigger;
    Ref<Collider> other;
  };
  std::vector<Enter> events;
  std::vector<uint64_t> now;
  for (PhysicsBody* t : impl.triggers) {
    if (!t->built || !t->collider->isActiveAndEnabled()) {
      t->touching.clear();
      continue;
    }
    // Nobody on the object hears trigger events (enemies, chests): no check, unless
    // a component came or went since; contacts then count afresh.
    if (t->quietWith != 0) {
      if (t->collider->gameObject()->components().size() == t->quietWith) continue;
      t->quietWith = 0;
    }
    impl.found.clear();
    OverlapCollector cb;
    cb.self = &t->object;
    cb.mask = Physics::kAllLayers;
    cb.q = QueryTriggerInteraction::Collide;
    cb.skipObject = t->collider->gameObject();
    cb.found = &impl.found;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    impl.world.contactTest(&t->object, cb);
    SortUnique(impl.found);
    now.clear();
    for (PhysicsBody* o : impl.found) {
      now.push_back(o->seq);
      if (!std::binary_search(t->touching.begin(), t->touching.end(), o->seq))
        events.push_back({Ref<Collider>(t->collider), Ref<Collider>(o->collider)});
    }
    t->touching.swap(now);
  }

  for (const Enter& e : events) {
    Collider* trigger = e.trigger.Get();
    Collider* other = e.other.Get();
    auto live = [&] { return trigger && other && trigger->isActiveAndEnabled() && other->isActiveAndEnabled(); };
    if (!live()) continue;
    // A hook may add or destroy components: walk a snapshot by reference.
    std::vector<Ref<Component>> hooks;
    for (const auto& c : trigger->gameObject()->components()) hooks.emplace_back(c.get());
    for (const Ref<Component>& h : hooks) {
      if (!live()) break;
      Component* c = h.Get();
      if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
    }
    if (!live() || !trigger->body_) continue;
    const auto& components = trigger->gameObject()->components();
    const bool quiet = std::all_of(components.begin(), components.end(),
                                   [](const std::unique_ptr<Component>& c) { return c->ignoresTriggerEvents(); });
    if (quiet) {
      trigger->body_->quietWith = components.size();
      trigger->body_->touching.clear();
    }
  }
}

}  // namespace tw
