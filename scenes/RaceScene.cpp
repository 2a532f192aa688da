/*
 * Builds the race scenes in code, one for each allowed pair of base and theme. RegisterRaceScenes
 * walks Entries and adds each name to the scene manager's build list with a callback that runs
 * Build for that pair. Build registers the templates, sets sky and light, then creates the race,
 * road, traffic and camera objects and links them through their public fields. The game controller
 * comes last, since it relies on the rest being there.
 */
#include "scenes/RaceScene.h"


#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "race/camera/CameraController.h"
#include "race/camera/RaceCameraRig.h"
#include "race/camera/CameraRenderManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/world/AIManager.h"
#include "race/world/TrafficSeeThrough.h"
#include "race/world/AISpawn.h"
#include "race/world/RoadSpawn.h"
#include "scenes/GhostCarTemplate.h"
#include "scenes/RaceSceneTemplates.h"
#include "vehicle/physics/GroundMaterialManager.h"
#include "vehicle/physics/InputManager.h"

using namespace engine;

namespace RaceScene {
namespace {

struct BaseLook {
    const char* name;
    Color verge;
    bool buildings;
};

// The order counts: the first row is also what Build falls back to for an unknown base, and the
// rows set the order in which scenes join the build list.
constexpr BaseLook kBases[] = {
    {"city", Color(0.36f, 0.40f, 0.34f), true},
    {"desert", Color(0.80f, 0.68f, 0.45f), false},
    {"coast", Color(0.32f, 0.55f, 0.30f), false},
    {"event", Color(0.30f, 0.30f, 0.42f), true},
};
constexpr ThemeOption kThemes[] = {ThemeOption::Day, ThemeOption::Sunset, ThemeOption::Night, ThemeOption::Fog};

// LookOf fills this by position, so a field moved or inserted here shifts the values of every
// theme without a compile error where the types still fit.
struct ThemeLook {
    Color skyTop, horizon, ground, fog, sun, ambient;
    float sunIntensity, fogStart, fogEnd;
};

ThemeLook LookOf(ThemeOption theme) {
    switch (theme) {
    case ThemeOption::Sunset:
        return {{0.30f, 0.25f, 0.55f}, {0.98f, 0.58f, 0.32f}, {0.30f, 0.25f, 0.22f}, {0.90f, 0.60f, 0.45f},
                {1.0f, 0.72f, 0.45f},  {0.45f, 0.36f, 0.38f}, 0.9f, 80.0f, 450.0f};
    case ThemeOption::Night:
        return {{0.02f, 0.03f, 0.08f}, {0.08f, 0.10f, 0.20f}, {0.03f, 0.03f, 0.04f}, {0.05f, 0.06f, 0.12f},
                {0.55f, 0.62f, 0.85f}, {0.16f, 0.18f, 0.26f}, 0.35f, 60.0f, 320.0f};
    case ThemeOption::Fog:
        return {{0.62f, 0.65f, 0.70f}, {0.75f, 0.77f, 0.80f}, {0.45f, 0.46f, 0.46f}, {0.76f, 0.78f, 0.80f},
                {0.85f, 0.85f, 0.85f}, {0.50f, 0.52f, 0.55f}, 0.6f, 15.0f, 160.0f};
    // Day has no case of its own and lands here, as would a theme added to the enum without a
    // look.
    default:
        return {{0.20f, 0.42f, 0.85f}, {0.72f, 0.82f, 0.92f}, {0.32f, 0.34f, 0.30f}, {0.72f, 0.80f, 0.88f},
                {1.0f, 0.97f, 0.90f},  {0.42f, 0.45f, 0.52f}, 1.0f, 80.0f, 480.0f};
    }
}

// Writes the shared render settings, so a scene built later replaces the values of the one before.
// Each setting is written for every theme, which keeps one theme's fog or ambient light from
// leaking into the next.
void SetSky(ThemeOption theme) {
    ThemeLook l = LookOf(theme);
    RenderSettings::skybox = Material::CreateSky("RaceSky", l.skyTop, l.horizon, l.ground);
    RenderSettings::fog = true;
    // Linear fog grows evenly between start and end: the Fog theme runs from 15 to 160, so
    // something 87.5 away is half hidden.
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = l.fog;
    RenderSettings::fogStartDistance = l.fogStart;
    RenderSettings::fogEndDistance = l.fogEnd;
    RenderSettings::ambientLight = l.ambient;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(45.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = l.sun;
    light->intensity = l.sunIntensity;
    // Names this light as the scene's sun in the render settings, besides its being a light in the
    // scene.
    RenderSettings::SetSun(light);
}

} // namespace

// Every base in every theme, but the event scenes come in daylight only.
std::vector<Entry> Entries() {
    // Three bases in four themes and the event base in one make 13 entries. The list is built anew
    // at each call, so callers own their copy.
    std::vector<Entry> entries;
    for (const BaseLook& base : kBases)
        for (ThemeOption theme : kThemes) {
            // Wrapped in a string_view so that the text is compared; two plain char pointers would
            // compare addresses.
            if (std::string_view(base.name) == "event" && theme != ThemeOption::Day) continue;
            entries.push_back({RaceSceneName(base.name, theme), base.name, theme});
        }
    return entries;
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const Entry& e : Entries()) names.push_back(e.name);
    return names;
}

void Build(const std::string& base, ThemeOption theme) {
    // An unknown base gets the city look instead of failing.
    const BaseLook* look = &kBases[0];
    for (const BaseLook& b : kBases)
        if (base == b.name) look = &b;
    // Comes before the spawners below, which refer to road, finish line and effect by their
    // templates.
    RaceSceneTemplates::RegisterRaceTemplates();
    Engine* engine = Engine::Current();
    // The race buttons' state is published before the drivers read it in the same step.
    engine->SetExecutionOrder<KRT::InputManager>(-100);
    SetSky(theme);

    RaceSceneTemplates::RoadLook road;
    // The theme is part of the template's name because the same base gives different segments:
    // lamps are lit at night and shadows are long at sunset. With the base alone, the variants
    // would share one name.
    road.name = "RoadSegment_" + RaceSceneName(look->name, theme);
    road.verge = look->verge;
    road.buildings = look->buildings;
    road.lightOn = theme == ThemeOption::Night;
    road.shadowLong = theme == ThemeOption::Sunset;
    // Tests the name passed in, not the look, so the fallback for an unknown base has no tunnel.
    road.tunnel = base == "coast" || base == "desert";

    GameObject* raceObject = GameObject::Create("GameRaceController");
    // The race buttons live with the HUD in the main scene; a race scene loaded on its
    // own brings its own.
    if (!FindObjectOfType<KRT::InputManager>(true)) raceObject->AddComponent<KRT::InputManager>();
    auto* surfaces = raceObject->AddComponent<KRT::GroundMaterialManager>();
    // One material with default values, so the list of surfaces isn't empty.
    surfaces->groundMaterials.push_back(std::make_shared<KRT::GroundMaterial>());
    auto* race = raceObject->AddComponent<GameRaceController>();
    race->reviveFreeDefault = 2;
    race->finishEffectPrefab = RaceSceneTemplates::kFinishEffect;
    race->groundMaterialManager = surfaces;

    GameObject* roadObject = GameObject::Create("Road");
    auto* roadSpawn = roadObject->AddComponent<RoadSpawn>();
    roadSpawn->roadPrefab = RaceSceneTemplates::RoadSegment(road);
    roadSpawn->finishPrefab = RaceSceneTemplates::kFinishLine;
    roadSpawn->maxPathSpawn = RaceSceneTemplates::kSegmentsInTreadmill;
    auto* spawn = roadObject->AddComponent<AISpawn>();
    spawn->roadController = roadSpawn;
    // The road and the spawner point at each other, so both must exist before either link can be
    // set; that's why this follows the spawner's creation.
    roadSpawn->aISpawn = spawn;
    auto* traffic = GameObject::Create("Traffic")->AddComponent<AIManager>();
    RaceSceneTemplates::DressSpawners(spawn, traffic);
    traffic->gameObject()->AddComponent<TrafficSeeThrough>()->aiManager = traffic;

    GameObject* camObject = GameObject::Create("RaceCamera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    // Well past the farthest fog end, 480 by day, so the road is fully in fog before the clip
    // plane could cut it off.
    cam->farClipPlane = 900.0f;
    auto* camera = RaceCameraRig::Build(camObject).controller;
    auto* render = camObject->AddComponent<CameraRenderManager>();
    // One lane width to the left of the centre line, 3.2 up and 58.5 behind the origin.
    camObject->transform()->SetPosition(Vector3(-RaceSceneTemplates::kLaneWidth, 3.2f, -58.5f));

    // The race controller gets its partners by hand here; a new field on it that refers to a scene
    // object needs its line in this block.
    race->roadSpawn = roadSpawn;
    race->aISpawn = spawn;
    race->cameraController = camera;
    race->cameraRenderManager = render;
    race->raceCamTransform = camObject->transform();

    // For scene controls and tools; it stays idle as the scenes ship.
    GhostCarTemplate::AddToScene();

    // Last, so that its start finds everything above awake.
    GameObject::Create("GameController")->AddComponent<GameController>()->raceController = race;
}

} // namespace RaceScene

void RegisterRaceScenes() {
    for (const RaceScene::Entry& e : RaceScene::Entries()) {
        // Skips names already in the build list, so a second call adds no duplicates.
        if (engine::SceneManager::BuildIndexOf(e.name) >= 0) continue;
        // Base and theme are captured by value, because the list from Entries is gone after the
        // loop while the callback runs when the scene is loaded.
        engine::SceneManager::AddToBuildList(e.name, [base = e.base, theme = e.theme](engine::Scene) {
            RaceScene::Build(base, theme);
        });
    }
}
