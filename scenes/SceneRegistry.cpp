/*
 * Keeps a small table of named scenes beside the engine's build list and joins the two on demand.
 * LoadByName looks in the build list first; a name found only in the table is appended there and
 * then loaded through the same asynchronous call. The table is a function-local static, so it is
 * ready at its first use, even when another file registers a scene early.
 */
#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/CarDemoScene.h"
#include "scenes/GarageSceneBuilder.h"
#include "scenes/MainSceneBuilder.h"
#include "scenes/RaceScene.h"
#include "scenes/SplashSceneBuilder.h"

#include <map>

namespace SceneRegistry {
namespace {

struct Named {
    const char* name;
    engine::SceneFactory factory;
};

// The game's own; the drivers library adds the engine demos (Demos::Register).
std::vector<Named>& NamedTable() {
    static std::vector<Named> table = {{"vehicle_demo", CarDemo::BuildCarDemoScene}};
    return table;
}

} // namespace

void AddNamedScene(const char* name, engine::SceneFactory factory) {
    for (auto& n : NamedTable())
        if (std::string_view(n.name) == name) {
            // Names match by their text, so a second registration swaps the factory and keeps the
            // table free of duplicates.
            n.factory = std::move(factory);
            return;
        }
    NamedTable().push_back({name, std::move(factory)});
}

void RegisterBuildList() {
    // Starting from an empty list keeps a repeated call from adding the scenes twice.
    engine::SceneManager::ClearBuildList();
    // The splash is scene 0 and loads the main scene (index 1) in its place.
    engine::SceneManager::AddToBuildList("splash", BuildSplashScene);
    engine::SceneManager::AddToBuildList("main", BuildMainScene);
    engine::SceneManager::AddToBuildList("gara", BuildGarageScene);
    // Every race scene by name, "<base>_<theme>", which the race start loads.
    RegisterRaceScenes();
}

bool HasNamedScene(std::string_view name) {
    for (auto& n : NamedTable())
        if (name == n.name) return true;
    return false;
}

std::vector<std::string> NamedScenes() {
    std::vector<std::string> out;
    for (auto& n : NamedTable()) out.emplace_back(n.name);
    return out;
}

engine::AsyncOperationPtr LoadByName(std::string_view name) {
    if (engine::SceneManager::BuildIndexOf(name) < 0) {
        for (auto& n : NamedTable())
            if (name == n.name) engine::SceneManager::AddToBuildList(n.name, n.factory);
    }
    // Still negative after the append step means the name is in neither list.
    if (engine::SceneManager::BuildIndexOf(name) < 0) {
        std::string known;
        for (auto& n : NamedScenes()) known += " " + n;
        engine::Log::Error("[SceneRegistry] unknown scene '" + std::string(name) + "'; named scenes:" + known);
        return nullptr;
    }
    return engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
}

} // namespace SceneRegistry
