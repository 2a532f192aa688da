/*
 * Fills a DataManager by hand with items whose id, name and materials carry the same number, so a
 * test can tell from a name which item a car wears. SetUp builds this hub and registers the item
 * templates; a test that needs the showroom calls LoadGarage afterwards. The engine is a member
 * and therefore new for each test, while the dispatcher, the screen size and the scene build list
 * are reached through static calls and are reset in SetUp or TearDown.
 */
#pragma once
// A headless engine with a small data hub (three items of every kind, ids 1..3, named as
// the shipped item templates) and, when asked, the real garage scene "gara" loaded
// beside the test's own scene.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Device.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"
#include "foundation/data/DataManager.h"
#include "garage/CarItemTemplates.h"
#include "scenes/GarageSceneBuilder.h"

#include <cstdio>
#include <string>

namespace garagetest {

// Pads the number to two digits, so "Rim" and 3 give "Rim_03". The buffer holds 31 characters, and
// snprintf cuts a longer name short.
inline std::string Numbered(const char* kind, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", kind, i);
    return buf;
}

class GarageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadDispatcher::Clear();
        engine::Device::SetScreenSize(1920, 1080);
        hub = engine::GameObject::Create("Data")->AddComponent<DataManager>();
        for (int i = 1; i <= 3; ++i) {
            ColorModel c;
            c.itemId = i;
            c.materialList1 = engine::Material::Create("Garage" + std::to_string(i));
            c.materialOnRace = engine::Material::Create("Race" + std::to_string(i));
            hub->colorDatas.listColor.push_back(c);
            RimModel r;
            r.itemId = i;
            r.rim = Numbered("Rim", i);
            hub->rimList.listRims.push_back(r);
            TireModel t;
            t.itemId = i;
            t.wheel = Numbered("Tire", i);
            hub->wheelList.listWheels.push_back(t);
            SpoilerModel k;
            k.itemId = i;
            k.bodyKit = Numbered("BodyKit", i);
            hub->bodyKitList.listBody.push_back(k);
            PlateModel p;
            p.itemId = i;
            p.prefab = Numbered("Plate", i);
            p.colorOfNumber = engine::Color(0.2f * static_cast<float>(i), 0.5f, 1.0f, 0.3f);
            hub->plateList.listPlate.push_back(p);
        }
        // Car 1 is owned and class A, car 2 is not owned and class SS.
        for (int i = 1; i <= 2; ++i) {
            CarModel car;
            car.carId = i;
            car.name = "Car" + std::to_string(i);
            car.carGarage = i == 1 ? "Car_Sparrow_Garage" : "Car_Phantom_Garage";
            car.isOwner = i == 1;
            car.carClass = i == 1 ? CarClass::A : CarClass::SS;
            // These indexes are item ids, not list positions: rim 3 is "Rim_03", the last of
            // three, at position 2.
            car.currentColorIndex = 2;
            car.currentRimIndex = 3;
            car.currentWheelIndex = 1;
            car.currentPlateIndex = 2;
            hub->carDatas.listCars.push_back(car);
        }
        hub->_gameData.plateNumberString = "TL42";
        CarItemTemplates::Register();
    }
    void TearDown() override {
        engine::MainThreadDispatcher::Clear();
        engine::SceneManager::ClearBuildList();
    }

    // Loads the garage scene beside the test's scene and makes it the active one.
    void LoadGarage() {
        engine::SceneManager::AddToBuildList("gara", BuildGarageScene);
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("gara", engine::LoadSceneMode::Additive));
        // Loading is spread over frames, so the engine is stepped until the scene is in, for at
        // most 30 frames. The assertion below reports a load that never finished.
        for (int i = 0; i < 30 && !engine::SceneManager::GetSceneByName("gara").isLoaded(); ++i) engine.RunFrame(1.0f / 60);
        engine::Scene gara = engine::SceneManager::GetSceneByName("gara");
        ASSERT_TRUE(gara.isLoaded());
        engine::SceneManager::SetActiveScene(gara);
        engine.RunFrames(2);
    }
    // Cars were added in id order, so id 1 is at position 0. Only ids 1 and 2 exist, and the range
    // is not checked.
    CarModel* car(int id) { return &hub->carDatas.listCars[static_cast<size_t>(id - 1)]; }

    engine::Engine engine;
    DataManager* hub = nullptr;
};

} // namespace garagetest
