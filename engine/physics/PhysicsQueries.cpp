// Ray, line and sphere casts and sphere overlaps: Bullet's queries with the game's
// filter (layer mask, triggers, an ignored body) applied per collider, also inside
// compound bodies, and the static Physics facade over them.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {
namespace detail {
namespace {

// Object-level filter: single colliders are judged whole, bodies per child later.
bool ObjectPasses(const PhysicsWorldImpl* world, const btBroadphaseProxy* proxy, const QueryFilter& f) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!obj) return false;
    if (obj->getUserIndex() == kColliderProxy) return world->Accept(static_cast<ColliderProxy*>(obj->getUserPointer()), f);
    if (obj->getUserIndex() == kBodyProxy) return static_cast<const BodyProxy*>(obj->getUserPointer()) != f.ignoreBody;
    return false;
}

// Bullet tells through the flag whether a normal is already in world space; otherwise the object's
// rotation is applied before normalising.
Vector3 WorldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    btVector3 w = inWorld ? n : obj->getWorldTransform().getBasis() * n;
    return Vec::Normalized(ToGlm(w));
}

// Bullet rounds a box's edges by its collision margin, so a ray near an edge (two road
// segments meeting) would read a tilted normal or slip between the two boxes. Boxes are
// answered exactly instead: the slab test against the box as the collider defines it.
const btBoxShape* BoxOf(const ColliderProxy* cp) {
    // The proxy keeps its own shape even while that shape is a child of a compound, so this finds
    // boxes inside bodies too.
    const btCollisionShape* s = cp ? cp->build.shape.get() : nullptr;
    return s && s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}

// Slab test in the box's own space: the ray is inside the box where its spans between the three
// pairs of faces overlap. Writes h only when it returns true, so a caller may pass a hit that is
// already filled in.
bool ExactBoxRay(const ColliderProxy* cp, const btBoxShape* box, const Vector3& from, const Vector3& to,
                 bool startInside, QueryHit& h) {
    // A standalone collider has its own object. A part of a body has none, so its pose is the
    // body's Bullet pose times the pose of its child in the compound, which needs a current
    // childIndex.
    btTransform pose = cp->object ? cp->object->getWorldTransform()
                                  : cp->body->body->getWorldTransform() *
                                        cp->body->compound->getChildTransform(cp->childIndex);
    // Bullet stores a box's extents shrunk by the margin; adding it back gives the full size.
    btVector3 half = box->getHalfExtentsWithMargin();
    btTransform inv = pose.inverse();
    btVector3 o = inv * ToBt(from);
    // The direction is rotated but not normalised, so every t below is already a fraction of the
    // cast from 0 to 1.
    btVector3 d = inv.getBasis() * (ToBt(to) - ToBt(from));
    float enter = -1e30f, leave = 1e30f;
    // Stays -1 when no axis gives an entry, as for a ray of no length; without startInside that
    // counts as a miss.
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces, dividing would blow up: the ray either lies between them
        // all the way or misses the box.
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < -half[k] || o[k] > half[k]) return false;
            continue;
        }
        // With half 1, start -3 and movement 4, t0 is 0.5 and t1 is 1: the ray enters halfway
        // through the face at -1.
        float t0 = (-half[k] - o[k]) / d[k], t1 = (half[k] - o[k]) / d[k];
        float s = -1.0f;  // the face at -half is entered first
        // Moving towards negative, the face at +half comes first: start 3 and movement -4 give 1
        // and 0.5, swapped to 0.5 and 1, with the normal pointing to +.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The ray is inside only after entering the last slab, so the latest entry decides both
        // the fraction and the face hit.
        if (t0 > enter) {
            enter = t0;
            axis = k;
            sign = s;
        }
        leave = std::min(leave, t1);
    }
    btVector3 n(0, 0, 0);
    if (enter < 0.0f && leave >= 0.0f && startInside) {
        // A wheel sunk into the ground: in contact from the start, pushing back along the probe.
        h.proxy = const_cast<ColliderProxy*>(cp);
        h.fraction = 0.0f;
        h.point = from;
        h.normal = Vec::Normalized(from - to);
        return true;
    }
    // A ray that starts inside the box does not hit it (as with every other shape).
    if (axis < 0 || enter > leave || enter < 0.0f || enter > 1.0f) return false;
    n[axis] = sign;
    h.proxy = const_cast<ColliderProxy*>(cp);
    h.fraction = enter;
    h.point = Vec::LerpUnclamped(from, to, enter);
    h.normal = Vec::Normalized(ToGlm(pose.getBasis() * n));
    return true;
}

// Collects ray hits from one or more rayTest calls. In nearest mode m_closestHitFraction shrinks
// with each better hit, so Bullet can skip what lies farther; in all mode it stays put and farther
// hits keep coming.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorldImpl* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* all;  // null: nearest only
    QueryHit best;
    Vector3 from, to;

    // More than a filter: for a standalone box it also records the hit, and then returns false so
    // that Bullet does not test the box again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ObjectPasses(world, proxy, *filter)) return false;
        // A single box is answered here, exactly; Bullet's own test is skipped for it.
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() != kColliderProxy) return true;
        auto* cp = static_cast<ColliderProxy*>(obj->getUserPointer());
        const btBoxShape* box = BoxOf(cp);
        if (!box) return true;
        QueryHit h;
        // Bullet declares this method const, but the hit has to be stored and the closest fraction
        // lowered here.
        if (ExactBoxRay(cp, box, from, to, filter->startInside, h)) const_cast<RayCallback*>(this)->Add(h);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a convex child of a compound Bullet passes the child's number in m_triangleIndex; -1
        // means there is no part information.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* cp = world->Resolve(r.m_collisionObject, index);
        // Bodies passed the first filter whole, so the layer and trigger rules for their parts are
        // applied here. Returning the unchanged fraction leaves the search as it was.
        if (!world->Accept(cp, *filter)) return m_closestHitFraction;
        QueryHit h;
        h.proxy = cp;
        h.fraction = r.m_hitFraction;
        h.point = Vec::LerpUnclamped(from, to, r.m_hitFraction);
        h.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // A box inside a body: Bullet found it, the exact test places the hit.
        if (const btBoxShape* box = BoxOf(cp)) ExactBoxRay(cp, box, from, to, false, h);
        Add(h);
        return m_closestHitFraction;
    }

    // Shared by the exact box path and Bullet's path, so both compete by the same rule. On equal
    // fractions the earlier hit stays.
    void Add(const QueryHit& h) {
        // Bullet's hasHit() reads this field, so hits that did not come from Bullet set it as
        // well.
        m_collisionObject = h.proxy->object ? h.proxy->object.get() : h.proxy->body->body.get();
        if (all) {
            all->push_back(h);
            return;
        }
        if (h.fraction < best.fraction || !best.proxy) {
            best = h;
            m_closestHitFraction = h.fraction;
        }
    }
};

// Sphere sweep results. In nearest mode out holds at most one hit and must start empty, because
// its front is the best so far; in all mode every accepted hit is appended.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl* world;
    const QueryFilter* filter;
    std::vector<QueryHit>* out;
    bool all = false;
    // Filled before the sweep starts; a collider listed here is ignored for the whole sweep, not
    // just at its start.
    std::vector<const ColliderProxy*> startOverlaps;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(world, proxy, *filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* cp = world->Resolve(r.m_hitCollisionObject, index);
        if (!world->Accept(cp, *filter)) return m_closestHitFraction;
        if (std::find(startOverlaps.begin(), startOverlaps.end(), cp) != startOverlaps.end()) return m_closestHitFraction;
        QueryHit h;
        h.proxy = cp;
        h.fraction = r.m_hitFraction;
        h.point = ToGlm(r.m_hitPointLocal);  // world space for sweeps
        h.normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (all) {
            out->push_back(h);
            return m_closestHitFraction;
        }
        if (out->empty()) out->push_back(h);
        else if (h.fraction < out->front().fraction) out->front() = h;
        // Returning the best fraction lets Bullet pass over anything beyond it.
        m_closestHitFraction = out->front().fraction;
        return m_closestHitFraction;
    }
};

// Gathers the colliders touching a probe object. There is no cast here, so QueryHit::fraction
// holds the contact distance instead: negative means overlap, and lower is deeper.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl* world;
    const QueryFilter* filter;
    const btCollisionObject* probe;
    std::vector<QueryHit>* out;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(world, proxy, *filter); }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the pair in either order; the side that is not the probe supplies
        // both the object and the part index.
        bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* cp = world->Resolve(other, probeIs0 ? index1 : index0);
        // Bullet also reports points that are close but still apart; a positive distance is not an
        // overlap.
        if (p.getDistance() > 0.0f || !world->Accept(cp, *filter)) return 0;
        // One collider can yield several contact points. It keeps one entry with its deepest
        // distance; the point stays that of the first contact reported.
        auto it = std::find_if(out->begin(), out->end(), [cp](const QueryHit& h) { return h.proxy == cp; });
        if (it == out->end()) out->push_back({cp, p.getDistance(), ToGlm(p.getPositionWorldOnB()), Vector3(0.0f)});
        else it->fraction = std::min(it->fraction, p.getDistance());
        return 0;
    }
};

// The sort is stable, so hits at equal fractions keep the order in which they were reported.
void SortByFraction(std::vector<QueryHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
}

// One hit per collider (a triangle mesh reports each triangle): the nearest.
void KeepNearestPerCollider(std::vector<QueryHit>& hits) {
    // Sorting first makes the first entry of each collider its nearest one, which is what the loop
    // below keeps.
    SortByFraction(hits);
    std::vector<QueryHit> kept;
    for (const QueryHit& h : hits)
        if (std::none_of(kept.begin(), kept.end(), [&](const QueryHit& k) { return k.proxy == h.proxy; })) kept.push_back(h);
    hits.swap(kept);
}

} // namespace

// Finds the nearest hit and leaves hit untouched on a miss. It does not sync the world: the caller
// must have done so, as the facade does through ReadyWorld and the step does before its wheel
// casts.
bool PhysicsWorldImpl::RayCast(const Vector3& from, const Vector3& to, const QueryFilter& f, QueryHit& hit) {
    RayCallback cb;
    cb.world = this;
    cb.filter = &f;
    cb.all = nullptr;
    cb.from = from;
    cb.to = to;
    // Asks Bullet for its GJK convex cast in place of the default, faster but approximate one.
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(ToBt(from), ToBt(to), cb);
    // Triggers without a body live in the second world. The same callback carries on, so such a
    // trigger wins only when it is nearer than the best solid hit.
    if (f.hitTriggers) triggerWorld_->rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.best.proxy) return false;
    hit = cb.best;
    return true;
}

void PhysicsWorldImpl::RayCastAll(const Vector3& from, const Vector3& to, const QueryFilter& f,
                                  std::vector<QueryHit>& out) {
    RayCallback cb;
    cb.world = this;
    cb.filter = &f;
    cb.all = &out;
    cb.from = from;
    cb.to = to;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(ToBt(from), ToBt(to), cb);
    if (f.hitTriggers) triggerWorld_->rayTest(ToBt(from), ToBt(to), cb);
    KeepNearestPerCollider(out);
}

// Sweeps a sphere and appends hits to out, which must come in empty for a nearest-only sweep.
// Fractions measure the travel of the sphere's centre.
bool PhysicsWorldImpl::SphereSweep(const Vector3& from, const Vector3& to, float radius, const QueryFilter& f,
                                   bool all, std::vector<QueryHit>& out) {
    SweepCallback cb;
    cb.world = this;
    cb.filter = &f;
    cb.out = &out;
    cb.all = all;
    // Colliders the sphere already overlaps are not hits of the sweep.
    std::vector<QueryHit> start;
    // Uses the same filter as the sweep, so the excluded colliders come from the same set the
    // sweep can meet.
    SphereOverlap(from, radius, f, start);
    for (const QueryHit& h : start) cb.startOverlaps.push_back(h.proxy);
    btSphereShape sphere(radius);
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(to));
    world_->convexSweepTest(&sphere, a, b, cb, 0.0f);
    if (f.hitTriggers) triggerWorld_->convexSweepTest(&sphere, a, b, cb, 0.0f);
    if (all) KeepNearestPerCollider(out);
    return !out.empty();
}

// The probe is a temporary object that is never added to a world; contactTest compares it with
// what is there. Both it and its shape live on the stack for the length of the call.
void PhysicsWorldImpl::SphereOverlap(const Vector3& centre, float radius, const QueryFilter& f,
                                     std::vector<QueryHit>& out) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb;
    cb.world = this;
    cb.filter = &f;
    cb.probe = &probe;
    cb.out = &out;
    world_->contactTest(&probe, cb);
    if (f.hitTriggers) triggerWorld_->contactTest(&probe, cb);
    // The fractions are penetration distances here: -0.3 sorts before -0.1.
    SortByFraction(out);  // deepest first
}

} // namespace detail

// ---- the static facade --------------------------------------------------------------------------

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives queries a world that already reflects transforms and components changed since the last
// step; may create the world on first use.
detail::PhysicsWorldImpl* ReadyWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return nullptr;
    w->impl().Sync();
    return &w->impl();
}

// UseGlobal follows the world's own switch, while the other settings override it for this one
// query.
detail::QueryFilter MakeFilter(const detail::PhysicsWorldImpl* world, int mask, QueryTriggerInteraction t) {
    detail::QueryFilter f;
    f.layerMask = mask;
    f.hitTriggers = t == QueryTriggerInteraction::Collide ||
                    (t == QueryTriggerInteraction::UseGlobal && world->queriesHitTriggers);
    return f;
}

// The world, brought up to date, and the cast's end point and length; null when the cast
// cannot find anything (bad arguments, no engine).
detail::PhysicsWorldImpl* PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      Vector3& end, float& length) {
    // Arguments are checked before the world is fetched, so a call that cannot hit anything
    // neither creates nor syncs one. An infinite maxDistance is allowed; NaN is refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return nullptr;
    float len = Vec::Magnitude(direction);
    // Written as a negated comparison so that a NaN length fails as well.
    if (!(len > 1e-12f)) return nullptr;
    // Caps an infinite or huge distance, since the end point has to be finite. Hit distances are
    // later scaled by this capped length.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    if (length <= 0.0f) return nullptr;
    // The direction's own length drops out: direction (0, 0, 2) with distance 10 ends 10 units
    // along z, not 20.
    end = origin + direction / len * length;
    return ReadyWorld();
}

RaycastHit ToHit(const detail::QueryHit& h, float length) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    // The fraction is of the capped cast length: 0.25 of a 20 unit cast is 5 units. For a sphere
    // this is how far its centre travelled.
    hit.distance = h.fraction * length;
    hit.collider = h.proxy->collider;
    return hit;
}

std::vector<RaycastHit> ToHits(const std::vector<detail::QueryHit>& hits, float length) {
    std::vector<RaycastHit> result;
    result.reserve(hits.size());
    for (const auto& h : hits) result.push_back(ToHit(h, length));
    return result;
}

} // namespace

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

// Prefers the body's transform, so a hit on a part of a compound object names the object that
// moves; falls back to the collider's own.
Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

// Reading also creates the world when an engine runs; without an engine the default value is
// returned.
Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

// Without an engine nothing counts as ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    Vector3 end;
    // Set by PrepareCast whenever it returns a world, and read below only in that case.
    float length;
    detail::PhysicsWorldImpl* w = PrepareCast(origin, direction, maxDistance, end, length);
    detail::QueryHit h;
    if (!w || !w->RayCast(origin, end, MakeFilter(w, layerMask, triggers), h)) return false;
    hit = ToHit(h, length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

// The result is ordered nearest first, with one hit per collider.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    Vector3 end;
    // Starts at zero because ToHits is called even when PrepareCast gave no world; the list is
    // empty then.
    float length = 0.0f;
    detail::PhysicsWorldImpl* w = PrepareCast(origin, direction, maxDistance, end, length);
    std::vector<detail::QueryHit> hits;
    if (w) w->RayCastAll(origin, end, MakeFilter(w, layerMask, triggers), hits);
    return ToHits(hits, length);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    if (!Finite(start) || !Finite(end)) return false;
    // Passing the distance as the limit makes the ray stop at end. Equal points give a zero
    // direction, which PrepareCast turns into a miss.
    return Raycast(start, end - start, hit, Vec::Distance(start, end), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return Linecast(start, end, unused, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius) || radius < 0.0f) return false;
    // A sphere of no size is a ray, which also gets the exact box test.
    if (radius == 0.0f) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Vector3 end;
    float length = 0.0f;
    detail::PhysicsWorldImpl* w = PrepareCast(origin, direction, maxDistance, end, length);
    std::vector<detail::QueryHit> hits;
    if (!w || !w->SphereSweep(origin, end, radius, MakeFilter(w, layerMask, triggers), false, hits)) return false;
    // A nearest-only sweep that returns true leaves exactly one hit in the list.
    hit = ToHit(hits.front(), length);
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius) || radius < 0.0f) return {};
    if (radius == 0.0f) return RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    Vector3 end;
    float length = 0.0f;
    detail::PhysicsWorldImpl* w = PrepareCast(origin, direction, maxDistance, end, length);
    std::vector<detail::QueryHit> hits;
    if (w) w->SphereSweep(origin, end, radius, MakeFilter(w, layerMask, triggers), true, hits);
    return ToHits(hits, length);
}

// A radius of zero is allowed here. Colliders come deepest first, each listed once.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    if (!Finite(position) || !std::isfinite(radius) || radius < 0.0f) return result;
    detail::PhysicsWorldImpl* w = ReadyWorld();
    if (!w) return result;
    std::vector<detail::QueryHit> hits;
    w->SphereOverlap(position, radius, MakeFilter(w, layerMask, triggers), hits);
    for (const auto& h : hits) result.push_back(h.proxy->collider);
    return result;
}

} // namespace engine
