/*
 * Builds a straight test road with things to hit and a car driven by contact forces. The scene
 * function lays out the look, road and obstacles, then the car, and last links the camera to the
 * car's driver component. From then on the driver works through its references to the body, wheels
 * and camera: Start tunes the springs, FixedUpdate applies the forces, Update handles the reset
 * key and LateUpdate places the drawn wheels and the camera.
 */
#include "drivers/PhysicsDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSettings.h"

#include <vector>

namespace {

using namespace engine;

constexpr float kRoadWidth = 16.0f;
constexpr float kRoadLength = 600.0f;
constexpr float kWheelRadius = 0.34f;
constexpr float kTravel = 0.2f;

// Drives the box car with forces at its wheel contacts, in the small: the wheel
// colliders hold the car up, this component grips, drives, brakes and steers. The
// game's own car simulation is far richer; this only shows the physics at work.
class PhysicsDemoDriver : public Component {
public:
    // Pairs the collider that carries the load with the object that is drawn. Front wheels steer
    // and roll freely; the others are driven.
    struct Wheel {
        Ref<WheelCollider> collider;
        Ref<Transform> visual;
        bool front;
    };
    std::vector<Wheel> wheels;
    Ref<Rigidbody> body;
    // Set by the scene function after BuildCar returns; LateUpdate leaves the camera alone while
    // it is empty.
    Ref<Transform> cameraRig;

    float driveForce = 5200.0f;  // N, shared by the rear wheels
    float brakeForce = 9000.0f;  // N, shared by all wheels
    float grip = 1.1f;           // friction coefficient of the tyres
    float maxSteer = 32.0f;      // degrees
    float antiRoll = 0.6f;       // 0: forces at the contact .. 1: at the centre of mass height

    // BuildCar fills the wheel list after adding this component, so this relies on Start running
    // once the car is complete.
    void Start() override {
        // The springs rest at the static compression under each wheel's share of the weight.
        for (auto& w : wheels) {
            WheelCollider* c = w.collider.get();
            if (!c) continue;
            JointSpring s = c->suspensionSpring();
            // Weight over stiffness gives the compression in metres, and dividing by the travel
            // makes it a 0..1 fraction. A wheel bearing 300 kg: 2943 N / 35000 = 0.084 m, / 0.2 =
            // 0.42.
            s.targetPosition = Mathf::Clamp01(c->sprungMass() * 9.81f / s.spring / c->suspensionDistance());
            c->SetSuspensionSpring(s);
            c->SetMotorTorque(1e-5f);  // keeps the car awake
        }
    }

    // Each wheel on the ground gets one force along the surface: a sideways part that cancels
    // sliding and a lengthwise part that drives or brakes, cut down together to what the tyre can
    // hold. A wheel in the air is still steered but pushes on nothing.
    void FixedUpdate() override {
        Rigidbody* rb = body.get();
        if (!rb) return;
        float throttle = Mathf::Clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
        float steer = Mathf::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
        float dt = Time::fixedDeltaTime();
        float speed = Vec::Dot(rb->velocity(), rb->transform()->forward());
        // Pressing against the motion brakes; at a crawl it drives the other way.
        bool braking = std::fabs(speed) > 0.5f && throttle * speed < 0.0f;
        Vector3 com = rb->worldCenterOfMass();
        Vector3 up = rb->transform()->up();
        for (auto& w : wheels) {
            WheelCollider* c = w.collider.get();
            if (!c) continue;
            // Less lock at speed, so a full press turns without sliding into the barrier.
            if (w.front) c->SetSteerAngle(steer * maxSteer / (1.0f + std::fabs(speed) * 0.15f));
            WheelHit hit;
            if (!c->GetGroundHit(hit)) continue;
            // Raising the point towards the height of the mass centre shortens the lever that
            // rolls the body. With the centre 0.5 m above the contact and antiRoll 0.6, the force
            // acts 0.3 m up and leaves a lever of 0.2 m. The velocity below is still taken at the
            // real contact, where the tyre slides.
            Vector3 at = hit.point + up * (Vec::Dot(com - hit.point, up) * antiRoll);
            Vector3 v = rb->GetPointVelocity(hit.point);
            // Sideways: what stops the contact sliding this step, within the grip.
            float side = -Vec::Dot(v, hit.sidewaysDir) * c->sprungMass() / dt;
            float along = 0.0f;
            // Braking is split over four wheels at full strength (2250 N each), however lightly
            // the key or stick is pressed. Drive is split over two and scales with the throttle,
            // up to 2600 N each.
            if (braking) along = -Mathf::Sign(speed) * brakeForce * 0.25f;
            else if (!w.front) along = throttle * driveForce * 0.5f;
            else along = -Vec::Dot(v, hit.forwardDir) * 8.0f;  // rolling resistance
            // The grip limit follows the load on this wheel. It applies to the combined force, so
            // driving hard leaves less for cornering: at 2943 N of load the limit is 3237 N, and a
            // wish of 3000 sideways and 2600 along (3970 together) shrinks to about 2446 and 2120.
            float limit = grip * hit.force;
            Vector2 f(side, along);
            float len = Vec::Magnitude(f);
            if (len > limit && len > 0.0f) f *= limit / len;
            rb->AddForceAtPosition(hit.sidewaysDir * f.x + hit.forwardDir * f.y, at);
        }
        // Air drag, so top speed settles.
        Vector3 vel = rb->velocity();
        // Drag grows with the square of speed. Against the full 5200 N of drive and the front
        // wheels' rolling resistance it balances near 68 m/s.
        rb->AddForce(-vel * Vec::Magnitude(vel) * 0.9f);
    }

    void Update() override {
        Rigidbody* rb = body.get();
        // The key press is read once per frame here, because a frame may run no fixed step or
        // several.
        if (rb && Input::GetKeyDown(KeyCode::R)) {
            // Keeping only the yaw drops pitch and roll, so the car lands on its wheels facing the
            // way it did.
            Vector3 yaw(0.0f, rb->transform()->eulerAngles().y, 0.0f);
            rb->MoveRotation(Quat::Euler(yaw));
            rb->MovePosition(rb->transform()->position() + Vector3(0, 1.6f, 0));
            // Clearing both velocities stops the old tumble from carrying on after the reset.
            rb->SetVelocity(Vector3(0.0f));
            rb->SetAngularVelocity(Vector3(0.0f));
        }
    }

    // Runs after the frame's updates, so the wheels and camera follow where the car is now drawn.
    void LateUpdate() override {
        for (auto& w : wheels) {
            if (!w.collider || !w.visual) continue;
            Vector3 p;
            Quaternion q;
            w.collider->GetWorldPose(p, q);
            w.visual->SetPositionAndRotation(p, q);
        }
        Rigidbody* rb = body.get();
        if (!rb || !cameraRig) return;
        Transform* car = rb->transform();
        // The flattened heading keeps the camera level while the car pitches or rolls. It vanishes
        // when the car points straight up or down, hence the fallback to world forward.
        Vector3 flat = Vec::Normalized(Vec::ProjectOnPlane(car->forward(), Vec::up));
        if (flat == Vector3(0.0f)) flat = Vec::forward;
        Vector3 want = car->position() - flat * 9.0f + Vector3(0, 3.5f, 0);
        // The share of the remaining distance covered this frame, about 0.07 at 60 frames per
        // second. The clamp makes a frame longer than 0.25 s land on the goal, not overshoot it.
        float k = Mathf::Clamp01(Time::deltaTime() * 4.0f);
        cameraRig->SetPosition(Vec::Lerp(cameraRig->position(), want, k));
        cameraRig->LookAt(car->position() + flat * 4.0f + Vector3(0, 0.8f, 0));
    }
};

MaterialPtr Paint(const char* name, Color c, float gloss = 0.2f) {
    auto m = Material::Create(name, c);
    m->glossiness = gloss;
    return m;
}

// A box collider with a box mesh of the same size on one object.
GameObject* SolidBox(const char* name, Vector3 at, Vector3 size, const MaterialPtr& look, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    if (parent) o->transform()->SetLocalPosition(at);
    else o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(PrimitiveMeshes::Box(size));
    r->SetSharedMaterial(look);
    return o;
}

// Drawn only, with no collider, so the physics does not see it. Position and angles are relative
// to the parent.
void Visual(const char* name, const MeshPtr& mesh, const MaterialPtr& look, Transform* parent, Vector3 at,
            Vector3 euler = Vector3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(look);
}

void BuildLook() {
    RenderSettings::skybox =
        Material::CreateSky("DemoSky", Color(0.25f, 0.45f, 0.85f), Color(0.75f, 0.82f, 0.9f), Color(0.3f, 0.32f, 0.3f));
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // The same colour as the sky's second one, so the distant road fades into the sky; change the
    // two together.
    RenderSettings::fogColor = Color(0.75f, 0.82f, 0.9f);
    RenderSettings::fogStartDistance = 80.0f;
    RenderSettings::fogEndDistance = 500.0f;
    RenderSettings::ambientLight = Color(0.45f, 0.47f, 0.52f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(40.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color(1.0f, 0.96f, 0.9f);
    RenderSettings::SetSun(light);
}

void BuildRoad() {
    auto asphalt = Paint("Asphalt", Color(0.23f, 0.23f, 0.25f), 0.05f);
    auto stripe = Paint("Stripe", Color(0.95f, 0.95f, 0.9f), 0.1f);
    auto concrete = Paint("Concrete", Color(0.7f, 0.7f, 0.68f), 0.1f);
    auto grass = Paint("Grass", Color(0.3f, 0.52f, 0.22f), 0.02f);
    auto road = PhysicMaterial::Create("Asphalt");
    // The road in 50 m segments, as a race lays it, on a wide field.
    for (float z = -50.0f; z < kRoadLength; z += 50.0f) {
        GameObject* seg = SolidBox("Road", {0, -0.5f, z + 25.0f}, {kRoadWidth, 1.0f, 50.0f}, asphalt);
        seg->GetComponent<BoxCollider>()->SetSharedMaterial(road);
        // The height is local to a segment whose centre is at y = -0.5: its top is at 0.5 there,
        // so a stripe 0.02 thick centred at 0.51 rests on the surface.
        for (float x : {-4.0f, 0.0f, 4.0f})
            Visual("Stripe", PrimitiveMeshes::Box({0.15f, 0.02f, 3.0f}), stripe, seg->transform(), {x, 0.51f, 0.0f});
        // The inner faces stand exactly on the road's edges: 8.4 - 0.4 = 8 m from the middle.
        SolidBox("Barrier", {kRoadWidth * 0.5f + 0.4f, 0.5f, z + 25.0f}, {0.8f, 1.0f, 50.0f}, concrete);
        SolidBox("Barrier", {-kRoadWidth * 0.5f - 0.4f, 0.5f, z + 25.0f}, {0.8f, 1.0f, 50.0f}, concrete);
    }
    SolidBox("Field", {0, -1.5f, kRoadLength * 0.5f}, {300.0f, 1.0f, kRoadLength + 300.0f}, grass);
    SolidBox("End wall", {0, 1.5f, kRoadLength + 2.0f}, {kRoadWidth, 3.0f, 1.0f}, concrete);
}

void BuildObstacles() {
    auto crate = Paint("Crate", Color(0.72f, 0.5f, 0.25f), 0.1f);
    auto barrel = Paint("Barrel", Color(0.85f, 0.2f, 0.1f), 0.4f);
    auto cone = Paint("Cone", Color(1.0f, 0.5f, 0.05f), 0.3f);
    MeshPtr crateMesh = PrimitiveMeshes::Box(Vector3(1.0f));
    // Crate stacks across the lanes.
    for (int stack = 0; stack < 6; ++stack) {
        float z = 60.0f + stack * 80.0f;
        float x = (stack % 3 - 1) * 4.0f;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3 - row; ++col) {
                // Rows of 3, 2 and 1 crates, each centred on x: the bottom row sits at -1.05, 0
                // and 1.05, the next at -0.525 and 0.525. The 1.05 spacing leaves 5 cm between
                // neighbours, so they do not start in contact.
                GameObject* o = SolidBox("Crate", {x + (col - (2 - row) * 0.5f) * 1.05f, 0.5f + row * 1.0f, z}, Vector3(1.0f),
                                         crate);
                // Replaces the mesh SolidBox made for this crate, so all 36 crates share one.
                o->GetComponent<MeshRenderer>()->SetMesh(crateMesh);
                o->AddComponent<Rigidbody>()->SetMass(25.0f);
            }
    }
    // Barrels (capsules standing up) and cones (small spheres under a capsule top).
    MeshPtr barrelMesh = PrimitiveMeshes::Cylinder(0.4f, 1.2f, 16);
    for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::Create("Barrel");
        // Half the height plus 1 cm, so a barrel starts just above the road and not inside it; the
        // cones below use the same margin. x cycles through -6, -2, 2 and 6, the middles between
        // stripes and edges.
        o->transform()->SetPosition({-6.0f + (i % 4) * 4.0f, 0.61f, 100.0f + i * 35.0f});
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.2f);
        o->AddComponent<MeshRenderer>()->SetMesh(barrelMesh);
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(barrel);
        o->AddComponent<Rigidbody>()->SetMass(40.0f);
    }
    MeshPtr coneMesh = PrimitiveMeshes::Sphere(0.3f);
    for (int i = 0; i < 16; ++i) {
        GameObject* o = GameObject::Create("Cone");
        o->transform()->SetPosition({(i % 2 ? 5.5f : -5.5f), 0.31f, 30.0f + i * 12.0f});
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        o->AddComponent<MeshRenderer>()->SetMesh(coneMesh);
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(cone);
        o->AddComponent<Rigidbody>()->SetMass(4.0f);
    }
    // A low wall with a gap to thread.
    auto concrete = Paint("Block", Color(0.6f, 0.6f, 0.62f), 0.1f);
    // The two pieces leave x = -1.5 to 1.5 open, 3 m for a car body 1.8 m wide. Having no
    // Rigidbody, they stay put when hit.
    SolidBox("Wall", {-5.0f, 0.6f, 520.0f}, {7.0f, 1.2f, 0.6f}, concrete);
    SolidBox("Wall", {5.0f, 0.6f, 520.0f}, {7.0f, 1.2f, 0.6f}, concrete);
}

// Returns the driver component so that the caller can give it the camera, which does not exist
// yet.
PhysicsDemoDriver* BuildCar() {
    auto body = Paint("CarPaint", Color(0.1f, 0.35f, 0.9f), 0.6f);
    auto glass = Paint("CarGlass", Color(0.15f, 0.2f, 0.3f), 0.9f);
    auto tyre = Paint("Tyre", Color(0.08f, 0.08f, 0.09f), 0.1f);
    GameObject* car = GameObject::Create("Player");
    car->SetTag("Player");
    car->transform()->SetPosition({0.0f, 1.8f, 0.0f});  // dropped from above the road
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetMaxAngularVelocity(14.0f);
    // Smooths the drawn motion between fixed steps; the camera follows every frame and would show
    // the steps as jitter.
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // The body's box sits well above the wheel bottoms; the mass centre low between the axles.
    SolidBox("Body", {0, 0.45f, 0}, {1.8f, 0.55f, 4.2f}, body, car->transform());
    SolidBox("Cabin", {0, 0.95f, -0.3f}, {1.5f, 0.45f, 2.0f}, glass, car->transform());
    rb->SetCenterOfMass({0, 0.15f, 0.05f});
    auto* driver = car->AddComponent<PhysicsDemoDriver>();
    driver->body = rb;
    MeshPtr wheelMesh = PrimitiveMeshes::Cylinder(kWheelRadius, 0.26f, 18);
    for (Vector3 p : {Vector3(-0.82f, 0.1f, 1.35f), Vector3(0.82f, 0.1f, 1.35f), Vector3(-0.82f, 0.1f, -1.35f),
                      Vector3(0.82f, 0.1f, -1.35f)}) {
        GameObject* w = GameObject::Create("WheelCollider", car->transform());
        w->transform()->SetLocalPosition(p);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(kWheelRadius);
        wc->SetSuspensionDistance(kTravel);
        // Stiffness, damping and rest position. The 0.5 is only a starting value, which the
        // driver's Start replaces with one worked out from the load.
        wc->SetSuspensionSpring({35000.0f, 4000.0f, 0.5f});
        // The visual wheel: a cylinder turned onto its side, placed each frame.
        GameObject* visual = GameObject::Create("Wheel", car->transform());
        // The cylinder's quarter turn sits on a child, so the pose LateUpdate writes to the parent
        // each frame does not undo it.
        Visual("Tyre", wheelMesh, tyre, visual->transform(), Vector3(0.0f), Vector3(0, 0, 90));
        driver->wheels.push_back({wc, visual->transform(), p.z > 0});
    }
    return driver;
}

} // namespace

void BuildPhysicsDemoScene(engine::Scene) {
    BuildLook();
    BuildRoad();
    BuildObstacles();
    PhysicsDemoDriver* driver = BuildCar();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 5.0f, -10.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    // Beyond the fog's 500 m end, so whatever the far plane cuts off is already fully fogged.
    camera->farClipPlane = 800.0f;
    // From here the driver moves the camera; the position set above is only where its glide
    // begins.
    driver->cameraRig = cam->transform();
}
