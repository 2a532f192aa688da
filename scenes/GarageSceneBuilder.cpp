/*
 * Assembles the showroom stage: render settings, light, floor, turntable, camera, walls and
 * effects. The car templates are registered first so that cars can be spawned once the scene is
 * up. GarageControler is the hub, receiving the skies, the room, the car mount, the camera, its
 * anchors and the particle effects. The mount CarPos carries the turntable meshes and the effects,
 * and the Rotation component is pointed at it, so turning the mount turns them together.
 */
#include "scenes/GarageSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "garage/CameraGaracontroller.h"
#include "garage/GarageControler.h"
#include "garage/Rotation.h"
#include "scenes/GarageCarTemplates.h"
#include "vehicle/audio/InputReceiveManager.h"

using namespace engine;

namespace {

MeshRenderer* Solid(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material, Vector3 at = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    // Takes the pointers over by move; callers that reuse a material, as the walls do, pass a
    // copy.
    r->SetMesh(std::move(mesh));
    r->SetMaterial(std::move(material));
    return r;
}

MaterialPtr Surface(const std::string& name, Color c, float gloss, ShaderKind kind = ShaderKind::Lit) {
    auto m = Material::Create(name, c, kind);
    m->glossiness = gloss;
    // Every surface made here opts out of world curving and fog, so the room stays straight and
    // clear whatever the global settings are.
    m->curved = false;
    m->receiveFog = false;
    return m;
}

MeshPtr BoxMesh(const std::string& name, Vector3 size) {
    MeshBuilder b(name);
    // Centred on the origin, so the position later given to the object is the middle of the box.
    b.Box(Vector3(0.0f), size);
    return b.Build();
}

// A camera anchor: where the camera stands for a view and what it looks at.
Ref<Transform> Anchor(const std::string& name, Transform* parent, Vector3 at, Vector3 lookAt) {
    GameObject* o = GameObject::Create(name, parent);
    // The position has to be set before LookAt, which works out the direction from where the
    // object stands.
    o->transform()->SetPosition(at);
    o->transform()->LookAt(lookAt);
    return o->transform();
}

Ref<ParticleSystem> Burst(const std::string& name, Transform* parent, Color color, int count, float speed) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(Vector3(0.0f, 0.8f, 0.0f));
    auto* p = o->AddComponent<ParticleSystem>();
    // Neither looping nor starting by itself: the effect stays silent until something plays it.
    p->main.loop = false;
    p->main.playOnAwake = false;
    p->main.duration = 1.0f;
    // Each particle gets a speed between half and full, so the burst spreads out; a speed of 5
    // gives 2.5 to 5.
    p->main.startSpeed = MinMaxFloat(0.5f * speed, speed);
    p->main.startLifetime = MinMaxFloat(0.6f, 1.2f);
    p->main.startSize = MinMaxFloat(0.08f, 0.2f);
    p->main.startColor = color;
    p->main.gravityModifier = 0.3f;
    // With no steady emission, the single burst at time 0 supplies all the particles.
    p->emission.rateOverTime = 0;
    p->emission.bursts.push_back(ParticleBurst{0.0f, count, 1, 0.01f});
    return p;
}

// Walls, ceiling lamps and the back panel of the showroom; hidden under the SS sky.
GameObject* BuildGarageMesh() {
    // Everything hangs under one object, so the whole room can be hidden through a single
    // reference.
    GameObject* room = GameObject::Create("GarageMesh");
    Transform* t = room->transform();
    auto wall = Surface("GarageWall", Color(0.16f, 0.17f, 0.20f), 0.1f);
    auto panel = Surface("GaragePanel", Color(0.10f, 0.11f, 0.13f), 0.4f);
    auto lamp = Surface("GarageLamp", Color(0.95f, 0.96f, 1.0f), 0.0f, ShaderKind::Unlit);
    auto stripe = Surface("GarageStripe", Color(1.0f, 0.55f, 0.1f), 0.0f, ShaderKind::Unlit);
    // Walls are 12 tall and centred at 6, so they stand on y = 0 and rise past the ceiling at 8,
    // leaving no gap at the top.
    Solid("BackWall", t, BoxMesh("BackWall", Vector3(40, 12, 0.4f)), wall, Vector3(0, 6, 14));
    Solid("LeftWall", t, BoxMesh("SideWall", Vector3(0.4f, 12, 40)), wall, Vector3(-14, 6, 0));
    Solid("RightWall", t, BoxMesh("SideWall", Vector3(0.4f, 12, 40)), wall, Vector3(14, 6, 0));
    Solid("FrontWall", t, BoxMesh("BackWall", Vector3(40, 12, 0.4f)), wall, Vector3(0, 6, -14));
    Solid("Ceiling", t, BoxMesh("Ceiling", Vector3(40, 0.4f, 40)), panel, Vector3(0, 8, 0));
    // Lamps at z = -3, 0 and 3. Their tops reach 7.8, exactly the underside of the ceiling.
    for (int i = -1; i <= 1; ++i)
        Solid("Lamp", t, BoxMesh("Lamp", Vector3(6, 0.1f, 0.5f)), lamp, Vector3(0, 7.75f, 3.0f * static_cast<float>(i)));
    Solid("BackPanel", t, BoxMesh("BackPanel", Vector3(16, 5, 0.2f)), panel, Vector3(0, 2.8f, 13.7f));
    // The panel's front face is at z = 13.6 and the stripe's back at 13.575; this small gap keeps
    // the two from flickering through each other.
    Solid("Stripe", t, BoxMesh("Stripe", Vector3(16, 0.12f, 0.05f)), stripe, Vector3(0, 0.5f, 13.55f));
    // The side stripes keep the same 0.025 gap from the walls' inner faces at 13.8.
    Solid("StripeLeft", t, BoxMesh("StripeSide", Vector3(0.05f, 0.12f, 26)), stripe, Vector3(-13.75f, 0.5f, 0));
    Solid("StripeRight", t, BoxMesh("StripeSide", Vector3(0.05f, 0.12f, 26)), stripe, Vector3(13.75f, 0.5f, 0));
    return room;
}

} // namespace

void BuildGarageScene(Scene) {
    GarageCarTemplates::Register();
    auto sky = Material::CreateSky("GarageSky", Color(0.10f, 0.11f, 0.15f), Color(0.20f, 0.21f, 0.26f),
                                   Color(0.08f, 0.08f, 0.10f));
    sky->skySun = false;
    auto skySS = Material::CreateSky("GarageSkySS", Color(0.05f, 0.02f, 0.12f), Color(0.45f, 0.12f, 0.42f),
                                     Color(0.04f, 0.03f, 0.06f));
    skySS->skySun = false;
    // These are global render settings, not objects of this scene. The plain sky is the starting
    // one; the second is only handed to the controller below.
    RenderSettings::skybox = sky;
    RenderSettings::fog = false;
    RenderSettings::ambientLight = Color(0.45f, 0.46f, 0.52f);
    Shader::SetGlobalInt("_UseCurved", -1);

    GameObject* sun = GameObject::Create("KeyLight");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    RenderSettings::SetSun(light);

    // The showroom floor (with its collider, so the car settles after a hop) and the
    // turntable disc, which turns with the car mount.
    GameObject* floor = GameObject::Create("Floor");
    {
        MeshBuilder b("GarageFloor");
        // The visible floor lies at -0.06, a little under the collider's top, which leaves room
        // for the turntable to stand out.
        b.Plane(Vector3(0, -0.06f, 0), 28.0f, 28.0f, Vector4(0, 0, 1, 1), 4, 4);
        Solid("FloorMesh", floor->transform(), b.Build(), Surface("GarageFloor", Color(0.20f, 0.21f, 0.24f), 0.5f));
        auto* box = floor->AddComponent<BoxCollider>();
        // One unit thick and centred at -0.5, so its top is at y = 0, where the cars' own boxes
        // end.
        box->SetCenter(Vector3(0, -0.5f, 0));
        box->SetSize(Vector3(28, 1, 28));
    }
    GameObject* carPos = GameObject::Create("CarPos");
    {
        MeshBuilder ring("TurntableRing");
        // The ring is 0.2 wider in radius than the disc and its top, at -0.03, is lower, so it
        // shows as a coloured rim.
        ring.Cylinder(Vector3(0, -0.05f, 0), 3.3f, 0.04f, 48);
        Solid("TurntableRing", carPos->transform(), ring.Build(), Surface("TurntableRing", Color(1.0f, 0.55f, 0.1f), 0.2f));
        MeshBuilder disc("Turntable");
        // The disc's top comes out at -0.025 + 0.025 = 0, level with the floor collider, so a
        // resting car appears to stand on it.
        disc.Cylinder(Vector3(0, -0.025f, 0), 3.1f, 0.05f, 48);
        Solid("Turntable", carPos->transform(), disc.Build(), Surface("Turntable", Color(0.30f, 0.31f, 0.35f), 0.7f));
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    cam->AddComponent<CameraGaracontroller>();
    camera->fieldOfView = 25.4f;

    GameObject* anchors = GameObject::Create("CameraAnchors");
    Transform* a = anchors->transform();
    auto* gc = GameObject::Create("GarageControler")->AddComponent<GarageControler>();
    // The order matters to whoever indexes the list: the normal sky first, the SS sky second.
    gc->skyBoxMaterials = {sky, skySS};
    gc->garaMesh = BuildGarageMesh();
    gc->CarPos = carPos->transform();
    gc->camera = camera;
    // Phone: main (also colour and upgrade), wheel, plate, body kit. The plate and kit
    // views face the car's rear after the mount has turned (yaw -136.49 and 180).
    gc->phone = {Anchor("Phone_Main", a, Vector3(7.2f, 3.0f, -7.6f), Vector3(0, 0.55f, 0)),
                 Anchor("Phone_Wheel", a, Vector3(-6.0f, 1.0f, 3.4f), Vector3(-0.8f, 0.4f, 0.9f)),
                 Anchor("Phone_Plate", a, Vector3(5.0f, 1.3f, 5.3f), Vector3(1.5f, 0.45f, 1.6f)),
                 Anchor("Phone_Body", a, Vector3(3.4f, 3.2f, 8.2f), Vector3(0, 0.8f, 1.5f))};
    // Tablet: wheel, body kit, plate (wider fields of view, so a little further out).
    gc->ipad = {Anchor("Ipad_Wheel", a, Vector3(-6.6f, 1.2f, 3.8f), Vector3(-0.8f, 0.4f, 0.9f)),
                Anchor("Ipad_Body", a, Vector3(3.0f, 3.4f, 8.8f), Vector3(0, 0.8f, 1.5f)),
                Anchor("Ipad_Plate", a, Vector3(5.6f, 1.5f, 5.9f), Vector3(1.5f, 0.45f, 1.6f))};
    // Starts the camera in the main view, so the first picture is not taken from the origin.
    if (Transform* main = gc->phone[0].get()) cam->transform()->SetPositionAndRotation(main->position(), main->rotation());
    // The effects are children of the mount, so they go off at the car.
    Transform* fx = carPos->transform();
    gc->selectCar = Burst("SelectCarFX", fx, Color(1.0f, 1.0f, 1.0f), 30, 2.0f);
    gc->unlockCarParticle = Burst("UnlockCarFX", fx, Color(1.0f, 0.8f, 0.2f), 90, 5.0f);
    gc->upgradePaticle = Burst("UpgradeFX", fx, Color(0.3f, 0.8f, 1.0f), 60, 3.5f);
    gc->buyItem = Burst("BuyItemFX", fx, Color(0.4f, 1.0f, 0.5f), 50, 3.0f);

    auto* turntable = GameObject::Create("Rotation")->AddComponent<Rotation>();
    turntable->Car = carPos;
    // Tells a drag of the car from a press on a button (and clicks the UI) while the
    // garage is up; the first one wins if the main scene brings its own.
    GameObject::Create("InputReceiveManager")->AddComponent<InputReceiveManager>();
}
