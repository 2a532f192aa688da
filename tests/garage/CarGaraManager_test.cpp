// Dressing a car from its equipped item ids, and the mounts that carry the items.
#include "GarageFixture.h"

#include "content/CarAssembly.h"
#include "content/CarMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "garage/CarGaraManager.h"
#include "garage/CargarageItem.h"
#include "scenes/RaceSceneTemplates.h"

using namespace engine;
using namespace content;
using garagetest::Numbered;

namespace {

// Puts a CarGaraManager on a fully assembled car and checks what its mounts, paint and plate show
// afterwards. The tests look at the car through parts and call the manager through gara; MakeCar
// replaces both together, so pointers taken from an earlier car no longer describe the current
// one.
class Dressing : public garagetest::GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        MakeCar();
    }
    void MakeCar() {
        // Built once, from the shape of the first test that gets here, and shared by every later
        // car. A test that changed shape would still get these meshes.
        static const CarMeshSet meshes = CarMeshes::Build(shape);
        parts = CarAssembly::Build(shape, meshes, CarLook::WithPaint(Color(1, 0, 0)), "TestCar");
        gara = parts.root->AddComponent<CarGaraManager>();
        gara->Wire(parts, shape.wheelRadius);
    }
    // The name of the item a mount shows (its first child, when active).
    static std::string FirstChild(Transform* mount) {
        // A null mount, an empty one and a hidden item all give "", so an expected "" means that
        // nothing is visible there.
        if (!mount || mount->childCount() == 0) return "";
        GameObject* item = mount->GetChild(0)->gameObject();
        return item->activeSelf() ? item->name() : "";
    }
    CarShape shape;
    CarParts parts;
    CarGaraManager* gara = nullptr;
};

// Each row equips one set of ids and names the item expected on each mount. The race flag only
// switches the paint set: colour 1 in the garage gives Garage1, colour 3 in a race gives Race3.
TEST_F(Dressing, EachPartFollowsTheEquippedIdAndRacesWearTheRacePaint) {
    struct Case {
        const char* what;
        bool race;
        int kit, color, rim, tyre, plate;
        const char *kitItem, *paint, *rimItem, *tyreItem, *plateItem;
    };
    // Unknown ids (9) and kit 0 leave the template's part as it is.
    const Case cases[] = {
        {"garage look", false, 2, 1, 3, 2, 1, "BodyKit_02", "Garage1", "Rim_03", "Tire_02", "Plate_01"},
        {"race look", true, 1, 3, 1, 3, 3, "BodyKit_01", "Race3", "Rim_01", "Tire_03", "Plate_03"},
        {"no kit, unknown ids", false, 0, 9, 9, 9, 9, "", "CarPaint", "Rim", "Tyre", "PlateMesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh car for each row; otherwise the last row would find the items of the row before
        // instead of the template's own parts.
        MakeCar();
        CarModel* m = car(1);
        m->currentBodykitIndex = c.kit;
        m->currentColorIndex = c.color;
        m->currentRimIndex = c.rim;
        // The wheel index selects the tyre; the rim has its own index.
        m->currentWheelIndex = c.tyre;
        m->currentPlateIndex = c.plate;
        gara->LoadCarDataItems(m, c.race);
        EXPECT_EQ(FirstChild(parts.bodyKitMount), c.kitItem);
        EXPECT_EQ(parts.body->GetMaterial("paint")->name, c.paint);
        EXPECT_EQ(parts.cabin->GetMaterial("paint")->name, c.paint) << "the inner body takes the paint too";
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(FirstChild(parts.rimMounts[w]), c.rimItem) << "rim " << w;
            EXPECT_EQ(FirstChild(parts.tyreMounts[w]), c.tyreItem) << "tyre " << w;
            // No frame runs between dressing and this count, so a removal put off to the end of
            // the frame would still show two children.
            EXPECT_EQ(parts.rimMounts[w]->childCount(), 1) << "the old rim went at once";
        }
        EXPECT_EQ(FirstChild(parts.plateMount), c.plateItem);
        ASSERT_TRUE(gara->TextPlate);
        EXPECT_EQ(gara->TextPlate->text(), "TL42") << "every dressed car shows the player's plate number";
    }
}

TEST_F(Dressing, ThePlateNumberTakesThePlateColourAtFullAlpha) {
    gara->OnPlateChange(&hub->plateList.listPlate[1]);  // colour (0.4, 0.5, 1, 0.3)
    Color c = gara->TextPlate->color;
    EXPECT_NEAR(c.r, 102.0f / 255.0f, 1e-6f) << "through 8 bits per channel";
    // 0.5 * 255 = 127.5 is stored as 128, so green comes back as about 0.502 and a comparison with
    // 0.5 would fail. Red is exact: 0.4 * 255 = 102.
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    gara->OnPlateChange(nullptr);
    EXPECT_EQ(FirstChild(parts.plateMount), "Plate_02") << "no plate changes nothing";
}

TEST_F(Dressing, APlateNumberIsCutByLettersNeverInsideOne) {
    gara->OnNumberChange("ÄÖÜ€ÉÈXYZ");
    // Six of the nine letters stay. They take 13 bytes in UTF-8 (2+2+2+3+2+2), so a cut after six
    // bytes would leave only the first three.
    EXPECT_EQ(gara->TextPlate->text(), "ÄÖÜ€ÉÈ");
    EXPECT_EQ(utf8::Length(gara->TextPlate->text()), CarGaraManager::kPlateNumberLength);
    gara->OnNumberChange("");
    EXPECT_EQ(gara->TextPlate->text(), "ÄÖÜ€ÉÈ") << "an empty number keeps the old one";
}

TEST_F(Dressing, AMountReplacesOnlyItsFirstChildAndKeepsTheItemsPlacement) {
    Transform* mount = parts.plateMount;
    auto* item = mount->gameObject()->GetComponent<CargarageItem>();
    ASSERT_NE(item, nullptr);
    GameObject::Create("Bracket", mount);  // a second child the template hangs there
    // The template has a non-zero local position, so a mount that reset its new item to the origin
    // would be noticed.
    engine.RegisterTemplate("Offset_Item", [](Transform* parent) {
        GameObject* o = GameObject::Create("Offset_Item", parent);
        o->transform()->SetLocalPosition(Vector3(0.1f, 0.2f, 0.3f));
        return o;
    });
    GameObject* made = item->OnItemChanged("Offset_Item");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(mount->childCount(), 2);
    // The new item must take index 0. Added behind the bracket, it would leave the bracket as
    // first child, to be removed by the next change.
    EXPECT_EQ(FirstChild(mount), "Offset_Item");
    EXPECT_EQ(mount->GetChild(1)->gameObject()->name(), "Bracket");
    EXPECT_EQ(made->transform()->localPosition(), Vector3(0.1f, 0.2f, 0.3f));
    // A failed lookup returns null, and it has to happen before the old item is removed, or the
    // mount would end up empty.
    EXPECT_EQ(item->OnItemChanged("No_Such_Item"), nullptr);
    EXPECT_EQ(item->OnItemChanged(""), nullptr);
    EXPECT_EQ(FirstChild(mount), "Offset_Item") << "an unknown look leaves the mount as it was";
}

TEST_F(Dressing, WithoutAHubOrACarNothingChanges) {
    gara->LoadCarDataItems(nullptr, false);
    EXPECT_EQ(parts.body->GetMaterial("paint")->name, "CarPaint");
    // Copied before the hub goes, so the model stays valid and the missing hub is the only thing
    // under test.
    CarModel own = *car(1);
    // Destroyed at once, since the next call must already find no hub.
    DestroyImmediate(hub->gameObject());
    gara->LoadCarDataItems(&own, false);
    EXPECT_EQ(parts.body->GetMaterial("paint")->name, "CarPaint");
    EXPECT_EQ(FirstChild(parts.rimMounts[0]), "Rim");
}

TEST_F(Dressing, ThePlateNumberShowsOnlyToACameraBehindTheCar) {
    // World labels draw over the scene, so from the front the number would show through.
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    // The car faces +z, so a negative z is behind it. Visibility is updated per frame, hence the
    // single frame after every move.
    cam->transform()->SetPosition(Vector3(0.5f, 1.0f, -6.0f));
    engine.RunFrames(1);
    EXPECT_TRUE(gara->TextPlate->enabled());
    cam->transform()->SetPosition(Vector3(0.5f, 1.0f, 6.0f));
    engine.RunFrames(1);
    EXPECT_FALSE(gara->TextPlate->enabled());
    // The camera stays at z = 6 and only the car turns, which shows that "behind" follows the
    // car's heading and not the world axis.
    parts.root->transform()->SetEulerAngles(Vector3(0, 180, 0));  // the car turned round
    engine.RunFrames(1);
    EXPECT_TRUE(gara->TextPlate->enabled());
}

TEST_F(Dressing, TheRaceAndRivalCarsWearTheirRacePaintAndThePlayersPlate) {
    // Instantiate finds these cars by name, so their templates have to be registered first.
    RaceSceneTemplates::RegisterRaceTemplates();
    for (const char* name : {"Car_Sparrow_Race", "Car_Sparrow_AI"}) {
        SCOPED_TRACE(name);
        GameObject* raced = Instantiate(name);
        ASSERT_NE(raced, nullptr);
        auto* dress = raced->GetComponent<CarGaraManager>();
        ASSERT_NE(dress, nullptr);
        dress->LoadCarDataItems(car(1), true);
        // These cars come from templates, so there is no CarParts to look at; the checks go
        // through the references the manager itself holds.
        ASSERT_TRUE(dress->bodyRenderer);
        EXPECT_EQ(dress->bodyRenderer->GetMaterial("paint")->name, "Race2");
        // Stops the test here on a short list, before ListRim[0] is read.
        ASSERT_EQ(dress->ListRim.size(), 4u);
        EXPECT_EQ(FirstChild(dress->ListRim[0]->transform()), "Rim_03");
        EXPECT_EQ(dress->TextPlate->text(), "TL42");
    }
}

} // namespace
