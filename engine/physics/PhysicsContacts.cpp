// Contacts and triggers of a physics step: collected from Bullet's contact manifolds
// after the step, compared with the pairs of the step before (Enter, Stay, Exit), and
// delivered from a list once Bullet and the world's own lists are no longer walked.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

// The references are read at each call, so once the body is destroyed the answer falls back to the
// collider's object, and to null when that is gone too.
GameObject* Collision::gameObject() const {
    if (Rigidbody* rb = rigidbody.get()) return rb->gameObject();
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* o = gameObject();
    return o ? o->transform() : nullptr;
}

namespace detail {
namespace {
// Solid pairs count as touching up to this gap (m), like a contact offset; trigger pairs
// only while they overlap.
constexpr float kContactOffset = 0.01f;
} // namespace

// Maps a Bullet object to the collider behind it. A body carries several solids, so the contact's
// child index picks one; an index outside the list is accepted only when the body has a single
// solid. Otherwise the result is null, and the callers here skip the point.
ColliderProxy* PhysicsWorldImpl::Resolve(const btCollisionObject* obj, int index) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderProxy) return static_cast<ColliderProxy*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyProxy) return nullptr;
    auto* bp = static_cast<BodyProxy*>(obj->getUserPointer());
    if (index >= 0 && static_cast<size_t>(index) < bp->solids.size()) return bp->solids[static_cast<size_t>(index)];
    return bp->solids.size() == 1 ? bp->solids.front() : nullptr;
}

// Decides whether two colliders may form a pair at all. A trigger pair needs a body on at least
// one side, kinematic or not; a solid pair needs a body that is not kinematic. The layers are read
// last and at every call, so a layer change counts at once.
bool PhysicsWorldImpl::PairAllowed(const ColliderProxy* a, const ColliderProxy* b) const {
    if (a->body && a->body == b->body) return false;
    if (a->builtTrigger || b->builtTrigger) {
        if (!a->body && !b->body) return false;
    } else {
        bool dynamic = (a->body && !a->body->builtKinematic) || (b->body && !b->body->builtKinematic);
        if (!dynamic) return false;
    }
    return LayersCollide(a->collider->layer(), b->collider->layer());
}

bool PhysicsWorldImpl::Accept(const ColliderProxy* cp, const QueryFilter& f) const {
    if (!cp || !cp->attached) return false;
    if (f.ignoreBody && cp->body == f.ignoreBody) return false;
    if (cp->builtTrigger && !f.hitTriggers) return false;
    int layer = cp->collider->layer();
    // The unsigned cast keeps the shift well defined for negative masks such as AllLayers. With
    // DefaultRaycastLayers and layer 2 the tested bit is 0, so the collider is refused.
    if (!((static_cast<uint32_t>(f.layerMask) >> layer) & 1u)) return false;
    // A negative probeLayer switches the layer matrix test off.
    if (f.probeLayer >= 0 && !LayersCollide(f.probeLayer, layer)) return false;
    return true;
}

// Forgets the last step's pairs with this proxy, so the next GatherContacts does not read it
// through them. No Exit is sent for these pairs, and one that still touches counts as Enter again.
// The other list, pairs_, needs no care because GatherContacts clears it before use.
void PhysicsWorldImpl::DropPairsOf(const ColliderProxy* cp) {
    auto drop = [cp](std::vector<Pair>& list, std::pmr::unordered_map<uint64_t, size_t>& index) {
        bool any = false;
        for (const Pair& p : list) any = any || p.a == cp || p.b == cp;
        if (!any) return;
        list.erase(std::remove_if(list.begin(), list.end(), [cp](const Pair& p) { return p.a == cp || p.b == cp; }),
                   list.end());
        // Erasing shifts the later pairs, so the stored positions have to be rebuilt.
        index.clear();
        for (size_t i = 0; i < list.size(); ++i) index[list[i].key] = i;
    };
    drop(prevPairs_, prevPairIndex_);
}

// Records a pair once, however many points it has, and returns its position in pairs_. The lower
// id becomes a, so the same two colliders give the same key whichever way round Bullet reports
// them; swapped tells the caller that c1 became a.
size_t PhysicsWorldImpl::NotePair(ColliderProxy* c0, ColliderProxy* c1, bool trigger, bool& swapped) {
    swapped = c1->id < c0->id;
    ColliderProxy* a = swapped ? c1 : c0;
    ColliderProxy* b = swapped ? c0 : c1;
    // Ids 3 and 5 as a trigger pair give 3 * 2^33 + 5 * 2 + 1. The shift leaves 31 bits for a's
    // id, so larger ids would collide.
    uint64_t key = (uint64_t(a->id) << 33) | (uint64_t(b->id) << 1) | (trigger ? 1u : 0u);
    auto [it, added] = pairIndex_.try_emplace(key, pairs_.size());
    if (added) pairs_.push_back({a, b, trigger, key});
    return it->second;
}

// Overlaps of one body (or a trigger riding on one) with the triggers without a body.
struct TriggerOverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorldImpl* world;
    const btCollisionObject* probe;

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (p.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either object, so its side is found by identity before an
        // index is chosen.
        bool probeIs0 = w0->getCollisionObject() == probe;
        ColliderProxy* self = world->Resolve(probe, probeIs0 ? index0 : index1);
        ColliderProxy* other = world->Resolve(probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject(), -1);
        if (!self || !other || !world->PairAllowed(self, other)) return 0;
        bool swapped;
        world->NotePair(self, other, true, swapped);
        return 0;
    }
};

void PhysicsWorldImpl::GatherTriggerOverlaps(const btCollisionObject* probe) {
    TriggerOverlapCallback cb;
    cb.world = this;
    cb.probe = probe;
    triggerWorld_->contactTest(const_cast<btCollisionObject*>(probe), cb);
}

// Rebuilds this step's pairs and points, groups the points by pair, then compares with the
// previous step to fill events_. It calls no game code; Deliver does that afterwards from the
// list.
void PhysicsWorldImpl::GatherContacts() {
    pairs_.clear();
    pairIndex_.clear();
    points_.clear();
    if (triggerWorld_->getNumCollisionObjects() > 0) {
        for (auto& bp : bodies) {
            if (!bp->inWorld) continue;
            if (!bp->solids.empty()) GatherTriggerOverlaps(bp->body.get());
            for (ColliderProxy* cp : bp->triggers) GatherTriggerOverlaps(cp->object.get());
        }
    }
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool stale = false;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderProxy* c0 = Resolve(o0, p.m_index0);
            ColliderProxy* c1 = Resolve(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!PairAllowed(c0, c1)) {
                stale = true;  // kept from before a layer or trigger change: not a contact any more
                continue;
            }
            bool trigger = c0->builtTrigger || c1->builtTrigger;
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            bool swap;
            size_t pair = NotePair(c0, c1, trigger, swap);
            // Trigger pairs keep no points, so their events carry a count of zero.
            if (trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vector3 normal0 = ToGlm(p.m_normalWorldOnB);
            // When c1 became a, the normal is flipped so that it points toward a in every record.
            Vector3 normalOnA = swap ? -normal0 : normal0;
            PointRec rec;
            rec.pair = pair;
            rec.point = (ToGlm(p.m_positionWorldOnA) + ToGlm(p.m_positionWorldOnB)) * 0.5f;
            rec.normalOnA = normalOnA;
            rec.impulseOnA = normalOnA * p.getAppliedImpulse();
            rec.separation = p.getDistance();
            points_.push_back(rec);
        }
        // Cleared only after the loop, since the loop is still reading this manifold's points.
        if (stale) m->clearManifold();
    }

    // Points grouped by pair (counting sort, no allocation once warm).
    pointStart_.assign(pairs_.size() + 1, 0);
    // Counts go one slot up so that the running sum yields start offsets. Pairs with 2, 0 and 3
    // points give 0, 2, 0, 3 and then 0, 2, 2, 5, so the third pair owns points 2 to 4.
    for (const PointRec& p : points_) ++pointStart_[p.pair + 1];
    for (size_t i = 1; i < pointStart_.size(); ++i) pointStart_[i] += pointStart_[i - 1];
    sortedPoints_.resize(points_.size());
    {
        std::vector<size_t>& cursor = pointCursor_;
        // The cursor is a copy because it advances while filling, and the events below still need
        // the untouched starts.
        cursor.assign(pointStart_.begin(), pointStart_.end() - 1);
        for (const PointRec& p : points_) sortedPoints_[cursor[p.pair]++] = p;
    }

    events_.clear();
    // Copies all that delivery needs out of the proxies, because callbacks may destroy colliders
    // and bodies before their event's turn.
    auto event = [&](EventKind kind, const Pair& p, size_t first, size_t count) {
        Event e;
        e.kind = kind;
        e.trigger = p.trigger;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.bodyA = p.a->body ? p.a->body->rb : nullptr;
        e.bodyB = p.b->body ? p.b->body->rb : nullptr;
        e.velA = p.a->body ? p.a->body->preVelocity : Vector3(0.0f);
        e.velB = p.b->body ? p.b->body->preVelocity : Vector3(0.0f);
        e.firstPoint = first;
        e.pointCount = count;
        events_.push_back(std::move(e));
    };
    // The trigger flag is part of the key, so a touching collider that becomes a trigger yields
    // Exit for the solid pair and Enter for the trigger pair.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        event(prevPairIndex_.count(p.key) ? EventKind::Stay : EventKind::Enter, p, pointStart_[i],
              pointStart_[i + 1] - pointStart_[i]);
    }
    for (const Pair& p : prevPairs_)
        if (!pairIndex_.count(p.key)) event(EventKind::Exit, p, 0, 0);
    // Swapping hands this step's pairs to the next comparison and keeps both containers' storage
    // for reuse.
    std::swap(pairs_, prevPairs_);
    std::swap(pairIndex_, prevPairIndex_);
}

// Sends each event twice, once from each side, to the components on the collider's object and on
// its body's object. Any callback may destroy or deactivate things, so references are read again
// before every call.
void PhysicsWorldImpl::Deliver() {
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        for (int side = 0; side < 2; ++side) {
            bool selfIsA = side == 0;
            Collider* self = (selfIsA ? e.a : e.b).get();
            Collider* other = (selfIsA ? e.b : e.a).get();
            if (!self || !other) continue;
            Rigidbody* selfBody = (selfIsA ? e.bodyA : e.bodyB).get();

            // Receivers are listed before the first callback, so components added or removed by a
            // callback cannot disturb the walk over components().
            receivers_.clear();
            GameObject* own = self->gameObject();
            GameObject* bodyObject = selfBody ? selfBody->gameObject() : nullptr;
            // When the collider sits on the body's own object, the second entry is null, so no
            // component is called twice.
            for (GameObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
                if (!o || !o->activeInHierarchy()) continue;
                for (const auto& c : o->components())
                    if (c && c.get() != o->transform()) receivers_.emplace_back(c.get());
            }
            if (receivers_.empty()) continue;

            if (!e.trigger) {
                // One Collision object is refilled for every solid event, so a receiver that wants
                // the data later must copy it.
                collision_.collider = other;
                collision_.rigidbody = (selfIsA ? e.bodyB : e.bodyA).get();
                // If A moves at +3 and B at -2 along an axis, A's side reads -5 and B's side +5.
                collision_.relativeVelocity = selfIsA ? e.velB - e.velA : e.velA - e.velB;
                collision_.impulse = Vector3(0.0f);
                collision_.contacts.clear();
                // Points are stored as seen from a; the other side gets the opposite normal and
                // impulse.
                float sign = selfIsA ? 1.0f : -1.0f;
                for (size_t k = e.firstPoint; k < e.firstPoint + e.pointCount; ++k) {
                    const PointRec& p = sortedPoints_[k];
                    ContactPoint cp;
                    cp.point = p.point;
                    cp.normal = p.normalOnA * sign;
                    cp.separation = p.separation;
                    cp.impulse = p.impulseOnA * sign;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                    collision_.impulse += cp.impulse;
                    collision_.contacts.push_back(std::move(cp));
                }
            }
            for (const Ref<Component>& r : receivers_) {
                Component* c = r.get();
                // An earlier receiver may have destroyed this component or switched its object off
                // since the list was made.
                if (!c || c->IsMarkedForDestroy() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) continue;
                Collider* o = (selfIsA ? e.b : e.a).get();
                if (!o) break;  // destroyed by an earlier receiver
                if (e.trigger) {
                    switch (e.kind) {
                    case EventKind::Enter: c->OnTriggerEnter(o); break;
                    case EventKind::Stay: c->OnTriggerStay(o); break;
                    case EventKind::Exit: c->OnTriggerExit(o); break;
                    }
                } else {
                    switch (e.kind) {
                    case EventKind::Enter: c->OnCollisionEnter(collision_); break;
                    case EventKind::Stay: c->OnCollisionStay(collision_); break;
                    case EventKind::Exit: c->OnCollisionExit(collision_); break;
                    }
                }
            }
        }
    }
    events_.clear();
    receivers_.clear();
    // Resetting it drops the last event's references and contact points instead of holding them
    // until the next step.
    collision_ = Collision{};
}

} // namespace detail
} // namespace engine
