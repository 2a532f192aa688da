#pragma once
// Internal to engine/physics: the Bullet side of the world. Game code includes
// PhysicsWorld.h, Physics.h and the component headers, never this.
//
// Ownership: the world owns one proxy per taking-part collider and body and every
// Bullet object. A body is one btRigidBody with a compound shape of its solid
// colliders (child i = solids[i]); triggers and colliders without a body are single
// collision objects (triggers attached to a body follow its pose). Shapes and
// collision objects carry their proxy as user pointer. Structure changes are marked
// and applied by Sync() before each step and query, so no Bullet structure changes
// while Bullet runs or while the world walks its own lists.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace engine {

class PhysicsWorld;
class Transform;
struct RaycastHit;

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToGlm(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToGlm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;             // m^3 at the built scale
    Vector3 unitInertia{0.0f};       // inertia per kg about the centroid, in the collider's axes
    Vector3 centroid{0.0f};          // centroid in the shape's frame
    bool concave = false;            // triangle mesh: static or kinematic use only
};

struct BodyProxy;
class PhysicsWorldImpl;

struct ColliderProxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's
    WheelCollider* wheel = nullptr;  // set for wheel colliders (no shape)
    PhysicsWorldImpl* world = nullptr;
    uint32_t id = 0;                 // registration order: stable pair keys
    size_t slot = 0;                 // index in the world's list

    BodyProxy* body = nullptr;       // attached body as built
    int childIndex = -1;             // child of the body's compound, -1 otherwise
    bool builtTrigger = false;
    bool attached = false;           // placed as child, attached trigger, standalone or wheel
    bool reattach = true;            // body, trigger flag or shape changed: place again
    bool shapeDirty = true;
    bool moved = true;               // transform changed since the last sync

    ShapeBuild build;                // shape and its mass data
    Vector3 builtScale{1.0f};
    std::unique_ptr<btCollisionObject> object;  // standalone and trigger objects
    bool inWorld = false;
    bool inTriggerWorld = false;  // a trigger without a body: kept apart, see the world

    unsigned long long stamp = ~0ull;  // transform stamp last synced
    // Shape pose in the body object's frame (solids and attached triggers).
    Vector3 localPos{0.0f};
    Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    PhysicsWorldImpl* world = nullptr;
    uint32_t id = 0;
    size_t slot = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderProxy*> solids, triggers, wheels;
    bool structureDirty = true;
    bool posesDirty = false;          // solids moved within the body, the set unchanged
    bool inWorld = false;
    bool builtKinematic = false;
    bool teleport = false;            // the transform was moved by game code
    bool kinematicMoved = false;      // moved by MovePosition/MoveRotation this step
    unsigned long long stamp = ~0ull; // rb transform stamp last synced
    Vector3 com{0.0f};                // centre of mass as built (object frame)
    Transform* transform = nullptr;  // the body's
    // Sprung masses of `wheels`, for this step, mass and centre of mass.
    std::vector<float> shares;
    int64_t shareStep = -1;
    float shareMass = 0.0f;
    Vector3 shareCom{0.0f};
    Vector3 preVelocity{0.0f};        // linear velocity before the last step's solver
    // Interpolation history (object poses).
    Vector3 prevPos{0.0f}, curPos{0.0f};
    Quaternion prevRot{1.0f, 0.0f, 0.0f, 0.0f}, curRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool historyValid = false;
};

// Result filter of casts and of the wheel probes.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const BodyProxy* ignoreBody = nullptr;
    int probeLayer = -1;  // >= 0: hits must collide with this layer in the matrix
    bool startInside = false;  // a ray starting inside a box hits it at once (wheel probes)
};

struct QueryHit {
    ColliderProxy* proxy = nullptr;
    float fraction = 1.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
};

class PhysicsDispatcher;

class PhysicsWorldImpl {
public:
    explicit PhysicsWorldImpl(PhysicsWorld* owner);
    ~PhysicsWorldImpl();

    // Components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderShapeChanged(Collider* c);
    void ColliderTriggerChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);  // settings that need the body rebuilt
    void SetGravity(const Vector3& g);

    // Brings structure and poses up to date (steps and queries).
    void Sync();
    void Step(float dt);
    void ApplyInterpolation();
    bool HasInterpolatingBodies() const;

    // Queries (after Sync).
    bool RayCast(const Vector3& from, const Vector3& to, const QueryFilter& f, QueryHit& hit);
    void RayCastAll(const Vector3& from, const Vector3& to, const QueryFilter& f, std::vector<QueryHit>& out);
    bool SphereSweep(const Vector3& from, const Vector3& to, float radius, const QueryFilter& f, bool all,
                     std::vector<QueryHit>& out);
    void SphereOverlap(const Vector3& centre, float radius, const QueryFilter& f, std::vector<QueryHit>& out);

    // Rules.
    bool LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }
    bool Accept(const ColliderProxy* cp, const QueryFilter& f) const;
    // Whether two placed colliders take part in contacts with each other now.
    bool PairAllowed(const ColliderProxy* a, const ColliderProxy* b) const;
    // The collider behind a collision object and a compound child (or triangle) index.
    ColliderProxy* Resolve(const btCollisionObject* obj, int index) const;

    // Body state helpers.
    static Vector3 ObjectPosition(const BodyProxy* bp);
    static Quaternion ObjectRotation(const BodyProxy* bp);
    void SetObjectPose(BodyProxy* bp, const Vector3& pos, const Quaternion& rot, bool resetHistory);
    float SprungMass(const WheelCollider* w);
    // Loads of wheels at these (x, z) spots about the centre of mass carrying `mass`.
    static void ShareLoads(const std::vector<Vector2>& spots, float mass, std::vector<float>& loads);

    ColliderProxy* ProxyOf(const Collider* c) const { return c->proxy_; }
    BodyProxy* ProxyOf(const Rigidbody* rb) const { return rb->proxy_; }

    PhysicsWorld* owner;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    uint32_t layerMatrix_[32];
    int64_t steps = 0;
    int interpolatingBodies = 0;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;

private:
    struct Pair {
        ColliderProxy* a;  // lower id
        ColliderProxy* b;
        bool trigger;
        uint64_t key;
    };
    struct PointRec {
        size_t pair;
        Vector3 point, normalOnA, impulseOnA;  // normal points from b toward a
        float separation;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vector3 velA, velB;
        size_t firstPoint, pointCount;
    };

    void DetectChanges();
    void SyncStructure();
    void SyncPoses();
    void Place(ColliderProxy* cp);
    void Unplace(ColliderProxy* cp);
    bool RebuildShape(ColliderProxy* cp);
    void RebuildBody(BodyProxy* bp);
    void ComputeMass(BodyProxy* bp);
    void ReposeSolids(BodyProxy* bp);
    void ApplyBodySettings(BodyProxy* bp);
    void ComputeLocalPose(ColliderProxy* cp) const;
    void AddObject(ColliderProxy* cp);
    void RemoveObject(ColliderProxy* cp);
    void PlaceStandalone(ColliderProxy* cp);
    void PlaceAttachedTriggers(BodyProxy* bp);
    BodyProxy* FindBody(const Transform* t) const;
    void RecordStamps(BodyProxy* bp);
    void DropPairsOf(const ColliderProxy* cp);

    void ApplyMoves();
    void ApplyAccumulated(float dt);
    void UpdateWheels(float dt);
    void UpdateWheel(ColliderProxy* cp, BodyProxy* bp, float dt);
    void PostStep();
    void GatherContacts();
    void GatherTriggerOverlaps(const btCollisionObject* probe);
    size_t NotePair(ColliderProxy* c0, ColliderProxy* c1, bool trigger, bool& swapped);
    btCollisionWorld* HomeOf(const ColliderProxy* cp) const {
        return cp->inTriggerWorld ? triggerWorld_.get() : static_cast<btCollisionWorld*>(world_.get());
    }
    friend struct TriggerOverlapCallback;
    void Deliver();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<PhysicsDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // Triggers without a body only ever meet bodies, yet most of them move every step
    // (traffic and its sensors). They live in a collision world of their own that is
    // never stepped: each body is tested against it after the step, and queries look
    // into it too, so the simulated broadphase never walks them.
    std::unique_ptr<btCollisionDispatcher> triggerDispatcher_;
    std::unique_ptr<btNullPairCache> triggerPairs_;  // it keeps no pairs: only queries use it
    std::unique_ptr<btDbvtBroadphase> triggerBroadphase_;
    std::unique_ptr<btCollisionWorld> triggerWorld_;

    std::unordered_map<const Transform*, BodyProxy*> bodyByTransform_;
    bool attachDirty_ = true;
    bool structureDirty_ = true;
    unsigned long long lastGlobalStamp_ = ~0ull;
    uint32_t nextId_ = 1;
    bool stepping_ = false;

    // Resources of removed proxies, kept until the bodies that used them are rebuilt.
    std::vector<ShapeBuild> graveyard_;
    std::vector<std::unique_ptr<btCompoundShape>> oldCompounds_;

    // Contacts: pairs of this step and of the last one, by key.
    std::vector<Pair> pairs_, prevPairs_;
    // Both maps are cleared and filled every step: their nodes come back from this pool
    // instead of the heap.
    std::pmr::unsynchronized_pool_resource pairPool_;
    std::pmr::unordered_map<uint64_t, size_t> pairIndex_{&pairPool_}, prevPairIndex_{&pairPool_};
    std::vector<PointRec> points_, sortedPoints_;
    std::vector<size_t> pointStart_, pointCursor_;
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_;
    Collision collision_;
};

} // namespace detail
} // namespace engine
