// The showroom in the real garage scene: the car swap, view poses on phones and
// tablets, the sky for class SS cars, the hop, and calls after the scene has gone.
#include "GarageFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "garage/CarGaraManager.h"
#include "garage/CargarageItem.h"
#include "garage/GarageControler.h"
#include "garage/Rotation.h"

using namespace engine;

namespace {

// Adds the loaded showroom to the data hub. The base SetUp must run first, because LoadGarage
// builds the scene beside a hub that is already filled. gc is a plain pointer into that scene, so
// once the scene is unloaded only GarageControler::Instance() may be asked, as the last test does.
class Showroom : public garagetest::GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        LoadGarage();
        gc = GarageControler::Instance();
        ASSERT_NE(gc, nullptr);
        // The turntable stands still, as the garage screen holds it in the shop views.
        ASSERT_NE(Rotation::Instance(), nullptr);
        Rotation::Instance()->isDrag = true;
    }
    float Fov() { return gc->camera->fieldOfView; }
    // Brings a yaw above 180 into the signed form used by the expected poses: 223.51 becomes
    // -136.49. A half turn may still read as 180 or as just above -180, which the caller has to
    // allow for.
    float MountYaw() {
        float y = gc->CarPos->localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    GarageControler* gc = nullptr;
};

// Both requests are made with no frame between them, so two swaps wait for the same update. The
// class SS car is asked for first; if its car or shadow stayed behind, the child count would
// exceed 8.
TEST_F(Showroom, TheSwapRunsOnTheNextUpdateAndTheLastCarAskedForIsDressed) {
    gc->OnSelectCar(car(2));
    gc->OnSelectCar(car(1));
    EXPECT_FALSE(gc->CarObject) << "nothing is spawned before the next update";
    engine.RunFrames(2);
    ASSERT_TRUE(gc->CarObject);
    EXPECT_EQ(gc->CarObject->name(), "Car_Sparrow_Garage") << "the second swap's car stays";
    EXPECT_EQ(gc->CarPos->childCount(), 2 + 4 + 2) << "disc, ring, four effects, one car and its shadow";
    ASSERT_TRUE(gc->Car);
    // Car 1 has colour index 2, and the fixture names the garage material of item 2 "Garage2".
    EXPECT_EQ(gc->Car->bodyRenderer->GetMaterial("paint")->name, "Garage2") << "dressed with its garage paint";
    ASSERT_TRUE(gc->curShadow);
    EXPECT_EQ(gc->curShadow->parent(), gc->CarPos.get());
    EXPECT_TRUE(gc->curShadow->gameObject()->activeSelf());
}

TEST_F(Showroom, ShopPreviewsDressTheShownCarAndVanishWhenACarIsShownAgain) {
    gc->OnSelectColor(&hub->colorDatas.listColor[0]);  // no car yet: nothing to dress
    gc->OnSelectCar(car(1));
    engine.RunFrames(1);
    // The previews use items other than the worn ones, so each change can be seen: position 2
    // holds colour item 3 while the car wears 2, and position 0 holds rim item 1 while it wears 3.
    gc->OnSelectColor(&hub->colorDatas.listColor[2]);
    gc->OnSelectRim(&hub->rimList.listRims[0]);
    gc->OnInputNumber("ZOOM");
    // Empty input is ignored: the plate must still read "ZOOM" below.
    gc->OnInputNumber("");
    EXPECT_EQ(gc->Car->bodyRenderer->GetMaterial("paint")->name, "Garage3");
    EXPECT_EQ(gc->Car->ListRim[0]->transform()->GetChild(0)->gameObject()->name(), "Rim_01");
    EXPECT_EQ(gc->Car->TextPlate->text(), "ZOOM");
    // Showing the same car again dresses it from its CarModel and the saved plate string. That
    // brings back colour 2, rim 3 and "TL42", which also proves that the previews wrote nothing to
    // the data.
    gc->OnSelectCar(car(1));
    engine.RunFrames(1);
    EXPECT_EQ(gc->Car->bodyRenderer->GetMaterial("paint")->name, "Garage2") << "back to what the car wears";
    EXPECT_EQ(gc->Car->ListRim[0]->transform()->GetChild(0)->gameObject()->name(), "Rim_03");
    EXPECT_EQ(gc->Car->TextPlate->text(), "TL42");
}

// The fixture makes car 2 class SS and car 1 class A, so going from one to the other and back
// covers both directions of the sky change.
TEST_F(Showroom, ASuperClassCarStandsUnderItsOwnSkyWithoutTheGarageOrItsShadow) {
    ASSERT_EQ(gc->skyBoxMaterials.size(), 2u);
    EXPECT_EQ(RenderSettings::skybox, gc->skyBoxMaterials[0]);
    EXPECT_TRUE(gc->garaMesh->activeSelf());
    gc->OnSelectCar(car(2));
    engine.RunFrames(1);
    EXPECT_EQ(RenderSettings::skybox, gc->skyBoxMaterials[1]);
    EXPECT_FALSE(gc->garaMesh->activeSelf());
    EXPECT_FALSE(gc->curShadow->gameObject()->activeSelf());
    gc->OnSelectCar(car(1));
    engine.RunFrames(1);
    EXPECT_EQ(RenderSettings::skybox, gc->skyBoxMaterials[0]);
    EXPECT_TRUE(gc->garaMesh->activeSelf());

    // Fewer than two skies: neither the sky nor the mesh ever changes.
    gc->skyBoxMaterials.resize(1);
    // The request has to be dropped as a whole: currentSkyboxState stays true, so the recorded
    // state still agrees with the mesh that is showing.
    gc->OnChangeSkybox(false);
    EXPECT_TRUE(gc->garaMesh->activeSelf());
    EXPECT_TRUE(gc->currentSkyboxState);
}

TEST_F(Showroom, EachViewHasItsCameraAnchorFieldOfViewAndMountPose) {
    struct Case {
        int w, h;
        UIGarageList view;
        const char* anchor;
        float fov, yaw;
    };
    // 1024x768 is 4:3 and takes the tablet anchors and lenses. The colour shop is the exception:
    // even on that screen it expects the phone's main anchor and its 25.4 degrees.
    const Case cases[] = {
        {1920, 1080, UIGarageList::PlateShop, "Phone_Plate", 27.0f, -136.49f},  // exactly 16:9 is a phone
        {1024, 768, UIGarageList::PlateShop, "Ipad_Plate", 29.0f, -136.49f},
        {1024, 768, UIGarageList::WheelShop, "Ipad_Wheel", 31.0f, 0.0f},
        {2340, 1080, UIGarageList::WheelShop, "Phone_Wheel", 25.4f, 0.0f},
        {1024, 768, UIGarageList::BodyShop, "Ipad_Body", 40.0f, 180.0f},
        {1920, 1080, UIGarageList::BodyShop, "Phone_Body", 35.5f, 180.0f},
        {1024, 768, UIGarageList::ColorShop, "Phone_Main", 25.4f, 0.0f},
    };
    // The rows share one showroom without a reset, so each view starts from the pose the row
    // before it left. The screen size must be set before OnChangeCam, which picks the anchor and
    // the lens by it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.view)) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        Device::SetScreenSize(c.w, c.h);
        gc->OnChangeCam(c.view);
        EXPECT_FLOAT_EQ(Fov(), c.fov) << "set at once";
        // The lens was checked before any frame ran, but the camera and the mount travel to their
        // poses, so these are read only after 0.7 seconds.
        engine.RunSeconds(0.7f);
        Transform* anchor = nullptr;
        // Both lists are searched by name, because the expected anchor need not come from the list
        // that fits the screen.
        for (auto& a : gc->phone)
            if (a->gameObject()->name() == c.anchor) anchor = a.get();
        for (auto& a : gc->ipad)
            if (a->gameObject()->name() == c.anchor) anchor = a.get();
        ASSERT_NE(anchor, nullptr);
        EXPECT_LT(glm::length(gc->camera->transform()->position() - anchor->position()), 1e-3f);
        float yaw = MountYaw();
        // 180 and -180 degrees are the same pose. A yaw of -179.98 is compared as 179.98, while
        // smaller angles keep their sign, so -136.49 cannot pass as 136.49.
        EXPECT_NEAR(std::fabs(yaw) > 179.0f ? std::fabs(yaw) : yaw, c.yaw, 0.05f);
    }
}

// Starting from the body shop gives a lens of 35.5 and a half-turned mount, so the kept lens and
// the mount's return to 0 can both be told apart from the main view.
TEST_F(Showroom, TheUpgradeViewKeepsTheFieldOfViewAndLargeViewValuesDoNothing) {
    gc->OnChangeCam(UIGarageList::BodyShop);
    engine.RunSeconds(0.7f);
    gc->OnChangeCam(UIGarageList::Upgrade);
    EXPECT_FLOAT_EQ(Fov(), 35.5f);
    engine.RunSeconds(0.7f);
    EXPECT_NEAR(MountYaw(), 0.0f, 0.05f);
    Vector3 before = gc->camera->transform()->position();
    gc->OnChangeCam(static_cast<UIGarageList>(6));
    engine.RunSeconds(0.7f);
    EXPECT_EQ(gc->camera->transform()->position(), before);
    EXPECT_FLOAT_EQ(Fov(), 35.5f);
}

// Only the camera's move depends on finding an anchor; the lens and the mount's turn are set
// without one. The tablet half checks this with an empty list.
TEST_F(Showroom, AMissingAnchorLeavesTheCameraButStillSetsTheLensAndTheMount) {
    gc->phone.resize(1);  // scene data with only the main anchor
    gc->ipad.clear();
    Vector3 before = gc->camera->transform()->position();
    gc->OnChangeCam(UIGarageList::PlateShop);
    engine.RunSeconds(0.7f);
    EXPECT_EQ(gc->camera->transform()->position(), before);
    EXPECT_FLOAT_EQ(Fov(), 27.0f);
    EXPECT_NEAR(MountYaw(), -136.49f, 0.05f);
    Device::SetScreenSize(1024, 768);
    gc->OnChangeCam(UIGarageList::BodyShop);
    EXPECT_FLOAT_EQ(Fov(), 40.0f);
}

TEST_F(Showroom, AnUpgradeMakesTheCarHop) {
    gc->UpgradeSuccess();  // no car yet: nothing to push
    gc->OnSelectCar(car(1));
    // The resting height has to be measured after the car has landed; otherwise its first drop
    // would be mixed into the hop.
    engine.RunFrames(30);  // settled on the floor
    ASSERT_TRUE(gc->curRigidCar);
    float restY = gc->CarObject->transform()->position().y;
    float restX = gc->CarObject->transform()->position().x;
    gc->UpgradeSuccess();
    float peak = restY;
    // Going up at 1 m/s the car reaches its top after about 0.1 seconds, so 20 frames, a third of
    // a second, cover the rise and the fall.
    for (int i = 0; i < 20; ++i) {
        engine.RunFrame(1.0f / 60);
        peak = std::max(peak, gc->CarObject->transform()->position().y);
    }
    EXPECT_GT(peak, restY + 0.04f) << "1 m/s up peaks about 5 cm higher";
    EXPECT_GT(gc->CarObject->transform()->position().x, restX + 0.1f) << "and 1 m/s along x";
    engine.RunSeconds(2.0f);
    EXPECT_NEAR(gc->CarObject->transform()->position().y, restY, 0.05f) << "back on the floor";
}

TEST_F(Showroom, ASwapQueuedBeforeTheGarageSceneGoesDoesNothing) {
    gc->OnSelectCar(car(1));
    Scene gara = SceneManager::GetSceneByName("gara");
    ASSERT_TRUE(SceneManager::UnloadSceneAsync(gara));
    // Unloading takes some frames. The limit of 30 keeps a stuck unload from hanging the test; the
    // Instance() check then fails instead.
    for (int i = 0; i < 30 && SceneManager::GetSceneByName("gara").isLoaded(); ++i) engine.RunFrame(1.0f / 60);
    engine.RunFrames(3);
    EXPECT_EQ(GarageControler::Instance(), nullptr);
    EXPECT_EQ(FindObjectOfType<CarGaraManager>(true), nullptr) << "no car spawned into another scene";
}

} // namespace
