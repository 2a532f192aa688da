/*
 * Keeps a Bullet world in step with the engine's transforms and components and runs the physics
 * step. Components register proxies and set dirty flags; the real work waits for Sync, which finds
 * moved transforms, rebuilds shapes and bodies, then places them. Step runs Sync, feeds moves,
 * forces and wheels into Bullet, simulates, writes poses back and delivers callbacks. Change
 * stamps tell the world's own transform writes from the game's. A body's Bullet origin is its
 * centre of mass, so poses pass through ObjectPosition and SetObjectPose. Replaced shapes and
 * compounds stay alive until the rebuild is over.
 */
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <span>

namespace engine::detail {
namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
// Group of triggers attached to a body. It differs from the static group, so static colliders,
// whose mask leaves out their own group, can still meet them.
constexpr int kAttachedGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

ColliderProxy* ShapeProxy(const btCollisionShape* s) {
    return s ? static_cast<ColliderProxy*>(s->getUserPointer()) : nullptr;
}

// A part of a compound is named by its shape. The temporary triangle Bullet makes for a mesh
// carries no pointer, so a standalone mesh is found through its object instead.
ColliderProxy* WrapperProxy(const btCollisionObjectWrapper* w) {
    if (ColliderProxy* cp = ShapeProxy(w->getCollisionShape())) return cp;
    const btCollisionObject* o = w->getCollisionObject();
    return o->getUserIndex() == kColliderProxy ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

// Per-child layer filter of compound shapes (the dispatcher sees whole bodies only).
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    ColliderProxy* a = ShapeProxy(s0);
    ColliderProxy* b = ShapeProxy(s1);
    // A shape without a proxy, such as the sphere of a query, is let through; queries filter their
    // hits themselves.
    if (!a || !b) return true;
    return a->world->LayersCollide(a->collider->layer(), b->collider->layer());
}

// Friction and bounce of each new contact point from the two colliders' materials.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // Stands in when a side has no collider or the collider has no material.
    static const PhysicMaterial kDefault;
    ColliderProxy* a = WrapperProxy(w0);
    ColliderProxy* b = WrapperProxy(w1);
    const PhysicMaterial* ma = a && a->collider->sharedMaterial() ? a->collider->sharedMaterial().get() : &kDefault;
    const PhysicMaterial* mb = b && b->collider->sharedMaterial() ? b->collider->sharedMaterial().get() : &kDefault;
    point.m_combinedFriction =
        PhysicMaterial::Combine(ma->dynamicFriction, ma->frictionCombine, mb->dynamicFriction, mb->frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(ma->bounciness, ma->bounceCombine, mb->bounciness, mb->bounceCombine);
    return true;
}

template <typename T> void EraseValue(std::vector<T*>& v, const T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// Removes the proxy at `slot` by moving the last one into its place.
template <typename T> void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t slot) {
    if (slot != list.size() - 1) {
        std::swap(list[slot], list.back());
        // Each proxy's slot must equal its index in the list, or a later removal would take out
        // the wrong one. The order of the list is not kept.
        list[slot]->slot = slot;
    }
    list.pop_back();
}

bool NearlyEqual(const Vector3& a, const Vector3& b, float eps) { return Vec::SqrMagnitude(a - b) <= eps * eps; }

bool NearlyEqual(const Quaternion& a, const Quaternion& b, float eps) {
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    return std::fabs(std::fabs(Quat::Dot(a, b)) - 1.0f) <= eps;
}

// A mirrored object has negative scale, but shapes need positive sizes.
Vector3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

} // namespace

// ---- life ------------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld* o) : owner(o) {
    // At the start every layer collides with every layer.
    for (uint32_t& row : layerMatrix_) row = ~0u;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<PhysicsDispatcher>(config_.get(), this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity));
    // Static colliders get their bounds refreshed when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    // Split impulse corrects penetration apart from the real velocities, so pushing bodies out of
    // each other does not make them bounce.
    world_->getSolverInfo().m_splitImpulse = 1;
    triggerDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // This cache stores no overlapping pairs; the trigger world's tree serves queries and is not
    // simulated.
    triggerPairs_ = std::make_unique<btNullPairCache>();
    triggerBroadphase_ = std::make_unique<btDbvtBroadphase>(triggerPairs_.get());
    triggerBroadphase_->m_deferedcollide = true;  // a moved trigger looks for no pairs
    // Traffic moves a few decimetres a step: bounds stretched half a box ahead of the
    // motion are re-inserted every few steps instead of every step.
    triggerBroadphase_->m_prediction = 0.5f;
    triggerWorld_ = std::make_unique<btCollisionWorld>(triggerDispatcher_.get(), triggerBroadphase_.get(), config_.get());
    triggerWorld_->setForceUpdateAllAabbs(false);
    // These Bullet hooks are global to the process, so the callbacks take no world from here; they
    // reach what they need through the proxies.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
}

// Components may outlive the world, so their back pointers are cleared; objects leave Bullet
// before they are freed.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& bp : bodies) {
        if (bp->inWorld) world_->removeRigidBody(bp->body.get());
        bp->inWorld = false;
        bp->rb->proxy_ = nullptr;
        bp->rb->world_ = nullptr;
    }
    for (auto& cp : colliders) {
        RemoveObject(cp.get());
        cp->collider->proxy_ = nullptr;
        cp->collider->world_ = nullptr;
    }
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider* c) {
    // Only registers the collider. Its shape is built and placed by the next Sync, when its
    // settings are final.
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = c;
    cp->transform = c->transform();
    cp->wheel = c->isWheel() ? static_cast<WheelCollider*>(c) : nullptr;
    cp->world = this;
    // Bodies draw from the same counter, so an id is unique across both kinds of proxy.
    cp->id = nextId_++;
    cp->slot = colliders.size();
    c->proxy_ = cp.get();
    c->world_ = owner;
    colliders.push_back(std::move(cp));
    structureDirty_ = true;
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    ColliderProxy* cp = c->proxy_;
    if (!cp) return;
    // Goes first, while the proxy still knows its body and its place there.
    Unplace(cp);
    if (cp->build.shape) {
        // The body's compound may still refer to this shape until the body is rebuilt, so the
        // shape waits in the graveyard. Its pointer is cleared because the proxy dies at the end
        // of this method.
        cp->build.shape->setUserPointer(nullptr);
        graveyard_.push_back(std::move(cp->build));
    }
    DropPairsOf(cp);
    if (cp->wheel) {
        cp->wheel->grounded_ = false;
        cp->wheel->hit_ = WheelHit{};
    }
    c->proxy_ = nullptr;
    c->world_ = nullptr;
    SwapRemove(colliders, cp->slot);
}

void PhysicsWorldImpl::ColliderShapeChanged(Collider* c) {
    // No proxy means the collider is not in a world; its settings are read when it joins.
    if (ColliderProxy* cp = c->proxy_) {
        cp->shapeDirty = cp->reattach = true;
        structureDirty_ = true;
    }
}

void PhysicsWorldImpl::ColliderTriggerChanged(Collider* c) {
    if (ColliderProxy* cp = c->proxy_) {
        cp->reattach = true;
        structureDirty_ = true;
    }
}

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = rb;
    bp->transform = rb->transform();
    bp->world = this;
    bp->id = nextId_++;
    bp->slot = bodies.size();
    bp->compound = std::make_unique<btCompoundShape>(true, 0);
    // The inertia here is a placeholder; RebuildBody computes mass, centre and inertia once the
    // solids are known.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, bp->compound.get(), btVector3(1, 1, 1));
    bp->body = std::make_unique<btRigidBody>(info);
    bp->body->setUserPointer(bp.get());
    bp->body->setUserIndex(kBodyProxy);
    bp->com = rb->customCenterOfMass_ ? rb->centerOfMass_ : Vector3(0.0f);
    bp->teleport = true;
    const Transform* t = rb->transform();
    SetObjectPose(bp.get(), t->position(), t->rotation(), true);
    if (!rb->isKinematic_) {
        // Velocities set before the body joined, or saved by RemoveBody when it last left, take
        // effect now.
        bp->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        bp->body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
    }
    rb->proxy_ = bp.get();
    rb->world_ = owner;
    bodyByTransform_[t] = bp.get();
    bodies.push_back(std::move(bp));
    // Colliders at or below this transform may now belong to the new body, so attachments are
    // checked again.
    attachDirty_ = structureDirty_ = true;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    BodyProxy* bp = rb->proxy_;
    if (!bp) return;
    // A body that comes back (reactivated) keeps its motion.
    rb->pendingVelocity_ = ToGlm(bp->body->getLinearVelocity());
    rb->pendingAngularVelocity_ = ToGlm(bp->body->getAngularVelocity());
    rb->pendingSleep_ = false;
    if (bp->inWorld) world_->removeRigidBody(bp->body.get());
    bp->inWorld = false;
    // Takes the list by value on purpose: Unplace erases from the body's own list while this loop
    // runs.
    auto unplaceAll = [&](std::vector<ColliderProxy*> list) {
        for (ColliderProxy* cp : list) {
            Unplace(cp);
            cp->reattach = true;
        }
    };
    unplaceAll(bp->solids);
    unplaceAll(bp->triggers);
    unplaceAll(bp->wheels);
    for (auto& cp : colliders)
        if (cp->body == bp) {  // left unplaced (a triangle mesh on a dynamic body)
            cp->body = nullptr;
            cp->reattach = true;
        }
    bodyByTransform_.erase(rb->transform());
    rb->proxy_ = nullptr;
    rb->world_ = nullptr;
    SwapRemove(bodies, bp->slot);
    // The freed colliders then look for a body further up, or become standalone.
    attachDirty_ = structureDirty_ = true;
}

void PhysicsWorldImpl::BodyChanged(Rigidbody* rb) {
    if (BodyProxy* bp = rb->proxy_) {
        bp->structureDirty = true;
        structureDirty_ = true;
        // A triangle mesh may join or leave the body when it turns kinematic or dynamic.
        if (rb->isKinematic_ != bp->builtKinematic) attachDirty_ = true;
    }
}

void PhysicsWorldImpl::SetGravity(const Vector3& g) {
    gravity = g;
    world_->setGravity(ToBt(g));
    // ApplyBodySettings writes gravity to the body itself, so every body is marked for the next
    // sync.
    for (auto& bp : bodies) BodyChanged(bp->rb);
}

// ---- placing colliders -----------------------------------------------------------------------

BodyProxy* PhysicsWorldImpl::FindBody(const Transform* t) const {
    if (bodyByTransform_.empty()) return nullptr;
    for (; t; t = t->parent()) {
        auto it = bodyByTransform_.find(t);
        if (it != bodyByTransform_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorldImpl::AddObject(ColliderProxy* cp) {
    btCollisionObject* o = cp->object.get();
    // A trigger without a body goes to the trigger world; solids and attached triggers go to the
    // simulated one.
    cp->inTriggerWorld = cp->builtTrigger && !cp->body;
    if (cp->inTriggerWorld) {
        triggerWorld_->addCollisionObject(o, kStaticGroup, kAllGroups);
    } else {
        int group = cp->body ? kAttachedGroup : kStaticGroup;
        // Static colliders skip their own group, which keeps pairs of two static objects out of
        // the broadphase.
        int mask = cp->body ? kAllGroups : (kAllGroups ^ kStaticGroup);
        world_->addCollisionObject(o, group, mask);
    }
    cp->inWorld = true;
}

void PhysicsWorldImpl::RemoveObject(ColliderProxy* cp) {
    // Bullet holds a bare pointer to the object, so it is taken out of its world before it is
    // freed below.
    if (cp->object && cp->inWorld) HomeOf(cp)->removeCollisionObject(cp->object.get());
    cp->inWorld = cp->inTriggerWorld = false;
    cp->object.reset();
}

// Undoes Place for each of its three forms: a wheel, a part of a compound, or an object of its
// own. The shape is kept, so Place can use it again.
void PhysicsWorldImpl::Unplace(ColliderProxy* cp) {
    BodyProxy* bp = cp->body;
    if (cp->wheel) {
        if (bp) {
            EraseValue(bp->wheels, cp);
            // A step number that cannot occur voids the cached wheel loads, which are ordered like
            // the wheel list.
            bp->shareStep = -1;
        }
    } else if (cp->childIndex >= 0) {
        if (bp) {
            EraseValue(bp->solids, cp);
            // The shape is still a child of the compound at this point; rebuilding the body is
            // what takes it out.
            bp->structureDirty = true;
            structureDirty_ = true;
        }
        cp->childIndex = -1;
    } else if (cp->object) {
        RemoveObject(cp);
        if (bp) EraseValue(bp->triggers, cp);
    }
    cp->body = nullptr;
    cp->attached = false;
}

// Returns false when the collider yields no shape. The old shape is retired rather than freed,
// because a compound may still hold it until the rebuild.
bool PhysicsWorldImpl::RebuildShape(ColliderProxy* cp) {
    if (cp->build.shape) {
        cp->build.shape->setUserPointer(nullptr);
        graveyard_.push_back(std::move(cp->build));
    }
    cp->build = ShapeBuild{};
    Vector3 scale = AbsScale(cp->transform);
    if (!cp->collider->BuildShape(scale, cp->build)) cp->build.shape.reset();
    if (cp->build.shape) cp->build.shape->setUserPointer(cp);
    // Remembered so that DetectChanges can tell a change of scale from a plain move.
    cp->builtScale = scale;
    cp->shapeDirty = false;
    return cp->build.shape != nullptr;
}

// Puts an unplaced collider where it belongs: wheels are only listed with their body, solids
// become parts of the body's compound, and triggers or bodiless solids get an object of their own.
void PhysicsWorldImpl::Place(ColliderProxy* cp) {
    BodyProxy* bp = FindBody(cp->transform);
    cp->body = bp;
    cp->builtTrigger = cp->collider->isTrigger();
    // Makes SyncPoses, which runs next, refresh the pose and record the stamp.
    cp->moved = true;
    if (cp->wheel) {
        if (bp) {
            bp->wheels.push_back(cp);
            bp->shareStep = -1;
        }
        cp->attached = true;
        return;
    }
    // A shape that is still valid is reused, so changing bodies or the trigger flag does not
    // rebuild a mesh.
    if ((cp->shapeDirty || !cp->build.shape) && !RebuildShape(cp)) {
        cp->attached = true;  // nothing to place (an empty mesh)
        return;
    }
    if (bp && !cp->builtTrigger) {
        if (cp->build.concave && !bp->rb->isKinematic_) {
            Log::Warning("[PhysicsWorld] '" + cp->collider->name() +
                         "': a triangle mesh collider cannot be part of a dynamic body; set it convex. Left out.");
            cp->attached = false;  // looked at again when the body turns kinematic
            return;
        }
        bp->solids.push_back(cp);
        // Provisional: RebuildBody numbers the solids again in list order.
        cp->childIndex = static_cast<int>(bp->solids.size()) - 1;
        bp->structureDirty = true;
        structureDirty_ = true;
    } else {
        cp->object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = cp->object.get();
        o->setCollisionShape(cp->build.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (cp->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->setUserPointer(cp);
        o->setUserIndex(kColliderProxy);
        // A static collider must not count as active, or the dispatcher would keep testing it
        // against sleeping bodies.
        o->setActivationState(ISLAND_SLEEPING);
        if (bp) bp->triggers.push_back(cp);
        // The pose comes before AddObject because Bullet computes the broadphase bounds on
        // insertion.
        PlaceStandalone(cp);
        AddObject(cp);
    }
    cp->attached = true;
}

// Pose of the shape relative to the body's transform. Only the rotation is undone, not the scale,
// so localPos stays in world units: a body at (10, 0, 0), unrotated, with the shape centre at (10,
// 1, 2) gives (0, 1, 2).
void PhysicsWorldImpl::ComputeLocalPose(ColliderProxy* cp) const {
    const Transform* bt = cp->body->transform;
    const Transform* t = cp->transform;
    Quaternion inv = glm::inverse(bt->rotation());
    cp->localRot = inv * t->rotation();
    cp->localPos = inv * (t->TransformPoint(cp->collider->shapeCenter()) - bt->position());
}

void PhysicsWorldImpl::PlaceStandalone(ColliderProxy* cp) {
    btTransform tr;
    if (cp->body) {
        ComputeLocalPose(cp);
        // An attached trigger follows the physics pose of the body, since the transform may hold
        // an interpolated one.
        Vector3 p = ObjectPosition(cp->body);
        Quaternion q = ObjectRotation(cp->body);
        tr = btTransform(ToBt(q * cp->localRot), ToBt(p + q * cp->localPos));
    } else {
        const Transform* t = cp->transform;
        tr = btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(cp->collider->shapeCenter())));
    }
    cp->object->setWorldTransform(tr);
    if (cp->inWorld) HomeOf(cp)->updateSingleAabb(cp->object.get());
}

void PhysicsWorldImpl::PlaceAttachedTriggers(BodyProxy* bp) {
    if (bp->triggers.empty()) return;
    Vector3 p = ObjectPosition(bp);
    Quaternion q = ObjectRotation(bp);
    for (ColliderProxy* cp : bp->triggers) {
        // Uses the stored local pose, so moving the body needs no look at the transforms of its
        // triggers.
        cp->object->setWorldTransform(btTransform(ToBt(q * cp->localRot), ToBt(p + q * cp->localPos)));
        if (cp->inWorld) world_->updateSingleAabb(cp->object.get());
    }
}

// ---- bodies ------------------------------------------------------------------------------------

Vector3 PhysicsWorldImpl::ObjectPosition(const BodyProxy* bp) {
    const btTransform& tr = bp->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so its rotated offset is taken off: origin (0, 1, 0)
    // with com (0, -0.5, 0) and no rotation puts the object at (0, 1.5, 0).
    return ToGlm(tr.getOrigin()) - ToGlm(tr.getRotation()) * bp->com;
}

Quaternion PhysicsWorldImpl::ObjectRotation(const BodyProxy* bp) {
    return ToGlm(bp->body->getWorldTransform().getRotation());
}

// Inverse of ObjectPosition and ObjectRotation; bp->com must be current. Resetting the history
// makes the move a jump, with no motion to blend or to derive a velocity from.
void PhysicsWorldImpl::SetObjectPose(BodyProxy* bp, const Vector3& pos, const Quaternion& rot, bool resetHistory) {
    Quaternion q = Quat::Normalize(rot);
    btTransform tr(ToBt(q), ToBt(pos + q * bp->com));
    bp->body->setWorldTransform(tr);
    if (resetHistory) {
        // Bullet derives a kinematic body's velocity from the gap between this pose and the
        // current one. Closing the gap stops a teleport from turning into a huge push.
        bp->body->setInterpolationWorldTransform(tr);
        bp->prevPos = bp->curPos = pos;
        bp->prevRot = bp->curRot = q;
        bp->historyValid = true;
    }
    // Bullet refreshes the bounds of active objects only, so a sleeping body needs this.
    if (bp->inWorld) world_->updateSingleAabb(bp->body.get());
}

// Mass spread over the solid colliders by volume, from their local poses.
void PhysicsWorldImpl::ComputeMass(BodyProxy* bp) {
    Rigidbody* rb = bp->rb;
    float totalVolume = 0.0f;
    Vector3 centroidSum(0.0f);
    for (ColliderProxy* cp : bp->solids) {
        totalVolume += cp->build.volume;
        centroidSum += (cp->localPos + cp->localRot * cp->build.centroid) * cp->build.volume;
    }
    // A custom centre is left alone; otherwise it is the average of the centroids weighted by
    // volume, or the object's origin when there is no volume.
    if (!rb->customCenterOfMass_) rb->centerOfMass_ = totalVolume > 0.0f ? centroidSum / totalVolume : Vector3(0.0f);
    bp->com = rb->centerOfMass_;
    Vector3 inertia(0.0f);
    if (totalVolume > 0.0f) {
        for (ColliderProxy* cp : bp->solids) {
            if (cp->build.volume <= 0.0f) continue;
            // With mass 800 and volumes 3 and 1, the parts weigh 600 and 200.
            float m = rb->mass_ * cp->build.volume / totalVolume;
            glm::mat3 r = glm::mat3_cast(cp->localRot);
            Vector3 d = cp->localPos + cp->localRot * cp->build.centroid - bp->com;
            for (int j = 0; j < 3; ++j) {
                float rotated = 0.0f;  // (R diag(I) R^T)_jj
                for (int k = 0; k < 3; ++k) rotated += r[k][j] * r[k][j] * cp->build.unitInertia[k];
                // Parallel axis theorem: mass 2 at offset (3, 4, 0) adds 32 about x, 18 about y
                // and 50 about z. Only the diagonal is kept.
                inertia[j] += m * (rotated + Vec::SqrMagnitude(d) - d[j] * d[j]);
            }
        }
        // Bullet reads a zero inertia as a body that cannot turn about that axis, so a small floor
        // is kept.
        inertia = glm::max(inertia, Vector3(1e-6f * rb->mass_));
    } else {
        inertia = Vector3(1.0f);
    }
    rb->inertia_ = inertia;
}

// Builds the body anew from its list of solids. Order matters: local poses feed the mass, the mass
// gives the centre, and the compound's children are placed relative to that centre.
void PhysicsWorldImpl::RebuildBody(BodyProxy* bp) {
    Rigidbody* rb = bp->rb;
    const Transform* t = rb->transform();
    // A body already simulated keeps its physics pose, as its transform may be blended; a new or
    // teleported one takes the transform's.
    bool fromTransform = !bp->inWorld || bp->teleport;
    Vector3 pos = fromTransform ? t->position() : ObjectPosition(bp);
    Quaternion rot = fromTransform ? t->rotation() : ObjectRotation(bp);
    // Shape, mass and collision flags change below, and Bullet sorts bodies by them on insertion,
    // so the body leaves the world first.
    if (bp->inWorld) world_->removeRigidBody(bp->body.get());
    bp->inWorld = false;

    for (size_t i = 0; i < bp->solids.size(); ++i) {
        ColliderProxy* cp = bp->solids[i];
        cp->childIndex = static_cast<int>(i);
        ComputeLocalPose(cp);
    }
    ComputeMass(bp);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp->solids.size()));
    for (ColliderProxy* cp : bp->solids)
        compound->addChildShape(btTransform(ToBt(cp->localRot), ToBt(cp->localPos - bp->com)), cp->build.shape.get());
    bp->body->setCollisionShape(compound.get());
    // Kept until SyncStructure ends, together with the shapes it may still point to.
    oldCompounds_.push_back(std::move(bp->compound));
    bp->compound = std::move(compound);

    ApplyBodySettings(bp);
    SetObjectPose(bp, pos, rot, fromTransform);
    bool kinematic = rb->isKinematic_;
    world_->addRigidBody(bp->body.get(), kinematic ? kKinematicGroup : kDynamicGroup, kAllGroups);
    bp->inWorld = true;
    // Bullet should not put a kinematic body to sleep; while it is awake, the dispatcher keeps
    // testing it against resting bodies.
    if (kinematic) bp->body->forceActivationState(DISABLE_DEACTIVATION);
    // A sleep request made earlier is carried out once, after the body has entered the world.
    if (rb->pendingSleep_ && !kinematic) {
        bp->body->setActivationState(ISLAND_SLEEPING);
        rb->pendingSleep_ = false;
    }
    bp->structureDirty = false;
    bp->posesDirty = false;
    PlaceAttachedTriggers(bp);
}

// The same solids at new places within the body: the compound's children move in place and
// mass and pose follow, so the body keeps its broadphase entry and contacts and nothing is
// allocated (a car's body moves its parts every step).
void PhysicsWorldImpl::ReposeSolids(BodyProxy* bp) {
    bp->posesDirty = false;
    // Read before ComputeMass: it may move the centre of mass, and ObjectPosition would then mix
    // the old Bullet origin with the new offset.
    Vector3 pos = ObjectPosition(bp);
    Quaternion rot = ObjectRotation(bp);
    ComputeMass(bp);
    btCompoundShape* compound = bp->compound.get();
    int n = static_cast<int>(bp->solids.size());
    for (int i = 0; i < n; ++i) {
        ColliderProxy* cp = bp->solids[i];
        // Only the last child triggers the recomputation of the compound's bounds, so it is done
        // once.
        compound->updateChildTransform(i, btTransform(ToBt(cp->localRot), ToBt(cp->localPos - bp->com)), i == n - 1);
    }
    btRigidBody* b = bp->body.get();
    // A kinematic body has zero mass in Bullet and must keep it.
    if (!bp->builtKinematic) {
        b->setMassProps(bp->rb->mass_, ToBt(bp->rb->inertia_));
        b->updateInertiaTensor();
    }
    // Puts the Bullet origin at the new centre of mass while the object stays where it was.
    SetObjectPose(bp, pos, rot, false);
    PlaceAttachedTriggers(bp);
}

void PhysicsWorldImpl::ApplyBodySettings(BodyProxy* bp) {
    Rigidbody* rb = bp->rb;
    btRigidBody* b = bp->body.get();
    int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb->isKinematic_) {
        // Bullet marks a body of zero mass as static, so the flags are written after this call.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then derives its velocity from its moves.
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        b->setCollisionFlags(flags);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b->setMassProps(rb->mass_, ToBt(rb->inertia_));
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b->setCollisionFlags(flags);
        // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so a former
        // kinematic body is forced back to a state in which it can sleep.
        if (bp->builtKinematic || b->getActivationState() == DISABLE_DEACTIVATION) {
            b->forceActivationState(ACTIVE_TAG);
            b->setDeactivationTime(0);
        }
    }
    bp->builtKinematic = rb->isKinematic_;
    // Without this flag Bullet would put the world's gravity back on the body when it is added.
    b->setFlags(rb->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(rb->useGravity_ && !rb->isKinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
    unsigned c = rb->constraints_;
    // A factor of 0 on a frozen axis cancels what the solver does to the velocity there.
    b->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    b->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // Drag is applied in ApplyAccumulated, so Bullet's damping stays off.
    b->setDamping(0.0f, 0.0f);
    b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b->updateInertiaTensor();
}

// Called after the world itself has written a transform; without it the next Sync would take that
// write for a move by the game and teleport the body.
void PhysicsWorldImpl::RecordStamps(BodyProxy* bp) {
    bp->stamp = bp->transform->changeStamp();
    for (auto* list : {&bp->solids, &bp->triggers, &bp->wheels})
        for (ColliderProxy* cp : *list) cp->stamp = cp->transform->changeStamp();
}

// ---- sync ----------------------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
    // The order is fixed: changes are detected first, structure decides which objects exist, and
    // poses are then set on those objects.
    DetectChanges();
    SyncStructure();
    SyncPoses();
    lastGlobalStamp_ = Transform::GlobalChangeStamp();
}

void PhysicsWorldImpl::DetectChanges() {
    // One comparison settles the common case in which no transform has changed.
    if (Transform::GlobalChangeStamp() == lastGlobalStamp_) return;
    for (auto& bp : bodies)
        if (bp->transform->changeStamp() != bp->stamp) bp->teleport = true;
    for (auto& up : colliders) {
        ColliderProxy* cp = up.get();
        const Transform* t = cp->transform;
        if (t->changeStamp() == cp->stamp) continue;
        cp->moved = true;
        if (!cp->attached) continue;
        // A new parent can put the collider under another body or under none.
        if (FindBody(t) != cp->body) {
            cp->reattach = true;
            structureDirty_ = true;
        }
        if (cp->build.shape && !NearlyEqual(AbsScale(t), cp->builtScale, 1e-5f)) {
            cp->shapeDirty = cp->reattach = true;
            structureDirty_ = true;
        }
    }
}

void PhysicsWorldImpl::SyncStructure() {
    if (!structureDirty_ && !attachDirty_) return;
    if (attachDirty_) {
        for (auto& cp : colliders)
            if (!cp->attached || FindBody(cp->transform) != cp->body) cp->reattach = true;
        attachDirty_ = false;
    }
    for (auto& up : colliders) {
        ColliderProxy* cp = up.get();
        // Comparing the flag here catches a trigger switch even when no reattach was requested.
        if (!cp->reattach && cp->builtTrigger == cp->collider->isTrigger()) continue;
        Unplace(cp);
        Place(cp);
        cp->reattach = false;
    }
    // Bodies wait until every collider is placed, so a body that gained or lost several parts is
    // rebuilt once.
    for (auto& bp : bodies)
        if (bp->structureDirty) RebuildBody(bp.get());
    // No compound refers to the retired shapes any more, so they can go.
    graveyard_.clear();
    oldCompounds_.clear();
    structureDirty_ = false;
}

void PhysicsWorldImpl::SyncPoses() {
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        if (bp->teleport) {
            const Transform* t = bp->transform;
            SetObjectPose(bp, t->position(), t->rotation(), true);
            // A body moved by the game must notice its new surroundings even if it was asleep.
            if (!bp->builtKinematic) bp->body->activate(true);
            // Triggers go along, so their stamps and places are refreshed in the loop below.
            for (ColliderProxy* cp : bp->triggers) cp->moved = true;
            bp->teleport = false;
        }
        bp->stamp = bp->transform->changeStamp();
    }
    for (auto& up : colliders) {
        ColliderProxy* cp = up.get();
        if (!cp->moved) continue;
        cp->moved = false;
        cp->stamp = cp->transform->changeStamp();
        // Bodies due for a rebuild are skipped, as their local poses are computed there.
        if (cp->childIndex >= 0 && cp->body && !cp->body->structureDirty) {
            Vector3 oldPos = cp->localPos;
            Quaternion oldRot = cp->localRot;
            ComputeLocalPose(cp);
            // A part that merely rode along with its body has the same local pose up to rounding,
            // and then no work follows.
            if (!NearlyEqual(oldPos, cp->localPos, 1e-6f) || !NearlyEqual(oldRot, cp->localRot, 1e-7f))
                cp->body->posesDirty = true;
        } else if (cp->object) {
            PlaceStandalone(cp);
        }
    }
    for (auto& up : bodies)
        if (up->posesDirty && !up->structureDirty && up->compound) ReposeSolids(up.get());
}

// ---- step ------------------------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float dt) {
    // NaN fails the first comparison. The flag stops a step started from inside another one.
    if (!(dt > 0.0f) || !std::isfinite(dt) || stepping_) return;
    stepping_ = true;
    ++steps;
    Sync();
    ApplyMoves();
    ApplyAccumulated(dt);
    UpdateWheels(dt);
    // Kept from before the solver, which changes velocities at contacts.
    for (auto& bp : bodies) bp->preVelocity = ToGlm(bp->body->getLinearVelocity());
    // With zero substeps Bullet takes one step of exactly dt and keeps no remainder.
    world_->stepSimulation(dt, 0, dt);
    triggerBroadphase_->m_sets[0].optimizeIncremental(1);  // never stepped, so kept in shape here
    // Poses are written before the callbacks, so receivers see where the bodies ended up.
    PostStep();
    GatherContacts();
    // Cleared before Deliver, so callbacks run outside the step.
    stepping_ = false;
    Deliver();
}

void PhysicsWorldImpl::ApplyMoves() {
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        Rigidbody* rb = bp->rb;
        if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
        // A request for only one half keeps the other half of the physics pose.
        Vector3 pos = rb->hasMovePosition_ ? rb->movePosition_ : ObjectPosition(bp);
        Quaternion rot = rb->hasMoveRotation_ ? rb->moveRotation_ : ObjectRotation(bp);
        // Consumed here, so a request acts for one step.
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        if (bp->builtKinematic) {
            // Moved over the step: Bullet derives the velocity that pushes what it meets.
            SetObjectPose(bp, pos, rot, false);
            // Tells PostStep to write the pose back to the transform after the step.
            bp->kinematicMoved = true;
        } else {
            SetObjectPose(bp, pos, rot, true);
            bp->body->activate(true);
        }
        PlaceAttachedTriggers(bp);
    }
}

void PhysicsWorldImpl::ApplyAccumulated(float dt) {
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        Rigidbody* rb = bp->rb;
        btRigidBody* b = bp->body.get();
        if (bp->builtKinematic || !bp->inWorld) {
            // Forces on a kinematic body are dropped, so they cannot pile up and act later when it
            // turns dynamic.
            rb->force_ = rb->torque_ = rb->deltaV_ = rb->deltaW_ = Vector3(0.0f);
            continue;
        }
        bool wake = false;
        btVector3 v = b->getLinearVelocity();
        btVector3 w = b->getAngularVelocity();
        if (b->isActive()) {
            // Dividing instead of subtracting keeps drag from ever reversing the motion: drag 2
            // with dt 0.02 scales the speed by about 0.96.
            if (rb->drag_ > 0.0f) v *= 1.0f / (1.0f + rb->drag_ * dt);
            if (rb->angularDrag_ > 0.0f) w *= 1.0f / (1.0f + rb->angularDrag_ * dt);
        }
        if (rb->deltaV_ != Vector3(0.0f)) {
            // The factor is 0 on frozen axes, which setLinearVelocity by itself would not respect.
            v += ToBt(rb->deltaV_) * b->getLinearFactor();
            wake = true;
        }
        if (rb->deltaW_ != Vector3(0.0f)) {
            w += ToBt(rb->deltaW_) * b->getAngularFactor();
            wake = true;
        }
        b->setLinearVelocity(v);
        b->setAngularVelocity(w);
        if (rb->force_ != Vector3(0.0f)) {
            b->applyCentralForce(ToBt(rb->force_));
            wake = true;
        }
        if (rb->torque_ != Vector3(0.0f)) {
            b->applyTorque(ToBt(rb->torque_));
            wake = true;
        }
        // A sleeping body would ignore the new velocity or force, so any request wakes it.
        if (wake) b->activate(true);
        rb->force_ = rb->torque_ = rb->deltaV_ = rb->deltaW_ = Vector3(0.0f);
    }
}

void PhysicsWorldImpl::PostStep() {
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        if (!bp->inWorld) continue;
        btRigidBody* b = bp->body.get();
        Rigidbody* rb = bp->rb;
        bool write = false;
        if (!bp->builtKinematic) {
            btVector3 w = b->getAngularVelocity();
            float limit = rb->maxAngularVelocity_;
            // Keeps the axis and shortens the vector: a speed of 14 with limit 7 is halved.
            if (w.length2() > limit * limit) b->setAngularVelocity(w * (limit / w.length()));
            // A sleeping body has not moved, so its transform and stamps are left alone.
            write = b->isActive();
        } else {
            write = bp->kinematicMoved;
            bp->kinematicMoved = false;
        }
        if (!write) continue;
        Vector3 pos = ObjectPosition(bp);
        Quaternion rot = ObjectRotation(bp);
        // Shifts the history by one step for ApplyInterpolation. The first time, both ends are the
        // same pose, so nothing is blended.
        bp->prevPos = bp->historyValid ? bp->curPos : pos;
        bp->prevRot = bp->historyValid ? bp->curRot : rot;
        bp->curPos = pos;
        bp->curRot = rot;
        bp->historyValid = true;
        // Overwrites any interpolated pose with the simulated one.
        rb->transform()->SetPositionAndRotation(pos, rot);
        PlaceAttachedTriggers(bp);
        RecordStamps(bp);
    }
    // Nothing else moved since the sync: the writes above are accounted for.
    lastGlobalStamp_ = Transform::GlobalChangeStamp();
}

bool PhysicsWorldImpl::HasInterpolatingBodies() const {
    for (auto& bp : bodies)
        if (bp->rb->interpolation_ == RigidbodyInterpolation::Interpolate) return true;
    return false;
}

void PhysicsWorldImpl::ApplyInterpolation() {
    float dt = Time::fixedDeltaTime();
    // Share of a fixed step passed since the last one: 0.005 s into a 0.02 s step gives 0.25, a
    // quarter of the way from the previous pose to the current one. The picture thus trails the
    // simulation by up to a step.
    float alpha = dt > 0.0f ? Mathf::Clamp01((Time::time() - Time::fixedTime()) / dt) : 1.0f;
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        if (bp->rb->interpolation_ != RigidbodyInterpolation::Interpolate || bp->builtKinematic || !bp->historyValid)
            continue;
        if (bp->transform->changeStamp() != bp->stamp) continue;  // game code moved it: leave it
        Vector3 pos = Vec::Lerp(bp->prevPos, bp->curPos, alpha);
        Quaternion rot = Quat::Slerp(bp->prevRot, bp->curRot, alpha);
        bp->transform->SetPositionAndRotation(pos, rot);
        // Keeps the next Sync from reading the blended pose as a teleport.
        RecordStamps(bp);
    }
}

// ---- wheels ------------------------------------------------------------------------------------

void PhysicsWorldImpl::UpdateWheels(float dt) {
    for (auto& up : bodies) {
        BodyProxy* bp = up.get();
        if (bp->wheels.empty()) continue;
        bool keepAwake = false;
        for (ColliderProxy* cp : bp->wheels) {
            UpdateWheel(cp, bp, dt);
            // A driven wheel must be able to set off a car that has come to rest.
            keepAwake = keepAwake || cp->wheel->motorTorque_ != 0.0f;
        }
        if (keepAwake && !bp->builtKinematic && bp->inWorld) bp->body->activate(true);
    }
}

// Casts from the wheel centre down its suspension, turns the compression into a spring force on
// the body and the ground, and records the contact. Needs a synced world, since it uses RayCast.
void PhysicsWorldImpl::UpdateWheel(ColliderProxy* cp, BodyProxy* bp, float dt) {
    WheelCollider* w = cp->wheel;
    // One turn per minute is 6 degrees per second: 60 rpm over 0.02 s adds 7.2 degrees. Uses the
    // rpm of the last contact, so a wheel in the air goes on spinning.
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->rpm_ * 6.0f * dt, 360.0f);
    auto notGrounded = [&] {
        w->grounded_ = false;
        w->hit_ = WheelHit{};
        w->compression_ = 0.0f;
    };
    if (!bp->inWorld || bp->builtKinematic) return notGrounded();
    float d = w->suspensionDistance_, r = w->radius_;
    // The probe reaches the bottom of the wheel when the suspension is fully extended.
    float length = d + r;
    if (!(length > 0.0f)) return notGrounded();

    // The wheel frame rides on the physics pose of the body (not on an interpolated transform).
    const Transform* bt = bp->transform;
    const Transform* wt = w->transform();
    // Body and wheel transforms share the same blend, so the relative pose taken from them is
    // sound; it is then put on the physics pose.
    Quaternion invBody = glm::inverse(bt->rotation());
    Vector3 centreLocal = invBody * (wt->TransformPoint(w->center_) - bt->position());
    Quaternion bodyRot = ObjectRotation(bp);
    Quaternion wheelRot = bodyRot * (invBody * wt->rotation());
    Vector3 centre = ObjectPosition(bp) + bodyRot * centreLocal;
    Vector3 up = wheelRot * Vec::up;

    QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = bp;
    filter.probeLayer = w->layer();
    // Without this a wheel centre already inside a box would find no ground and the car would drop
    // through.
    filter.startInside = true;
    QueryHit hit;
    if (!RayCast(centre, centre - up * length, filter, hit)) return notGrounded();

    btRigidBody* body = bp->body.get();
    float distance = hit.fraction * length;
    // Compression from 0 to d: with d 0.2 and r 0.3, ground at 0.4 gives 0.1 and ground at 0.5
    // gives 0.
    float x = Mathf::Clamp(d + r - distance, 0.0f, d);
    BodyProxy* ground = hit.proxy->body;
    // Bullet wants the point relative to the centre of mass; the result includes the body's
    // turning.
    Vector3 vBody = ToGlm(body->getVelocityInLocalPoint(ToBt(hit.point) - body->getCenterOfMassPosition()));
    Vector3 vGround(0.0f);
    if (ground)
        vGround = ToGlm(ground->body->getVelocityInLocalPoint(ToBt(hit.point) - ground->body->getCenterOfMassPosition()));
    Vector3 vRel = vBody - vGround;
    // The rate at which the distance along the probe shrinks: the approach speed along the
    // ground normal over the probe's slant. (Along the probe's own axis it would read a
    // pitched car driving forward as a spring extending.)
    float slant = Vec::Dot(up, hit.normal);
    // On a face steeper than 75 degrees to the probe (a kerb's side) that ratio runs away:
    // take the speed along the probe there.
    float xDot = slant > 0.25f ? -Vec::Dot(vRel, hit.normal) / slant : -Vec::Dot(vRel, up);
    const JointSpring& s = w->spring_;
    float weight = SprungMass(w) * std::max(0.0f, -gravity.y);
    // The last term is a preload that makes the wheel carry exactly its weight at the target:
    // spring 20000, d 0.2 and target 0.5 rest at x 0.1, where 2000 - 2000 leaves the weight.
    float force = s.spring * x + s.damper * xDot + (weight - s.spring * s.targetPosition * d);
    // A suspension can push but not pull the car to the ground.
    force = std::max(force, 0.0f);

    if (body->isActive() && force > 0.0f) {
        Vector3 at = hit.point + up * w->forceAppPointDistance_;
        body->applyForce(ToBt(up * force), ToBt(at) - body->getCenterOfMassPosition());
        if (ground && !ground->builtKinematic && ground->inWorld) {
            btRigidBody* g = ground->body.get();
            // The opposite force goes to a dynamic body underneath, so a car weighs on what it
            // stands on.
            g->applyForce(ToBt(-up * force), ToBt(at) - g->getCenterOfMassPosition());
            g->activate(true);
        }
    }

    Vector3 forward = wheelRot * (Quat::AngleAxis(w->steerAngle_, Vec::up) * Vec::forward);
    Vector3 forwardDir = Vec::Normalized(Vec::ProjectOnPlane(forward, hit.normal));
    // If the forward axis points straight along the normal, its projection vanishes; the
    // unprojected axis is used.
    if (forwardDir == Vector3(0.0f)) forwardDir = forward;
    w->grounded_ = true;
    w->compression_ = x;
    w->hit_.point = hit.point;
    w->hit_.normal = hit.normal;
    w->hit_.forwardDir = forwardDir;
    w->hit_.sidewaysDir = Vec::Cross(hit.normal, forwardDir);
    w->hit_.force = force;
    w->hit_.collider = hit.proxy->collider;
    // Assumes rolling without slip: 10 m/s on a radius of 0.5 m is 20 rad/s, about 191 rpm.
    if (r > 0.0f) w->rpm_ = Vec::Dot(vRel, forwardDir) / r * (60.0f / (2.0f * Mathf::PI));
}

// Mass carried by one wheel. Wheels in the world share a result stored on their body; others are
// computed on the spot from the hierarchy. Returns 0 when no body is found.
float PhysicsWorldImpl::SprungMass(const WheelCollider* w) {
    // Wheel positions across the body (x, z about the centre of mass) and the body.
    static thread_local std::vector<Vector2> spots;
    static thread_local std::vector<const WheelCollider*> wheels;
    // The buffers are reused between calls to save allocations, so they must be emptied first.
    spots.clear();
    wheels.clear();
    const Rigidbody* rb = nullptr;
    ColliderProxy* cp = w->proxy_;
    // Pending attachment changes make the stored wheel list unreliable, so it is used only when
    // none are waiting.
    if (cp && cp->attached && !cp->reattach && !attachDirty_ && cp->body) {
        BodyProxy* bp = cp->body;
        rb = bp->rb;
        // Once per step and body, or again when the mass or the centre of mass changes.
        size_t index = static_cast<size_t>(std::find(bp->wheels.begin(), bp->wheels.end(), cp) - bp->wheels.begin());
        // The size check also voids the cache after a wheel has joined or left.
        if (bp->shareStep == steps && bp->shareMass == rb->mass_ && bp->shareCom == rb->centerOfMass_ &&
            bp->shares.size() == bp->wheels.size() && index < bp->shares.size())
            return bp->shares[index];
        for (ColliderProxy* other : bp->wheels) wheels.push_back(other->wheel);
        const Transform* bt = bp->transform;
        Quaternion inv = glm::inverse(bt->rotation());
        for (const WheelCollider* other : wheels) {
            Vector3 p = inv * (other->transform()->TransformPoint(other->center_) - bt->position()) - rb->centerOfMass_;
            // The height is left out: only x and z matter for balancing loads under vertical
            // forces.
            spots.emplace_back(p.x, p.z);
        }
        ShareLoads(spots, rb->mass_, bp->shares);
        bp->shareStep = steps;
        bp->shareMass = rb->mass_;
        bp->shareCom = rb->centerOfMass_;
        return index < bp->shares.size() ? bp->shares[index] : 0.0f;
    } else {
        // Not placed yet (set-up code runs before the wheels join the world): look around.
        rb = w->attachedRigidbody();
        if (!rb || !w->isActiveAndEnabled()) return 0.0f;
        for (WheelCollider* other : rb->gameObject()->GetComponentsInChildren<WheelCollider>())
            if (other->enabled() && other->attachedRigidbody() == rb) wheels.push_back(other);
    }
    if (!rb) return 0.0f;
    const Transform* bt = rb->transform();
    Quaternion inv = glm::inverse(bt->rotation());
    Vector3 com = rb->centerOfMass_;
    int self = -1;
    for (const WheelCollider* other : wheels) {
        if (other == w) self = static_cast<int>(spots.size());
        Vector3 p = inv * (other->transform()->TransformPoint(other->center_) - bt->position()) - com;
        spots.emplace_back(p.x, p.z);
    }
    // The wheel is not among its body's enabled wheels, so it carries nothing.
    if (self < 0) return 0.0f;
    static thread_local std::vector<float> loads;
    ShareLoads(spots, rb->mass_, loads);
    return loads[static_cast<size_t>(self)];
}

void PhysicsWorldImpl::ShareLoads(const std::vector<Vector2>& spots, float mass, std::vector<float>& loads) {
    // Least-norm loads m = A^T l with A = [1; x; z] and A A^T l = (M, 0, 0): the loads sum to
    // M and their moments about the centre of mass vanish. Rows that the layout cannot
    // support (all wheels on a line) are dropped.
    size_t n = spots.size();
    loads.assign(n, 0.0f);
    // Also keeps the equal split at the end from dividing by zero.
    if (n == 0) return;
    auto row = [&](int k, size_t i) { return k == 0 ? 1.0f : (k == 1 ? spots[i].x : spots[i].y); };
    // Asked every step for every car: the row sets are constants, not built each time.
    static constexpr int kAllRows[] = {0, 1, 2}, kNoX[] = {0, 2}, kNoZ[] = {0, 1};
    static constexpr std::span<const int> kRowSets[] = {kAllRows, kNoX, kNoZ};
    // Tries full balance first, then without the x row, then without the z row; the first solvable
    // set wins.
    for (std::span<const int> rows : kRowSets) {
        size_t m = rows.size();
        // The normal equations A A^T with the right-hand side in the last column; unused cells
        // stay zero.
        double g[3][4] = {};
        double scale = 0.0;
        for (size_t a = 0; a < m; ++a) {
            for (size_t b = 0; b < m; ++b) {
                double sum = 0.0;
                for (size_t i = 0; i < n; ++i) sum += double(row(rows[a], i)) * row(rows[b], i);
                g[a][b] = sum;
            }
            g[a][m] = a == 0 ? mass : 0.0;
            scale = std::max(scale, g[a][a]);
        }
        // Gaussian elimination with partial pivoting; a tiny pivot means this row set fails.
        bool ok = true;
        for (size_t c = 0; c < m && ok; ++c) {
            size_t p = c;
            for (size_t r = c + 1; r < m; ++r)
                if (std::fabs(g[r][c]) > std::fabs(g[p][c])) p = r;
            // Measured against the largest diagonal entry, so the test does not depend on units or
            // on the number of wheels.
            if (std::fabs(g[p][c]) <= 1e-9 * std::max(scale, 1e-12)) {
                ok = false;
                break;
            }
            if (p != c)
                for (size_t k = 0; k <= m; ++k) std::swap(g[c][k], g[p][k]);
            // Clears the column above the pivot as well as below, so each unknown is later a
            // single division.
            for (size_t r = 0; r < m; ++r) {
                if (r == c) continue;
                double f = g[r][c] / g[c][c];
                for (size_t k = c; k <= m; ++k) g[r][k] -= f * g[c][k];
            }
        }
        if (!ok) continue;
        for (size_t i = 0; i < n; ++i) {
            double load = 0.0;
            // Two wheels at z 1 and z -2 on the line x 0 under mass 1200 fail with all rows;
            // without x they get 800 and 400, whose moments cancel.
            for (size_t a = 0; a < m; ++a) load += row(rows[a], i) * (g[a][m] / g[a][a]);
            // A centre of mass outside the wheels would ask a wheel to pull down: it carries nothing.
            loads[i] = static_cast<float>(std::max(load, 0.0));
        }
        return;
    }
    // No row set worked, for instance with a single wheel or all wheels on one spot: the mass is
    // split evenly.
    loads.assign(n, mass / static_cast<float>(n));
}

} // namespace engine::detail
