/*
 * Holds the factories for what a race spawns: road segments, the finish, player, rival and traffic
 * cars, pickups and invisible triggers. RoadSegment and RegisterRaceTemplates put them in the
 * engine's template table under their names, and DressSpawners gives those names and the traffic
 * settings to the spawners. Registering builds nothing; a factory runs when the engine needs its
 * template. Meshes and many materials sit in function statics, so later builds share what the
 * first one made, and changing such a material changes each object that uses it.
 */
#include "scenes/RaceSceneTemplates.h"

#include <array>
#include <functional>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "content/CarAssembly.h"
#include "content/CarBodies.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "content/RoadMeshes.h"
#include "content/SceneryMeshes.h"
#include "content/SurfaceTextures.h"
#include "garage/CarGaraManager.h"
#include "content/PickupMeshes.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "race/core/EndPathTrigger.h"
#include "race/core/FinishFXTrigger.h"
#include "race/core/ItemManager.h"
#include "race/core/ItemTrigger.h"
#include "race/core/TutorialTrigger.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"
#include "race/world/AISpawn.h"
#include "race/world/AIVehicleInput.h"
#include "race/world/FinishTrigger.h"
#include "race/world/HitCheckForBot.h"
#include "race/world/RoadStats.h"
#include "scenes/CarDemoScene.h"
#include "scenes/RivalParts.h"
#include "scenes/TemplateNames.h"
#include "vehicle/audio/CarAudioKit.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/car/CarDressing.h"
#include "vehicle/car/LightVehicleTrigger.h"
#include "vehicle/car/VehicleCustomEffect.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/car/VehicleVisualStats.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

namespace RaceSceneTemplates {

using namespace engine;
using namespace content;

namespace {

// The road's right edge (lane 0 is centred on x = 0) and its centre line.
constexpr float kRoadRight = 0.5f * kLaneWidth;
// Lanes count towards negative x. With 4 lanes of 3.5 m, for example, the lane centres are 0,
// -3.5, -7 and -10.5, the centre line is at -5.25 and the edges are at 1.75 and -12.25.
constexpr float kRoadCentreX = -0.5f * (kLanes - 1) * kLaneWidth;
constexpr float kRoadWidth = kLanes * kLaneWidth;

// Makes a new material on each call, so callers that want to share one keep the result in a static
// or a closure.
MaterialPtr Mat(const char* name, Color c, float gloss = 0.1f) {
    auto m = Material::Create(name, c);
    m->glossiness = gloss;
    return m;
}

// Adds a child that is only drawn: no collider comes with it. The position is local to the parent,
// and the renderer is returned so that callers can turn or hide the child.
MeshRenderer* Visual(const char* name, Transform* parent, const MeshPtr& mesh, MeshRenderer::SlotMaterials slots,
                     const Vector3& at, int layer = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(layer);
    o->transform()->SetLocalPosition(at);
    return MeshRenderer::AddTo(o, mesh, slots);
}

// The centre goes on the child's transform and the collider keeps its own centre, so the object
// itself sits in the middle of its box. The layer is left at the default; sensors set theirs
// afterwards.
BoxCollider* Box(const char* name, Transform* parent, const Vector3& centre, const Vector3& size, bool trigger) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(centre);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

// A steady paint per name, so each catalogue car keeps its colour.
Color PaintFor(std::string_view name) {
    static const Color paints[] = {{0.85f, 0.08f, 0.06f}, {0.10f, 0.30f, 0.85f}, {0.95f, 0.75f, 0.10f},
                                   {0.92f, 0.92f, 0.92f}, {0.10f, 0.60f, 0.30f}, {0.15f, 0.15f, 0.17f},
                                   {0.60f, 0.20f, 0.75f}, {0.95f, 0.45f, 0.05f}};
    // The name's hash picks one of eight paints: a hash of 19 gives 19 % 8 = 3, the white one.
    // Different names can land on the same paint, and adding a paint shifts the choice for the
    // others.
    size_t h = std::hash<std::string_view>{}(name);
    return paints[h % std::size(paints)];
}

// ---- the road ------------------------------------------------------------------------------

// A segment is centred on its origin, so the first one also carries the road behind the
// start line that the cars roll in on.
constexpr float kHalf = 0.5f * kSegmentLength;
constexpr float kRoadLeft = kRoadCentreX - 0.5f * kRoadWidth;
// The mouths are therefore at z = -35 and z = 35, which the sensors and the gaps in the scenery
// are measured from.
constexpr float kTunnelLength = 70.0f;  // m, centred on the segment's origin

// Builds one piece of road in three steps: the stats and colliders, the visible dressing, then the
// head light sensors if there is a tunnel. The dressing is cached by the look's name, so two looks
// must not share a name: the second would get the first one's meshes and colours.
GameObject* BuildSegment(const RoadLook& look, Transform* parent) {
    GameObject* seg = GameObject::Create(look.name, parent);
    Transform* t = seg->transform();
    auto* stats = seg->AddComponent<RoadStats>();
    stats->roadLane = kLanes;
    stats->lightOn = look.lightOn;
    stats->shadowLong = look.shadowLong;
    // The segment's extent; its size gives the lane width and the treadmill's step. Kept
    // off so that only the ground below is driven on.
    BoxCollider* bounds = Box("RoadBounds", t, Vector3(kRoadCentreX, -0.5f, 0.0f), Vector3(kRoadWidth, 1.0f, kSegmentLength), false);
    bounds->SetEnabled(false);
    stats->roadCollider = bounds;
    // The ground overlaps the next segment by a metre, so no wheel ever reads a joint.
    Box("Ground", t, Vector3(kRoadCentreX, -0.5f, 0.0f), Vector3(kRoadWidth + 30.0f, 1.0f, kSegmentLength + 2.0f), false);
    // The barriers stand 1.5 m outside the road's edges and are 0.6 m thick, so their inner faces
    // are 1.2 m out, exactly where the rails are drawn. Move one and the other has to follow.
    Box("BarrierRight", t, Vector3(kRoadRight + 1.5f, 1.0f, 0.0f), Vector3(0.6f, 2.0f, kSegmentLength + 2.0f), false);
    Box("BarrierLeft", t, Vector3(kRoadLeft - 1.5f, 1.0f, 0.0f), Vector3(0.6f, 2.0f, kSegmentLength + 2.0f), false);

    static std::map<std::string, std::function<void(Transform*)>> dressings;
    // The lookup adds an empty function for a new name, and the reference lets the block below
    // fill it in place. Later segments of that look reuse the meshes and materials the function
    // holds.
    auto& dress = dressings[look.name];
    if (!dress) {
        RoadSettings rs;
        rs.laneCount = kLanes;
        rs.laneWidth = kLaneWidth;
        rs.length = kSegmentLength;
        MeshPtr road = RoadMeshes::RoadSegment(rs);
        MeshPtr rail = RoadMeshes::Barrier(kSegmentLength);
        // Cut into 5 m rows like the road, so the curved-world bend keeps it under the road.
        MeshPtr verge = [] {
            MeshBuilder b("Verge");
            b.SetSlot("main");
            b.Plane(Vector3(0.0f), kRoadWidth + 160.0f, kSegmentLength, Vector4(0, 0, kRoadWidth + 160.0f, kSegmentLength), 8,
                    static_cast<int>(kSegmentLength / 5.0f));
            return b.Build();
        }();
        // One mesh serves each building or tree of the look; the variety comes from where it is
        // placed.
        MeshPtr prop = look.buildings ? SceneryMeshes::Building(16.0f, 14.0f, 28.0f) : SceneryMeshes::Tree(7.0f, false);
        MeshPtr bush = SceneryMeshes::Tree(4.0f, true);
        MeshPtr pole = PrimitiveMeshes::Box(Vector3(0.25f, 7.0f, 0.25f));
        MeshPtr arm = PrimitiveMeshes::Box(Vector3(2.2f, 0.2f, 0.3f));
        MeshPtr lamp = PrimitiveMeshes::Box(Vector3(0.7f, 0.15f, 0.4f));
        // Null when the look has no tunnel; the dressing below tests this pointer for both the
        // scenery gaps and the tunnel itself.
        MeshPtr tunnel = look.tunnel ? RoadMeshes::Tunnel(kRoadWidth + 6.0f, 8.0f, kTunnelLength) : nullptr;
        // The pictures darken by about a fifth on average; the colours make up for it.
        auto textured = [](MaterialPtr m, const TexturePtr& t, float metresPerTile) {
            // The scale is the inverse of the tile's size: a tile of 4 m gives 0.25, so one metre
            // of surface covers a quarter of the picture.
            m->mainTexture = t;
            m->textureScale = Vector2(1.0f / metresPerTile);
            // Each channel is capped at 1: 0.22 becomes 0.264, while 0.9 would reach 1.08 and
            // stays at 1. Alpha is left as it was.
            m->color = Color(std::min(m->color.r * 1.2f, 1.0f), std::min(m->color.g * 1.2f, 1.0f),
                             std::min(m->color.b * 1.2f, 1.0f), m->color.a);
            return m;
        };
        auto asphalt = textured(Mat("Asphalt", Color(0.22f, 0.22f, 0.24f), 0.05f), SurfaceTextures::Asphalt(),
                                SurfaceTextures::kAsphaltTile);
        auto marks = Mat("LaneMarks", Color(0.95f, 0.95f, 0.9f));
        marks->mainTexture = SurfaceTextures::LanePaint();
        marks->textureScale = Vector2(0.5f);
        auto ground = textured(Mat("Verge", look.verge, 0.02f), SurfaceTextures::Verge(), SurfaceTextures::kVergeTile);
        auto metal = Mat("Rail", Color(0.7f, 0.72f, 0.75f), 0.7f);
        auto wall = Mat("Wall", Color(0.80f, 0.77f, 0.72f));
        wall->mainTexture = SurfaceTextures::Facade();
        // The 16 and 28 repeat the arguments of the building mesh above; change them together or
        // the windows stretch.
        wall->textureScale = Vector2(16.0f, 28.0f) / SurfaceTextures::kBay;  // the building's width and height
        // A look with its lights on gets warm yellow windows; otherwise they are a dark blue
        // glass.
        auto window = Mat("Window", look.lightOn ? Color(0.95f, 0.85f, 0.45f) : Color(0.2f, 0.3f, 0.45f), 0.9f);
        auto roof = Mat("Roof", Color(0.3f, 0.3f, 0.32f));
        auto bark = Mat("Bark", Color(0.35f, 0.24f, 0.15f));
        auto leaves = Mat("Leaves", Color(0.16f, 0.42f, 0.18f), 0.05f);
        auto poleMat = Mat("LampPole", Color(0.35f, 0.36f, 0.38f), 0.5f);
        auto glow = Material::Create("LampGlow", look.lightOn ? Color(1.0f, 0.9f, 0.6f) : Color(0.85f, 0.85f, 0.8f),
                                     ShaderKind::Unlit);
        auto tunnelWall = Mat("TunnelWall", Color(0.52f, 0.50f, 0.47f));
        // The function below copies what it names and outlives this call. Naming this flag instead
        // of the look keeps a copy of the whole look out of it.
        bool buildings = look.buildings;
        dress = [=](Transform* at) {
            // The road and rail meshes run forward from their own origin, so they start at the
            // segment's back end, half a length behind its centre. The verge is centred, and lies
            // 3 cm lower so that the road surface covers it.
            Visual("Road", at, road, {{"asphalt", asphalt}, {"marks", marks}, {"shoulder", ground}}, Vector3(0.0f, 0.0f, -kHalf));
            Visual("Verge", at, verge, {{"main", ground}}, Vector3(kRoadCentreX, -0.03f, 0.0f));
            Visual("RailRight", at, rail, {{"post", metal}, {"rail", metal}}, Vector3(kRoadRight + 1.2f, 0, -kHalf), 7);
            auto* left = Visual("RailLeft", at, rail, {{"post", metal}, {"rail", metal}}, Vector3(kRoadLeft - 1.2f, 0, kHalf), 7);
            // The left rail is the same mesh turned half round, so it starts at the front end and
            // runs back, with its face towards the road.
            left->transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
            // Scenery stays clear of the tunnel's mouth.
            for (int i = 0; i < 8; ++i) {
                // Eight places spread along the length. On a 240 m segment they would be 30 m
                // apart, from -105 to 105, and a tunnel would drop those at -15 and 15, because
                // anything nearer than 45 m to the centre is skipped.
                float z = -kHalf + 15.0f + static_cast<float>(i) * (kSegmentLength / 8.0f);
                if (tunnel && std::abs(z) < 0.5f * kTunnelLength + 10.0f) continue;
                // Even places go to the left and odd ones to the right. Buildings stand much
                // further out than trees because the position is their middle and they are up to
                // 16 m across.
                float side = i % 2 ? kRoadRight + (buildings ? 24.0f : 9.0f) : kRoadLeft - (buildings ? 24.0f : 9.0f);
                Vector3 p(side, 0.0f, z);
                if (buildings) Visual("Building", at, prop, {{"wall", wall}, {"window", window}, {"roof", roof}}, p, 8);
                else Visual("Tree", at, prop, {{"trunk", bark}, {"leaves", leaves}}, p, 7);
                // The bush takes the opposite side, 12 m further on, so both verges have something
                // at each step.
                Vector3 q(i % 2 ? kRoadLeft - 6.0f : kRoadRight + 6.0f, 0.0f, z + 12.0f);
                Visual("Bush", at, bush, {{"trunk", bark}, {"leaves", leaves}}, q, 7);
            }
            // Street lamps on the right-hand verge, arms over the road.
            for (int i = 0; i < 5; ++i) {
                // Unlike the scenery, the lamps have a fixed spacing and count: the last stands
                // 225 m from the back end whatever the segment's length. A different length needs
                // a different count here.
                float z = -kHalf + 25.0f + static_cast<float>(i) * 50.0f;
                if (tunnel && std::abs(z) < 0.5f * kTunnelLength + 5.0f) continue;
                // The three parts meet by their numbers: the 7 m pole is centred at 3.5, the 2.2 m
                // arm reaches from the pole towards the road just below its top, and the lamp
                // hangs under the arm's inner end.
                Visual("LampPole", at, pole, {{"main", poleMat}}, Vector3(kRoadRight + 2.6f, 3.5f, z), 7);
                Visual("LampArm", at, arm, {{"main", poleMat}}, Vector3(kRoadRight + 1.6f, 6.9f, z), 7);
                Visual("Lamp", at, lamp, {{"main", glow}}, Vector3(kRoadRight + 0.8f, 6.75f, z), 7);
            }
            // The tunnel's mesh also runs forward from its origin, so starting it 35 m back
            // centres its 70 m on the segment.
            if (tunnel)
                Visual("Tunnel", at, tunnel, {{"wall", tunnelWall}, {"lamp", glow}},
                       Vector3(kRoadCentreX, 0.0f, -0.5f * kTunnelLength));
        };
    }
    // Runs for each segment built, the first included; the block above only prepares the function.
    dress(t);
    if (look.tunnel) {
        // Where the head lights go on and off: across the road at each mouth.
        for (bool entry : {true, false}) {
            // Cars drive towards positive z, so they meet the mouth at -35 first, which switches
            // the lights on, and the one at 35 switches them off.
            float z = (entry ? -0.5f : 0.5f) * kTunnelLength;
            BoxCollider* mouth = Box(entry ? "TunnelEntry" : "TunnelExit", t, Vector3(kRoadCentreX, 1.5f, z),
                                     Vector3(kRoadWidth + 3.0f, 3.0f, 1.0f), true);
            mouth->gameObject()->SetLayer(kSensorLayer);
            mouth->gameObject()->AddComponent<LightVehicleTrigger>()->isOn = entry;
        }
    }
    return seg;
}

// One burst of confetti, played once.
ParticleSystem* ConfettiBurst(GameObject* o, MinMaxFloat speed, Color color, float gravity, int count) {
    // The steady rate is set to zero below, so the single burst at time zero is all that comes
    // out. Count, colour, speed and gravity differ between the gantry's confetti and the finish
    // effect.
    auto* confetti = o->AddComponent<ParticleSystem>();
    confetti->main.loop = false;
    confetti->main.startSpeed = speed;
    confetti->main.startLifetime = MinMaxFloat(1.0f, 2.0f);
    confetti->main.startSize = MinMaxFloat(0.15f, 0.3f);
    confetti->main.startColor = color;
    confetti->main.gravityModifier = gravity;
    confetti->emission.rateOverTime = 0;
    confetti->emission.bursts.push_back(ParticleBurst{0.0f, count, 1, 0.01f});
    return confetti;
}

// The line across the road: two rows of light and dark squares. One plain light stripe
// swept across the bottom of the window as a light band when the camera passed over it.
MeshPtr ChequeredLine(float width, float depth) {
    // The squares stay square because their side comes from the depth alone: a depth of 1 m in two
    // rows gives 0.5 m, and a width of 14 m then takes 28 columns. The added half rounds to the
    // nearest whole column.
    constexpr int kRows = 2;
    const float cell = depth / kRows;
    const int columns = static_cast<int>(width / cell + 0.5f);
    MeshBuilder b("FinishChequer");
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Row plus column alternates between even and odd along both directions, so
            // neighbouring squares never share a colour.
            b.SetSlot((row + column) % 2 ? "dark" : "light");
            // Boxes are placed by their middle, hence the half cell: with the same 14 m width the
            // first is at -6.75 and the last at 6.75.
            const float x = -0.5f * width + (static_cast<float>(column) + 0.5f) * cell;
            const float z = -0.5f * depth + (static_cast<float>(row) + 0.5f) * cell;
            b.Box(Vector3(x, 0.0f, z), Vector3(cell, 0.05f, cell));
        }
    return b.Build();
}

// The finish has two triggers with separate jobs: the line at z = 0 ends in FinishTrigger, and a
// second box 2 m before it sets off the confetti. The gantry and the stripe are only drawn and
// stop nothing.
GameObject* BuildFinish(Transform* parent) {
    GameObject* root = GameObject::Create(kFinishLine, parent);
    Transform* t = root->transform();
    BoxCollider* line = Box("Line", t, Vector3(kRoadCentreX, 1.5f, 0.0f), Vector3(kRoadWidth + 2.0f, 3.0f, 1.0f), true);
    auto* finish = line->gameObject()->AddComponent<FinishTrigger>();
    // The meshes and materials are made on the first build and shared by later ones.
    static const MeshPtr post = PrimitiveMeshes::Box(Vector3(0.4f, 6.0f, 0.4f));
    static const MeshPtr bar = PrimitiveMeshes::Box(Vector3(kRoadWidth + 4.0f, 1.0f, 0.3f));
    static const MeshPtr flag = ChequeredLine(kRoadWidth, 1.0f);
    static const auto white = Mat("FinishWhite", Color(0.95f, 0.95f, 0.95f));
    static const auto dark = Mat("FinishDark", Color(0.08f, 0.08f, 0.09f));
    static const auto red = Mat("FinishRed", Color(0.85f, 0.1f, 0.1f));
    Visual("PostRight", t, post, {{"main", white}}, Vector3(kRoadRight + 1.8f, 3.0f, 0.0f));
    Visual("PostLeft", t, post, {{"main", white}}, Vector3(kRoadLeft - 1.8f, 3.0f, 0.0f));
    Visual("Banner", t, bar, {{"main", red}}, Vector3(kRoadCentreX, 6.0f, 0.0f));
    // The squares are 5 cm thick. Centred at 2 cm they stand 4.5 cm above the road with their
    // underside just below it, so the two surfaces do not flicker.
    Visual("StripeOnRoad", t, flag, {{"light", white}, {"dark", dark}}, Vector3(kRoadCentreX, 0.02f, 0.0f));
    GameObject* vfx = GameObject::Create("FinishVFX", t);
    auto* sparks = vfx->AddComponent<ParticleSystem>();
    sparks->main.loop = false;
    sparks->main.startSpeed = MinMaxFloat(4.0f, 9.0f);
    sparks->main.startLifetime = MinMaxFloat(0.8f, 1.6f);
    sparks->main.startSize = MinMaxFloat(0.2f, 0.4f);
    sparks->main.gravityModifier = 0.6f;
    sparks->emission.rateOverTime = 0;
    sparks->emission.bursts.push_back(ParticleBurst{0.0f, 60, 1, 0.01f});
    vfx->transform()->SetLocalPosition(Vector3(kRoadCentreX, 6.0f, 0.0f));
    finish->finishVFX = vfx;
    vfx->SetActive(false);  // the trigger woke before it was given its effect

    // Confetti from the gantry as the player drives under it.
    BoxCollider* fxBox = Box("FinishFX", t, Vector3(kRoadCentreX, 1.5f, -2.0f), Vector3(kRoadWidth + 2.0f, 3.0f, 1.0f), true);
    // Approaching cars reach this box before the line. It goes on the sensor layer, while the
    // line's own box stays on the default one.
    fxBox->gameObject()->SetLayer(kSensorLayer);
    auto* fx = fxBox->gameObject()->AddComponent<FinishFXTrigger>();
    for (float x : {kRoadRight + 1.8f, kRoadLeft - 1.8f}) {
        GameObject* o = GameObject::Create("Confetti", t);
        o->transform()->SetLocalPosition(Vector3(x, 6.0f, 0.0f));
        ParticleSystem* confetti = ConfettiBurst(o, MinMaxFloat(5.0f, 10.0f), Color(0.2f, 0.8f, 1.0f), 0.5f, 50);
        // Without this the confetti would burst when the finish is built, not when the player
        // arrives. The trigger plays the systems it is given in its list.
        confetti->main.playOnAwake = false;
        fx->particleSystem.emplace_back(confetti);
    }
    return root;
}

GameObject* BuildFinishEffect(Transform* parent) {
    GameObject* fx = GameObject::Create(kFinishEffect, parent);
    ParticleSystem* confetti = ConfettiBurst(fx, MinMaxFloat(3.0f, 7.0f), Color(1.0f, 0.8f, 0.2f), 0.4f, 80);
    confetti->main.duration = 2.0f;
    // The effect removes itself, so whoever spawns it need not keep track of it. The burst's
    // pieces live 2 seconds at most, so they are gone before the 3 seconds are up.
    Destroy(fx, 3.0f);
    return fx;
}

// ---- cars -------------------------------------------------------------------------------------

// The drivable car with the catalogue car's look. The rival's car drives itself.
GameObject* BuildRaceCar(std::string_view templateName, bool rival, Transform* parent) {
    // The demo car supplies the physics, the controller and the player's driver; the rest of this
    // method swaps its look and, for a rival, its driver.
    CarDemo::Car car = CarDemo::BuildCar(Vector3(0.0f), 0.0f, false);
    GameObject* root = car.root;
    root->SetName(std::string(templateName));
    root->SetTag(rival ? "AIPlayer" : "Player");
    if (parent) root->transform()->SetParent(parent, false);

    // The catalogue car's own body on the drivable car's wheels.
    CarShape shape = CarBodies::ForCar(templateName);
    // The drawn wheels must match the simulated ones in size and spacing, or they would float,
    // sink or sit outside their arches. This has to come before the meshes are built from the
    // shape.
    shape.wheelRadius = CarDemo::kWheelRadius;
    shape.wheelbase = CarDemo::kWheelBase;
    static std::map<std::string, CarMeshSet, std::less<>> meshSets;
    // The lookup takes the view directly and makes a string only when a new entry is added. A
    // car's race and rival templates have different names, so each gets its own entry. Map entries
    // do not move, so the reference below stays good as others are added.
    auto found = meshSets.find(templateName);
    if (found == meshSets.end()) found = meshSets.emplace(std::string(templateName), CarMeshes::Build(shape)).first;
    const CarMeshSet& meshes = found->second;
    CarParts look = CarAssembly::Build(shape, meshes, CarLook::WithPaint(PaintFor(templateName)), "Look", root->transform());
    // The car's origin rides above the road by its rest height; lowering the look by the same
    // amount puts its wheels on the ground.
    look.root->transform()->SetLocalPosition(Vector3(0.0f, -CarDemo::RestHeight(), 0.0f));
    // Wheels are paired by index, so both lists must be in the same order. If one is shorter, the
    // extra wheels of the other are left alone.
    for (size_t i = 0; i < car.controller->wheels.size() && i < look.wheels.size(); ++i)
        car.controller->wheels[i].wheelTransform = look.wheels[i];

    KRT::VehicleStandardInput* driver = car.driver;
    if (rival) {
        // Removed at once instead of at the end of the frame, so the car never carries two
        // drivers. The old pointer is dead from here on, which is why the local one is pointed at
        // the new driver.
        DestroyImmediate(driver);
        auto* rivalDriver = root->AddComponent<AIVehicleInput>();
        // Half the length is the distance from the car's middle to its nose: 2.2 m for a car of
        // 4.4 m.
        RivalParts::Fit(root, rivalDriver, 0.5f * shape.length);
        driver = rivalDriver;
    }
    // Set after the choice above, so the player's and the rival's driver both get the visible body
    // to move.
    driver->meshTranform = look.root->transform();
    root->AddComponent<CarGaraManager>()->Wire(look, shape.wheelRadius);
    root->AddComponent<VehicleCustomEffect>();
    auto* visual = root->AddComponent<VehicleVisualStats>();
    visual->body = look.root;
    car.hub->vehicleVisualStats = visual;
    CarDressing::Dress(root, look.root->transform(), shape);
    // Engine voice, skid, wind, drags, bumps and impacts; silent until the race runs.
    car.hub->vehicleAudio = KRT::CarAudioKit::ForRaceCar(root, templateName).audio;
    return root;
}

// A traffic car: a trigger box the size of its body (it is moved by its transform, not
// simulated), lights and indicators, short and long shadows, and the wider near-miss
// sensor, about a lane either side.
GameObject* BuildTrafficCar(std::string_view templateName, Transform* parent) {
    // A plain search within the name, case included: "Bot_Truck" counts as big, "Bot_truck" does
    // not. The answer picks the collision size, not the look.
    bool big = templateName.find("Truck") != std::string_view::npos || templateName.find("Bus") != std::string_view::npos ||
               templateName.find("Van") != std::string_view::npos;
    static CarShape car;
    static CarShape van = [] {
        CarShape s;
        s.length = 5.6f;
        s.bodyHeight = 1.1f;
        s.cabinHeight = 0.9f;
        s.cabinLength = 4.2f;
        s.cabinOffset = -0.5f;
        return s;
    }();
    static const MeshPtr shadowShort = PrimitiveMeshes::Plane(2.3f, 5.4f);
    static const MeshPtr shadowLong = PrimitiveMeshes::Plane(2.3f, 11.0f);
    static const auto lampMat = Material::Create("BotHeadLamp", Color(1.0f, 0.97f, 0.8f), ShaderKind::Unlit);
    static const auto beamMat = [] {
        auto m = Material::Create("BotBeam", Color(1.0f, 0.95f, 0.7f, 0.25f), ShaderKind::Unlit);
        m->renderMode = RenderMode::Transparent;
        return m;
    }();
    static const auto amber = Material::Create("BotIndicator", Color(1.0f, 0.55f, 0.0f), ShaderKind::Unlit);
    static const auto shade = [] {
        auto m = Material::Create("BotShadow", Color(0.0f, 0.0f, 0.0f, 0.45f), ShaderKind::Unlit);
        m->renderMode = RenderMode::Transparent;
        return m;
    }();
    // What the car does (its boxes and sensors) follows these two sizes; how it looks
    // follows its trade.
    const CarShape& shape = big ? van : car;
    // Shape and meshes are kept together per name, because the lamps below need the measurements
    // of the very body that is drawn.
    static std::map<std::string, std::pair<CarShape, CarMeshSet>, std::less<>> looks;
    auto found = looks.find(templateName);
    if (found == looks.end()) {
        CarShape b = CarBodies::ForTraffic(templateName);
        found = looks.emplace(std::string(templateName), std::make_pair(b, CarMeshes::Build(b))).first;
    }
    const CarShape& body = found->second.first;

    GameObject* root = GameObject::Create(std::string(templateName), parent);
    root->SetTag("Bot");
    root->SetLayer(kTrafficLayer);
    // The box reaches from the road to the roof. With a ground clearance of 0.2 m, a van would be
    // 0.2 + 1.1 + 0.9 = 2.2 m high, with its centre at 1.1.
    float height = shape.groundClearance + shape.bodyHeight + shape.cabinHeight;
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter(Vector3(0.0f, 0.5f * height, 0.0f));
    box->SetSize(Vector3(shape.width, height, shape.length));
    box->SetTrigger(true);
    CarParts parts = CarAssembly::Build(body, found->second.second, CarLook::WithPaint(PaintFor(templateName)), "Look",
                                        root->transform());
    // A bot carries fewer parts than a race car (every component costs each frame): no
    // spoiler, no plate, and its own shadows below instead of the assembly's. Removed at
    // the end of the frame: the template is still being built.
    for (Transform* part : {parts.shadow, parts.bodyKitMount, parts.plateMount})
        if (part) {
            // The parts live on until the end of the frame, so they are hidden now to keep them
            // from being drawn meanwhile.
            part->gameObject()->SetActive(false);
            Destroy(part->gameObject());
        }

    auto* ai = root->AddComponent<AIController>();
    ai->m_collider = box;
    // A share of the collision length, not of the drawn body: 2.24 m for a van of 5.6 m.
    ai->botLengthDeadCheck = 0.4f * shape.length;
    // Decided by the name alone, so renaming a template can change this flag.
    ai->isUnlockEndless = templateName.find("Event") != std::string_view::npos;
    for (Transform* w : parts.wheels)
        if (w) ai->wheelTramsform.emplace_back(w);

    // From here on the drawn body's sizes are used, so the lamps sit on what is seen even where
    // the collision box is longer or shorter.
    float front = 0.5f * body.length, rear = -0.5f * body.length, side = 0.5f * body.width;
    GameObject* shadows = GameObject::Create("FakeShadow", root->transform());
    ai->fakeShadow = shadows;
    // Both shadows lie 3 cm above the road to avoid flicker. Their front edges line up at 2.7 m:
    // half of 5.4 for the short one, and half of 11 less the 2.8 m shift for the long one. The
    // long one starts hidden.
    ai->fakeShadowShort = Visual("Short", shadows->transform(), shadowShort, {{"main", shade}}, Vector3(0, 0.03f, 0))->gameObject();
    ai->fakeShadowLong =
        Visual("Long", shadows->transform(), shadowLong, {{"main", shade}}, Vector3(0.6f, 0.03f, -2.8f))->gameObject();
    ai->fakeShadowLong->SetActive(false);

    // The head lamps and their beam as one mesh, each indicator's front and rear as one.
    static std::map<std::pair<float, float>, std::array<MeshPtr, 3>> lampMeshes;
    auto& lamps = lampMeshes[{body.length, body.width + body.bodyHeight}];
    // The lower of two heights keeps the lamps on the body. With a clearance of 0.2 m, a body 0.6
    // m high gives 0.56 by the fraction, while one 1.1 m high would give 0.86 and is held at 0.65.
    float lampY = std::min(body.groundClearance + 0.45f, body.groundClearance + 0.6f * body.bodyHeight);
    float blinkY = std::min(body.groundClearance + 0.6f, body.groundClearance + 0.75f * body.bodyHeight);
    // An empty first slot means this size has not been built yet. Slot 0 takes the head lamps with
    // their beam, 1 the left indicators and 2 the right ones; the reference writes them straight
    // into the cache.
    if (!lamps[0]) {
        MeshBuilder head("BotHeadLamps");
        head.SetSlot("lamp");
        for (float x : {-side + 0.35f, side - 0.35f}) head.Box(Vector3(x, lampY, front + 0.02f), Vector3(0.45f, 0.18f, 0.08f));
        head.SetSlot("beam");
        // The beam is a flat sheet 9 m long, centred 4.5 m ahead of the nose so that it starts
        // there, and 1 cm above the shadows.
        head.Plane(Vector3(0.0f, 0.04f, front + 4.5f), 1.6f, 9.0f);
        lamps[0] = head.Build();
        for (int i = 1; i <= 2; ++i) {
            float x = i == 1 ? -side : side;  // the car's left is its -x
            MeshBuilder ind("BotIndicator");
            ind.SetSlot("main");
            // One box near the nose and one near the tail share a mesh, so a side blinks by
            // switching a single object.
            ind.Box(Vector3(x, blinkY, front - 0.1f), Vector3(0.22f, 0.14f, 0.22f));
            ind.Box(Vector3(x, blinkY, rear + 0.1f), Vector3(0.22f, 0.14f, 0.22f));
            lamps[static_cast<size_t>(i)] = ind.Build();
        }
    }
    GameObject* lights = Visual("FakeLight", root->transform(), lamps[0], {{"lamp", lampMat}, {"beam", beamMat}}, Vector3(0.0f))
                             ->gameObject();
    // Lamps and beam are one object and start hidden together; the indicators below start hidden
    // too.
    lights->SetActive(false);
    ai->fakeLight = lights;
    for (bool leftSide : {true, false}) {
        GameObject* ind = Visual(leftSide ? "TurnLeft" : "TurnRight", root->transform(), lamps[leftSide ? 1 : 2],
                                 {{"main", amber}}, Vector3(0.0f))
                              ->gameObject();
        ind->SetActive(false);
        (leftSide ? ai->lightTurnLeft : ai->lightTurnRight) = ind;
    }

    BoxCollider* sensor = Box("NearMiss", root->transform(), Vector3(0.0f, 1.0f, 0.0f),
                              Vector3(2.0f * 3.6f, 2.0f, shape.length + 1.0f), true);
    // The box reaches 3.6 m to each side of the car's centre and half a metre past each end. Being
    // on the sensor layer and on a child keeps it apart from the body's own box on the root.
    sensor->gameObject()->SetLayer(kSensorLayer);
    sensor->gameObject()->AddComponent<HitCheckForBot>()->controller = ai;
    return root;
}

// ---- pickups and marks --------------------------------------------------------------------

GameObject* BuildPickup(ItemType type, Transform* parent) {
    // Shared by the pickups of all three types, and all made on the first call, whichever type
    // that is.
    static const MeshPtr coin = PickupMeshes::Coin();
    static const MeshPtr gem = PickupMeshes::Diamond();
    static const MeshPtr can = PickupMeshes::NitroCan();
    static const auto gold = Mat("PickupGold", Color(1.0f, 0.78f, 0.12f), 0.9f);
    static const auto edge = Mat("PickupGoldEdge", Color(0.8f, 0.55f, 0.05f), 0.7f);
    static const auto diamond = Mat("PickupDiamond", Color(0.35f, 0.85f, 1.0f), 1.0f);
    static const auto nitroBody = Mat("PickupNitro", Color(0.1f, 0.35f, 0.95f), 0.8f);
    static const auto nitroCap = Mat("PickupNitroCap", Color(0.85f, 0.85f, 0.9f), 0.9f);
    // The type's number is the index into the names, so the order of kPickups must match the order
    // of ItemType.
    GameObject* root = GameObject::Create(kPickups[static_cast<int>(type)], parent);
    root->SetLayer(kSensorLayer);
    auto* box = root->AddComponent<BoxCollider>();
    // The box stands on the road, from 0 to 2 m high, and is the same for the three types whatever
    // their look.
    box->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    box->SetSize(Vector3(1.8f, 2.0f, 1.8f));
    box->SetTrigger(true);
    root->AddComponent<ItemTrigger>()->type = type;
    // Stays null for a type without a case, and the spin is then skipped. The look is a child of
    // its own, so the spin turns it and leaves the trigger box still.
    MeshRenderer* look = nullptr;
    switch (type) {
    case ItemType::GOLD: look = Visual("Coin", root->transform(), coin, {{"gold", gold}, {"edge", edge}}, Vector3(0, 1.0f, 0)); break;
    case ItemType::DIAMOND: look = Visual("Gem", root->transform(), gem, {{"gem", diamond}}, Vector3(0, 1.1f, 0)); break;
    case ItemType::NITRO:
        look = Visual("Can", root->transform(), can, {{"body", nitroBody}, {"cap", nitroCap}}, Vector3(0, 0.9f, 0));
        break;
    }
    // A slow spin, so a pickup reads as one from far off.
    if (look)
        DOLocalRotate(look->transform(), Vector3(0.0f, 360.0f, 0.0f), 2.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    return root;
}

GameObject* BuildEndPathTrigger(Transform* parent) {
    GameObject* root = GameObject::Create(kEndPathTrigger, parent);
    root->SetLayer(kSensorLayer);
    auto* box = root->AddComponent<BoxCollider>();
    // Spans the whole road and 2 m beyond each edge, so a car in any lane passes through it.
    // Nothing is drawn.
    box->SetCenter(Vector3(kRoadCentreX, 1.5f, 0.0f));
    box->SetSize(Vector3(kRoadWidth + 4.0f, 3.0f, 2.0f));
    box->SetTrigger(true);
    root->AddComponent<EndPathTrigger>();
    return root;
}

// Hung on the lesson's car: the player enters it 20 to 30 m behind that car.
GameObject* BuildTutorialTrigger(Transform* parent) {
    GameObject* root = GameObject::Create(kTutorialTrigger, parent);
    root->SetLayer(kSensorLayer);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter(Vector3(0.0f, 1.0f, -25.0f));
    // At 11 m wide it reaches 5.5 m to each side of the car, which with lanes of 3.5 m takes in
    // the middle of both neighbouring lanes.
    box->SetSize(Vector3(11.0f, 2.0f, 10.0f));
    box->SetTrigger(true);
    root->AddComponent<TutorialTrigger>();
    return root;
}

} // namespace

// Can be called again for the same look: a name already known is not registered twice, and the
// first look under it stays. The name comes back even when there is no engine. The factory holds
// its own copy of the look, since the caller's may be gone when it runs.
std::string RoadSegment(const RoadLook& look) {
    Engine* engine = Engine::Current();
    if (engine && !engine->HasTemplate(look.name))
        engine->RegisterTemplate(look.name, [look](Transform* parent) { return BuildSegment(look, parent); });
    return look.name;
}

void RegisterRaceTemplates() {
    Engine* engine = Engine::Current();
    // The finish line stands for the whole set: if it is registered, the rest is taken to be as
    // well, so repeated calls do nothing.
    if (!engine || engine->HasTemplate(kFinishLine)) return;
    // The rival's driver decides its inputs before its simulation uses them, as the
    // player's does by its place on the car.
    engine->SetExecutionOrder<AIVehicleInput>(-1);
    engine->RegisterTemplate(kFinishLine, BuildFinish);
    engine->RegisterTemplate(kFinishEffect, BuildFinishEffect);
    engine->RegisterTemplate(kEndPathTrigger, BuildEndPathTrigger);
    engine->RegisterTemplate(kTutorialTrigger, BuildTutorialTrigger);
    for (ItemType type : {ItemType::GOLD, ItemType::DIAMOND, ItemType::NITRO})
        engine->RegisterTemplate(kPickups[static_cast<int>(type)], [type](Transform* parent) { return BuildPickup(type, parent); });
    // Names are sorted by their ends: "Car_..._Race" builds a player's car, "Car_..._AI" a rival's
    // and "Bot_..." traffic. A name that fits none of these is passed over. Each factory keeps its
    // own string, which is both the template's name and the key to its body and paint.
    for (std::string_view name : TemplateNames::All()) {
        std::string n(name);
        if (name.starts_with("Car_") && name.ends_with("_Race"))
            engine->RegisterTemplate(n, [n](Transform* parent) { return BuildRaceCar(n, false, parent); });
        else if (name.starts_with("Car_") && name.ends_with("_AI"))
            engine->RegisterTemplate(n, [n](Transform* parent) { return BuildRaceCar(n, true, parent); });
        else if (name.starts_with("Bot_"))
            engine->RegisterTemplate(n, [n](Transform* parent) { return BuildTrafficCar(n, parent); });
    }
}

// Either pointer may be null: without traffic its settings are skipped and the spawner gets a null
// manager, and without a spawner the method ends after the traffic part.
void DressSpawners(AISpawn* spawn, AIManager* traffic) {
    if (traffic) {
        // The yaw swings out and back over the change: about 11 degrees at its middle.
        traffic->turnRotationCurve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 0.4f}, {2.0f, 0.0f}});
        traffic->distanceToTurn = 5.0f;
        traffic->aiSpeed = 12.0f;
        traffic->maxPoolCount = 50;
    }
    if (!spawn) return;
    spawn->aiManager = traffic;
    // Replaces whatever list was there, in the order of kPickups, so an index still matches the
    // item type.
    spawn->itemTriggerPrefabs.assign(std::begin(kPickups), std::end(kPickups));
    spawn->endPathTriggerPrefab = kEndPathTrigger;
    spawn->triggerTutorialPrefab = kTutorialTrigger;
    // Endless climbs a group every two parts (about a minute of driving each) and stays in
    // the densest group past the list's end.
    spawn->currentEndlessDiffList = {0, 0, 1, 1, 2, 2, 3, 3};
    // The item manager gets an object of its own, made only when there is a spawner to use it.
    spawn->itemManager = GameObject::Create("Items")->AddComponent<ItemManager>();
}

} // namespace RaceSceneTemplates
