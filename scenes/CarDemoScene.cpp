/*
 * Builds a drivable car, a straight road and a bare race from code, and a demo scene that joins
 * them. The car and the road are made independently; StartRace needs both, because it hands the
 * road's surface table to the car's controller and then starts the driver. The on-screen buttons
 * write to the InputManager that StartRace creates, so the buttons come after it. The camera
 * follows the car's root transform each frame.
 */
#include "scenes/CarDemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "content/CarAssembly.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "content/RoadMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "race/core/GameRaceController.h"
#include "vehicle/car/VehicleNitro.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/GroundMaterialManager.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/physics/RigidbodyPause.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"
#include "scenes/UiFactory.h"

#include <array>
#include <functional>

namespace CarDemo {

using namespace engine;
using namespace content;

namespace {

// Used both for the wheel colliders and in RestHeight's sum, so a change here moves the car's
// starting height along with its springs.
constexpr float kSpring = 35000.0f;  // N/m
constexpr float kDamper = 4000.0f;   // N s/m
constexpr float kLaneWidth = 3.5f;
constexpr int kLanes = 4;
// Both the length asked of the mesh and the step between its copies in BuildRoad; the two must
// stay equal or the road shows gaps or overlaps.
constexpr float kSegment = 50.0f;  // m of a road mesh

// Keeps the camera behind the car, looking down the road.
class FollowCamera : public Component {
public:
    // Checked on each LateUpdate; while it gives null the camera stays where it was.
    Ref<Transform> car;
    void LateUpdate() override {
        Transform* t = car.get();
        if (!t) return;
        Vector3 p = t->position();
        // Only the yaw is kept, so the body's pitch under braking and its roll in a bend don't
        // tilt the view or swing the camera up and down.
        float yaw = Quat::ToEuler(t->rotation()).y;
        Quaternion heading = Quat::Euler(0.0f, yaw, 0.0f);
        // Offsets are in the heading's frame: 8 m behind and 3 m up, aimed at a point 10 m ahead
        // and 1 m up. The view therefore drops 2 m over 18 m, a slight look down onto the road.
        transform()->SetPosition(p + heading * Vector3(0.0f, 3.0f, -8.0f));
        transform()->LookAt(p + heading * Vector3(0.0f, 1.0f, 10.0f));
    }
};

// A held race button: `press` on the finger going down, `release` when it lifts.
void RaceButton(const char* name, Transform* corner, Vector2 at, const char* caption, std::function<void()> press,
                std::function<void()> release) {
    Image* face = UiFactory::MakePanel(name, corner, Color(0.1f, 0.1f, 0.12f, 0.55f), {190, 150}, at);
    UiFactory::MakeLabel("Caption", face->transform(), caption, 40, {190, 150});
    auto* hold = face->gameObject()->AddComponent<HoldButton>();
    hold->onPress.AddPersistentListener(std::move(press));
    hold->onRelease.AddPersistentListener(std::move(release));
}

// Gas and brake on the right, left and right on the left, as the race screen has them.
void BuildRaceButtons(KRT::InputManager* input) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = UiFactory::MakeCanvas("RaceButtons", 0);
    // Both anchors of each rect sit on one bottom corner, so button offsets count from there:
    // positive x leads inwards from the left corner, negative x inwards from the right one.
    Transform* left = UiFactory::MakeRect("Left", canvas->transform(), {0, 0}, {0, 0});
    Transform* right = UiFactory::MakeRect("Right", canvas->transform(), {1, 0}, {1, 0});
    // The button callbacks hold this reference and test it at the moment of the press, so a button
    // that outlives the input manager does nothing.
    Ref<KRT::InputManager> target = input;
    // Pairs a setter with a fixed value and returns the callback. Each button uses one setter
    // twice: SteerLeft sends -1 when pressed and 0 when lifted, Gas sends 1 and then 0.
    auto set = [target](void (KRT::InputManager::*setter)(float), float value) {
        return [target, setter, value] {
            if (KRT::InputManager* m = target.get()) (m->*setter)(value);
        };
    };
    RaceButton("SteerLeft", left, {150, 130}, "<", set(&KRT::InputManager::SetSteerMobile, -1.0f),
               set(&KRT::InputManager::SetSteerMobile, 0.0f));
    RaceButton("SteerRight", left, {370, 130}, ">", set(&KRT::InputManager::SetSteerMobile, 1.0f),
               set(&KRT::InputManager::SetSteerMobile, 0.0f));
    RaceButton("Brake", right, {-370, 130}, "BRAKE", set(&KRT::InputManager::SetBrakeMobile, 1.0f),
               set(&KRT::InputManager::SetBrakeMobile, 0.0f));
    RaceButton("Gas", right, {-150, 130}, "GAS", set(&KRT::InputManager::SetAccelMobile, 1.0f),
               set(&KRT::InputManager::SetAccelMobile, 0.0f));
}

MaterialPtr Mat(const char* name, Color c, float gloss = 0.1f) {
    auto m = Material::Create(name, c);
    m->glossiness = gloss;
    return m;
}

} // namespace

// Wheel radius plus the suspension travel left under load, less the height of the wheel mounts.
// With the current constants each spring carries 1300 * 9.81 / 4 = 3188 N and gives 0.091 m, so
// the result is 0.33 + 0.2 - 0.091 - 0.35, about 0.089 m.
float RestHeight() {
    float rest = kMass * 9.81f / 4.0f / kSpring;  // static compression of each spring
    return kWheelRadius + kSuspension - rest - kWheelHeight;
}

Car BuildCar(const Vector3& position, float yawDegrees, bool visuals) {
    Engine* engine = Engine::Current();
    // Opens the bracket that EndBuild closes. The controller is added before its wheels exist, so
    // its set-up has to wait until the list is filled.
    engine->BeginBuild(nullptr);
    Car car;
    car.root = GameObject::Create("DemoCar");
    car.root->SetTag("Player");
    Transform* root = car.root->transform();
    root->SetPositionAndRotation(position, Quat::Euler(0.0f, yawDegrees, 0.0f));

    // The body sits above the wheel centres, so nothing of the car is under a wheel's cast.
    auto* box = car.root->AddComponent<BoxCollider>();
    // The box is 0.7 m high around y = 0.85, so its underside is at 0.5 m, 0.15 m above the wheel
    // centres at kWheelHeight.
    box->SetCenter(Vector3(0.0f, 0.85f, 0.0f));
    box->SetSize(Vector3(1.7f, 0.7f, 4.2f));
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->SetMass(kMass);

    CarParts parts;
    if (visuals) {
        CarShape shape;
        shape.wheelRadius = kWheelRadius;
        shape.wheelbase = kWheelBase;
        // Built on the first call with visuals and shared by later cars. That holds because the
        // shape comes from constants alone; a shape that varied per call would still get the first
        // car's meshes.
        static const CarMeshSet meshes = CarMeshes::Build(shape);
        parts = CarAssembly::Build(shape, meshes, CarLook::WithPaint(Color(0.85f, 0.1f, 0.08f)), "Look", root);
        // Lowers the look so that its own origin lies on the ground once the car has settled on
        // its springs. The collider and the wheels keep their places.
        parts.root->transform()->SetLocalPosition(Vector3(0.0f, -RestHeight(), 0.0f));
    }

    // The driver and the pause go before the simulation, so each step's inputs are
    // decided before the simulation uses them.
    car.hub = car.root->AddComponent<VehiclePropManager>();
    car.root->AddComponent<VehicleNitro>();
    car.pause = car.root->AddComponent<KRT::RigidbodyPause>();
    car.driver = car.root->AddComponent<KRT::VehicleStandardInput>();
    car.controller = car.root->AddComponent<KRT::VehicleController>();
    KRT::VehicleController& vc = *car.controller;
    vc.maxSpeedForward = kTopSpeed;
    // The speed and force settings scale with kTopSpeed: at 40 m/s the idle speed is 16 m/s and
    // the largest drive force is 80000.
    vc.defaultSpeedIdle = 0.4f * kTopSpeed;
    vc.maxDriveForce = 2000.0f * kTopSpeed;
    vc.forceCurveShape = 0.6f;
    // The race's drive force would spin the rear tyres at full slip and leave them no
    // side grip; traction control keeps the spin low.
    vc.tractionControl = true;
    vc.tractionControlRatio = 0.9f;

    const std::array<const char*, 4> names = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // The index fixes the corner: 0 and 1 are front, even is left. Wheel 1 lands at x = 0.8, z
        // = 1.35, the front right. The names and parts.wheels must follow the same order.
        bool front = i < 2;
        GameObject* w = GameObject::Create(names[i], root);
        w->transform()->SetLocalPosition(Vector3((i % 2 == 0 ? -0.5f : 0.5f) * kTrack, kWheelHeight,
                                                 (front ? 0.5f : -0.5f) * kWheelBase));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(kWheelRadius);
        wc->SetSuspensionDistance(kSuspension);
        wc->SetSuspensionSpring(JointSpring{kSpring, kDamper, 0.5f});
        KRT::Wheel wheel;
        wheel.wheelCollider = wc;
        wheel.steer = front;
        wheel.drive = !front;
        wheel.brake = true;
        wheel.handbrake = !front;
        // Without visuals the parts were not built, so the wheel simulates with no transform to
        // turn.
        if (visuals) wheel.wheelTransform = parts.wheels[static_cast<size_t>(i)];
        vc.wheels.push_back(wheel);
    }
    // The wheel list is complete here; a wheel or setting that the set-up must see belongs above
    // this line.
    engine->EndBuild();
    return car;
}

Road BuildRoad(float length, bool visuals) {
    Road road;
    road.root = GameObject::Create("Road");
    auto asphalt = PhysicMaterial::Create("Asphalt", 0.6f, 0.6f, 0.0f);
    // Four lanes of 3.5 m plus 15 m of margin on each side, 44 m in all.
    const float width = kLanes * kLaneWidth + 30.0f;
    // Lane centres run from x = 0 towards negative x (0, -3.5, -7, -10.5), so their middle is at
    // -5.25.
    const float centreX = -0.5f * (kLanes - 1) * kLaneWidth;
    // The collider is 1 m thick, so a centre at y = -0.5 puts its top at 0. Half the length is
    // added to start it at z = -50: a road of 8000 m is centred on 3950 and ends at 7950.
    road.root->transform()->SetPosition(Vector3(centreX, -0.5f, -50.0f + 0.5f * length));
    auto* ground = road.root->AddComponent<BoxCollider>();
    ground->SetSize(Vector3(width, 1.0f, length));
    ground->SetSharedMaterial(asphalt);

    road.surfaces = road.root->AddComponent<KRT::GroundMaterialManager>();
    auto entry = std::make_shared<KRT::GroundMaterial>();
    // The same material object that the ground collider carries, so the table entry and the
    // collider refer to one surface.
    entry->physicMaterial = asphalt;
    entry->grip = 1.0f;
    entry->drag = 0.0f;
    entry->surfaceType = KRT::SurfaceType::Hard;
    road.surfaces->groundMaterials.push_back(entry);

    if (visuals) {
        RoadSettings rs;
        rs.laneCount = kLanes;
        rs.laneWidth = kLaneWidth;
        rs.length = kSegment;
        MeshPtr segment = RoadMeshes::RoadSegment(rs);
        auto tarmac = Mat("Asphalt", Color(0.22f, 0.22f, 0.24f), 0.05f);
        auto marks = Mat("LaneMarks", Color(0.95f, 0.95f, 0.9f));
        auto verge = Mat("Verge", Color(0.30f, 0.52f, 0.22f), 0.02f);
        // Copies share one mesh and three materials. A length of 8000 gives 160 segments; one that
        // isn't a multiple of 50 is rounded up, so 120 gives three.
        for (float z = -50.0f; z < length - 50.0f; z += kSegment) {
            GameObject* s = GameObject::Create("RoadSegment");
            s->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
            auto* r = s->AddComponent<MeshRenderer>();
            r->SetMesh(segment);
            r->SetMaterial("asphalt", tarmac);
            r->SetMaterial("marks", marks);
            r->SetMaterial("shoulder", verge);
        }
        MeshBuilder plane("Verge");
        // Lies 2 cm under the road's top so the two surfaces don't flicker through each other. It
        // is a picture only, with no collider of its own.
        plane.Plane(Vector3(centreX, -0.02f, -50.0f + 0.5f * length), 400.0f, length, Vector4(0, 0, 1, 1), 20, 100);
        GameObject* g = GameObject::Create("VergePlane");
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMesh(plane.Build());
        r->SetMaterial("main", verge);
    }
    return road;
}

RaceStub StartRace(const Car& car, const Road& road) {
    RaceStub stub;
    // The buttons' state is published before the drivers read it in the same step.
    Engine::Current()->SetExecutionOrder<KRT::InputManager>(-100);
    GameObject* race = GameObject::Create("Race");
    stub.input = race->AddComponent<KRT::InputManager>();
    stub.race = race->AddComponent<GameRaceController>();
    // The race must know its player and count as running before StartGame receives it below; the
    // flag is set by hand because no start sequence runs here.
    stub.race->player = car.hub;
    stub.race->_isRacing = true;
    // The controller gets the surface table before the driver starts. StartGame is then given the
    // width of the lanes alone, 14 m, without the margins.
    car.controller->SetGroundMaterialManager(road.surfaces);
    car.driver->StartGame(nullptr, kLanes * kLaneWidth, stub.race, false);
    return stub;
}

void BuildCarDemoScene(Scene) {
    RenderSettings::skybox =
        Material::CreateSky("DaySky", Color(0.20f, 0.42f, 0.85f), Color(0.72f, 0.82f, 0.92f), Color(0.32f, 0.34f, 0.30f));
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color(0.72f, 0.80f, 0.88f);
    RenderSettings::fogStartDistance = 80.0f;
    RenderSettings::fogEndDistance = 500.0f;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(35.0f, -25.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color(1.0f, 0.96f, 0.88f);
    RenderSettings::SetSun(light);

    Road road = BuildRoad(8000.0f, true);
    // One lane width to the left puts the car in the second lane, 50 m from the road's near end.
    // Starting at RestHeight means the springs already balance the weight, so the car doesn't drop
    // or hop at first.
    Car car = BuildCar(Vector3(-kLaneWidth, RestHeight(), 0.0f), 0.0f, true);
    // Smooths the body between physics steps, which matters here because the camera reads its
    // transform each frame. BuildCar leaves this to the caller.
    car.body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    RaceStub race = StartRace(car, road);
    BuildRaceButtons(race.input);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    // Beyond the 500 m where the linear fog is complete, so the road has faded out before it is
    // cut off.
    camera->farClipPlane = 900.0f;
    cam->AddComponent<FollowCamera>()->car = car.root->transform();
}

} // namespace CarDemo
