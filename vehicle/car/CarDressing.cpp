/*
 * Builds a car's lamps, camera points and effects from the measurements in its CarShape, then
 * hands them to whichever of the three vehicle components the car carries. Small helpers each make
 * one kind of part: a placed node, a group of glowing boxes, a stopped particle system, a one-shot
 * burst. Dress works out the positions in the space of the visual root, where +z is the front and
 * +x the right. Lamps start switched off and particles stopped, so a freshly dressed car is dark.
 * The lamp materials and the box mesh are static, shared by all dressed cars.
 */
#include "vehicle/car/CarDressing.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "content/CarMeshes.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/car/VehicleVisualStats.h"

using namespace engine;
using namespace content;

namespace CarDressing {

namespace {

// Unlit, with emission equal to the base colour, so a lamp looks the same by day and in a tunnel.
MaterialPtr Lamp(const char* name, Color c) {
    auto m = Material::Create(name, c, ShaderKind::Unlit);
    m->emissionColor = c;
    return m;
}

GameObject* Node(const char* name, Transform* parent, const Vector3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    return o;
}

// A lamp object with a small glowing box at each of the given points.
GameObject* Lamps(const char* name, Transform* parent, const MaterialPtr& mat, std::initializer_list<Vector3> at,
                  const Vector3& size) {
    // One unit cube serves every lamp; the node's scale gives its size, so `size` is the full box
    // extent.
    static const MeshPtr box = PrimitiveMeshes::Box(Vector3(1.0f));
    GameObject* group = Node(name, parent, Vector3(0.0f));
    for (const Vector3& p : at) {
        GameObject* o = Node("Lamp", group->transform(), p);
        o->transform()->SetLocalScale(size);
        MeshRenderer::AddTo(o, box, {{"main", mat}});
    }
    return group;
}

// The system is kept from playing on awake and also stopped, so it stays quiet until something
// plays it.
ParticleSystem* Particles(const char* name, Transform* parent, const Vector3& at, const Vector3& euler) {
    GameObject* o = Node(name, parent, at);
    o->transform()->SetLocalEulerAngles(euler);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->Stop();
    return ps;
}

// Colour runs from `from` to `to` while alpha falls from 1 to 0, so particles vanish smoothly at
// the end of life.
Gradient Fade(Color from, Color to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

ParticleSystem* Burst(const char* name, Transform* parent, Color c, int count) {
    ParticleSystem* ps = Particles(name, parent, Vector3(0.0f, 0.8f, 0.0f), Vector3(-90.0f, 0.0f, 0.0f));
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startSpeed = MinMaxFloat(3.0f, 6.0f);
    ps->main.startLifetime = MinMaxFloat(0.4f, 0.8f);
    ps->main.startSize = MinMaxFloat(0.15f, 0.3f);
    ps->main.startColor = c;
    ps->main.gravityModifier = 0.5f;
    ps->shape.angle = 60.0f;
    ps->shape.radius = 0.5f;
    // With no steady rate, each play gives exactly the burst: `count` particles at time 0, in one
    // cycle.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back(ParticleBurst{0.0f, count, 1, 0.01f});
    ps->colorOverLifetimeEnabled = true;
    // The same colour at both ends leaves only the alpha fade.
    ps->colorOverLifetime = Fade(c, c);
    return ps;
}

} // namespace

// Each component may be absent; its wiring is then skipped. Every call creates new objects, so
// dressing a car twice would leave two sets on it.
void Dress(GameObject* car, Transform* look, const CarShape& shape) {
    auto* visual = car->GetComponent<VehicleVisualStats>();
    auto* fx = car->GetComponent<VehicleCustomEffect>();
    auto* nitro = car->GetComponent<VehicleNitro>();
    // The extra centimetre lifts lamp centres just clear of the body ends: a length of 4 gives
    // front 2.01 and rear -2.01.
    const float front = 0.5f * shape.length + 0.01f, rear = -front;
    const float lampY = shape.groundClearance + 0.6f * shape.bodyHeight;
    // For a width of 1.8 this is 0.65, so a 0.34 wide lamp spans 0.48 to 0.82 and stays inside the
    // half width of 0.9.
    const float side = 0.5f * shape.width - 0.25f;

    // Changing one of these materials at run time would change that lamp on every car.
    static const MaterialPtr head = Lamp("HeadLamp", Color(1.0f, 0.97f, 0.85f));
    static const MaterialPtr brake = Lamp("BrakeLamp", Color(1.0f, 0.08f, 0.05f));
    static const MaterialPtr amber = Lamp("Indicator", Color(1.0f, 0.6f, 0.05f));
    const Vector3 lampSize(0.34f, 0.12f, 0.05f);

    GameObject* headLights = Lamps("LightFake", look, head, {{side, lampY, front}, {-side, lampY, front}}, lampSize);
    // The spot light is a child of the head light group, so switching the group switches lamps and
    // beam together.
    GameObject* beam = Node("Beam", headLights->transform(), Vector3(0.0f, lampY, front + 0.2f));
    beam->transform()->SetLocalEulerAngles(Vector3(8.0f, 0.0f, 0.0f));
    auto* spot = beam->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->color = Color(1.0f, 0.95f, 0.8f);
    spot->intensity = 4.0f;
    spot->range = 60.0f;
    spot->spotAngle = 70.0f;
    GameObject* brakeLights =
        Lamps("LightBrake", look, brake, {{side, lampY + 0.05f, rear}, {-side, lampY + 0.05f, rear}}, lampSize * 1.1f);
    // Indicators sit nearer the sides: a width of 1.8 gives 0.84, and the 0.1 wide box ends at
    // 0.89, just inside the body.
    const float edge = 0.5f * shape.width - 0.06f;
    GameObject* left = Lamps("LightTurnLeft", look, amber, {{-edge, lampY, front - 0.05f}, {-edge, lampY, rear + 0.05f}},
                             Vector3(0.1f, 0.1f, 0.18f));
    GameObject* right = Lamps("LightTurnRight", look, amber, {{edge, lampY, front - 0.05f}, {edge, lampY, rear + 0.05f}},
                              Vector3(0.1f, 0.1f, 0.18f));

    // Height of the roof above the ground. With clearance 0.2, body 0.5 and cabin 0.5 it is 1.2,
    // which puts the eye at 1.0 and the outside point at 0.6.
    const float roof = shape.groundClearance + shape.bodyHeight + shape.cabinHeight;
    GameObject* eye = Node("InCarLookAtPoint", look, Vector3(-0.3f, roof - 0.2f, shape.cabinOffset + 0.35f));
    GameObject* centre = Node("OutSideLookAtPoint", look, Vector3(0.0f, 0.5f * roof, 0.0f));

    if (visual) {
        visual->lightFake = headLights;
        visual->lightBrake = brakeLights;
        visual->lightTurnLeft = left;
        visual->lightTurnRight = right;
        visual->inCarLookAtPoint = eye->transform();
        visual->outSideLookAtPoint = centre->transform();
    }
    // Switched off only as objects; the references handed over above stay valid for turning them
    // on later.
    for (GameObject* o : {headLights, brakeLights, left, right}) o->SetActive(false);

    // Nitro flames from two exhausts, blue at the pipe fading to orange.
    const float pipeY = shape.groundClearance + 0.1f;
    std::vector<Ref<ParticleSystem>> flames;
    for (float x : {0.45f, -0.45f}) {
        // The half turn about y points the node's forward axis to the rear, out of the pipe.
        ParticleSystem* f = Particles("NitroFlame", look, Vector3(x, pipeY, rear - 0.05f), Vector3(0.0f, 180.0f, 0.0f));
        f->main.startSpeed = MinMaxFloat(6.0f, 9.0f);
        f->main.startLifetime = MinMaxFloat(0.18f, 0.3f);
        f->main.startSize = MinMaxFloat(0.45f, 0.7f);
        f->main.startColor = Color(0.5f, 0.7f, 1.0f);
        f->shape.angle = 6.0f;
        f->shape.radius = 0.06f;
        f->emission.rateOverTime = 120.0f;
        f->colorOverLifetimeEnabled = true;
        f->colorOverLifetime = Fade(Color(0.55f, 0.75f, 1.0f), Color(1.0f, 0.45f, 0.1f));
        flames.push_back(f);
    }
    ParticleSystem* exhaust = Particles("Exhaust", look, Vector3(0.45f, pipeY, rear - 0.05f), Vector3(-10.0f, 180.0f, 0.0f));
    exhaust->main.startSpeed = MinMaxFloat(0.8f, 1.6f);
    exhaust->main.startLifetime = MinMaxFloat(0.4f, 0.7f);
    exhaust->main.startSize = MinMaxFloat(0.15f, 0.35f);
    exhaust->main.startColor = Color(0.55f, 0.55f, 0.58f, 0.5f);
    // World space leaves the puffs where they were emitted as the car drives away, instead of
    // dragging them along.
    exhaust->main.simulationSpace = ParticleSimulationSpace::World;
    exhaust->emission.rateOverTime = 14.0f;
    exhaust->shape.angle = 15.0f;
    exhaust->shape.radius = 0.05f;

    // Sparks and fire hang from the car itself rather than from its visual root.
    ParticleSystem* sparks = Particles("CollisionSparks", car->transform(), Vector3(0.0f), Vector3(0.0f));
    sparks->main.loop = false;
    sparks->main.duration = 0.3f;
    sparks->main.startSpeed = MinMaxFloat(4.0f, 9.0f);
    sparks->main.startLifetime = MinMaxFloat(0.2f, 0.5f);
    sparks->main.startSize = MinMaxFloat(0.06f, 0.14f);
    sparks->main.startColor = Color(1.0f, 0.85f, 0.35f);
    sparks->main.gravityModifier = 1.0f;
    sparks->main.simulationSpace = ParticleSimulationSpace::World;
    sparks->shape.angle = 40.0f;
    sparks->shape.radius = 0.1f;
    sparks->emission.rateOverTime = 0;
    // Without looping or a steady rate, one play throws 30 sparks and then ends by itself.
    sparks->emission.bursts.push_back(ParticleBurst{0.0f, 30, 1, 0.01f});

    ParticleSystem* fire = Particles("CrashFire", car->transform(), Vector3(0.0f), Vector3(0.0f));
    fire->main.loop = false;
    fire->main.duration = 2.5f;
    fire->main.startSpeed = MinMaxFloat(1.5f, 3.5f);
    fire->main.startLifetime = MinMaxFloat(0.5f, 1.0f);
    fire->main.startSize = MinMaxFloat(0.5f, 1.1f);
    fire->main.startColor = Color(1.0f, 0.5f, 0.1f);
    // Negative gravity makes the flames rise.
    fire->main.gravityModifier = -0.2f;
    fire->main.simulationSpace = ParticleSimulationSpace::World;
    fire->shape.type = ParticleShapeType::Sphere;
    fire->shape.radius = 0.6f;
    // At 45 a second over the 2.5 s duration, one play emits about 112 particles.
    fire->emission.rateOverTime = 45.0f;
    fire->colorOverLifetimeEnabled = true;
    fire->colorOverLifetime = Fade(Color(1.0f, 0.7f, 0.2f), Color(0.25f, 0.22f, 0.2f));

    if (fx) {
        // Only the particle lists are replaced here, so the conditions already held by the two
        // groups are kept.
        fx->boostParticles.particles = flames;
        fx->throttlehParticles.particles = {exhaust};
        fx->collisionParticles = sparks;
        fx->fireBrakePaticle = fire;
        // The order follows the ItemType values: gold 0, diamond 1, nitro 2. Keep the two in step.
        fx->itemTriggerPaticles = {Burst("GoldBurst", look, Color(1.0f, 0.85f, 0.2f), 25),
                                   Burst("DiamondBurst", look, Color(0.4f, 0.95f, 1.0f), 25),
                                   Burst("NitroBurst", look, Color(0.35f, 0.5f, 1.0f), 30)};
    }

    if (nitro) {
        auto* source = Node("BoostSound", car->transform(), Vector3(0.0f, 0.5f, rear))->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load("Sounds/car_nitro_loop"));
        source->SetLoop(true);
        source->playOnAwake = false;
        VehicleNitro::ConditionalSound snd(source, 0.8f, 3.0f, 1.5f);
        snd.onPitch = 1.2f;
        snd.offPitch = 0.9f;
        snd.pitch = 0.9f;
        // Must be copied before the assignment below, which replaces the whole sound and would
        // otherwise lose the condition.
        snd.condition = nitro->boostSnd.condition;  // the nitro's own, set when it woke
        nitro->boostSnd = snd;
    }
}

} // namespace CarDressing
