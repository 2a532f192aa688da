// The garage walkthroughs played with the mouse on the booted game (headless, the screen
// the canvases measure set to 1920x1080): each tap lands on the press button over a
// copy of the real control, the real controls under the dimmer take no tap, and the three
// steps go from the entry button into the opened view and on to Race, which closes by
// itself when its window runs out. A spoiler without a cell in the shop ends the
// walkthrough instead of leaving the garage dimmed.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "garage/BodyKitShop.h"
#include "garage/PopupGift.h"
#include "garage/Upgrade.h"
#include "garage/pupGarage.h"
#include "race/core/TutorialManager.h"
#include "screens/PupGacha.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace engine;

namespace {

class GarageWalkthrough : public ::testing::Test {
protected:
    static constexpr float kScreenW = 1920, kScreenH = 1080;
    void SetUp() override { Canvas::SetScreenSizeOverride({kScreenW, kScreenH}); }
    void TearDown() override { Canvas::SetScreenSizeOverride({0, 0}); }

    // A returning player at player level `level` with gold to spend, in the garage with
    // the lucky wheel just closed (which runs the post-visit checks).
    void BootToGarage(int level) {
        GameData saved;
        saved.playerLevel = level;
        saved.goldCollected = 20000;
        gamerun::SaveReturningPlayer(dir.path, saved);
        platform = gamerun::Boot(engine, dir.path, false);
        ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 0.1f));
        tut = UIManager::Instance()->tutorialManager.get();
        garage = pupGarage::instance();
        ASSERT_NE(tut, nullptr);
        ASSERT_NE(garage, nullptr);
    }
    // A left click at a window point (y up, pixels).
    void ClickAt(Vector3 at) { gamerun::ClickAt(*platform, Vector2(at.x, at.y)); }
    bool Up() const { return tut->gameObject()->activeInHierarchy(); }
    bool PressShown() const { return tut->pressBtn && tut->pressBtn->gameObject()->activeInHierarchy(); }
    // The press button lies over `target` and a copy of it that takes no tap lies beneath.
    void ExpectPointingAt(Transform* target, const char* what) {
        ASSERT_NE(target, nullptr) << what;
        ASSERT_TRUE(PressShown()) << what;
        Vector3 p = tut->pressBtn->transform()->position(), t = target->position();
        EXPECT_NEAR(p.x, t.x, 1.0f) << what;
        EXPECT_NEAR(p.y, t.y, 1.0f) << what;
        GameObject* copy = tut->fakeObject.get();
        ASSERT_NE(copy, nullptr) << what;
        EXPECT_NE(copy, target->gameObject());
        EXPECT_TRUE(copy->activeInHierarchy()) << what;
        for (Button* b : copy->GetComponentsInChildren<Button>(true))
            EXPECT_FALSE(b->interactable() || b->enabled()) << what << ": the copy's buttons take no tap";
        Vector3 c = copy->transform()->position();
        EXPECT_NEAR(c.x, t.x, 1.0f) << what;
        EXPECT_NEAR(c.y, t.y, 1.0f) << what;
        ExpectHandOnScreen(what);
    }
    Vector3 PressAt() const { return tut->pressBtn->transform()->position(); }
    // The hand on the press button is drawn whole, even for a control along the bottom edge.
    void ExpectHandOnScreen(const char* what) {
        const Graphic* face = tut->pressBtn->targetGraphic.get();
        int pictures = 0;
        for (Image* img : tut->pressBtn->GetComponentsInChildren<Image>()) {
            if (img == face) continue;
            ++pictures;
            Rect r = RectTransform::Of(img->transform())->WorldRect();
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= kScreenW + 1 && r.y + r.height <= kScreenH + 1)
                << what << ": the hand at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                << " leaves the screen";
        }
        EXPECT_GT(pictures, 0) << what;
    }

    gamerun::DataDir dir{"walkthrough"};
    Engine engine;
    std::unique_ptr<Platform> platform;
    TutorialManager* tut = nullptr;
    pupGarage* garage = nullptr;
};

TEST_F(GarageWalkthrough, UpgradeGoesFromTheButtonToTheSpeedRowToRaceWithAThirtySecondWindow) {
    ASSERT_NO_FATAL_FAILURE(BootToGarage(2));
    DataManager* dm = DataManager::Instance();
    ASSERT_TRUE(dm->canUpgrade());
    // A player at level 2 who can afford an upgrade meets the walkthrough as the garage
    // checks run, marked done first.
    for (int i = 0; i < 30 && !Up(); ++i) platform->Run(-1, 0.1f);
    ASSERT_TRUE(Up());
    EXPECT_TRUE(dm->GetTutorialStatus(TutorialID::Upgrade));
    EXPECT_FALSE(PressShown()) << "not before the dimmer has faded in";
    platform->Run(-1, 1.2f);
    EXPECT_NEAR(tut->backGround->color.a, 0.7f, 0.01f);
    ASSERT_NO_FATAL_FAILURE(ExpectPointingAt(garage->upgradeBtn.get(), "step 1: the upgrade button"));
    EXPECT_EQ(tut->stepCount, 3);

    // A click beside the press button lands on the dimmer: nothing happens.
    ClickAt(PressAt() + Vector3(0, 300, 0));
    EXPECT_EQ(tut->stepCount, 3);
    EXPECT_EQ(garage->currentUi(), UIGarageList::Garage);

    ClickAt(PressAt());
    EXPECT_EQ(tut->stepCount, 2);
    EXPECT_EQ(garage->currentUi(), UIGarageList::Upgrade);
    EXPECT_FALSE(garage->btnBack->gameObject()->activeSelf()) << "no way back out of the view";
    platform->Run(-1, 1.5f);
    Upgrade* upgrade = garage->upgrade.get();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectPointingAt(upgrade->GetSpeedBtn(), "step 2: the speed row"));

    CarModel* car = dm->CurrentCar();
    const int level = car->FindUpgrade(CarModel::kMaxSpeedLine)->level;
    const int gold = dm->_gameData.goldCollected;
    ClickAt(PressAt());
    EXPECT_EQ(tut->stepCount, 1);
    EXPECT_EQ(car->FindUpgrade(CarModel::kMaxSpeedLine)->level, level + 1) << "one speed level bought";
    EXPECT_EQ(dm->_gameData.goldCollected, gold - car->itemPricesList.upgradePrice);
    EXPECT_FALSE(tut->backGround->gameObject()->activeSelf()) << "the garage is free again";
    Vector3 race = garage->btnRace->transform()->position();
    EXPECT_NEAR(PressAt().x, race.x, 1.0f);
    EXPECT_NEAR(PressAt().y, race.y, 1.0f);
    ExpectHandOnScreen("step 3: Race");

    // 30 s of game time to tap Race; then the walkthrough closes without a race.
    platform->Run(-1, 28.5f);
    EXPECT_TRUE(Up());
    platform->Run(-1, 2.0f);
    EXPECT_FALSE(Up());
    EXPECT_FALSE(GameManager::Instance()->_isOnRace);
}

TEST_F(GarageWalkthrough, TheThirdTapStartsAMissionRaceAndClosesTheOverlay) {
    ASSERT_NO_FATAL_FAILURE(BootToGarage(1));
    ASSERT_FALSE(Up()) << "nothing to teach at level 1";
    UIManager::Instance()->ShowUpgradeTut();
    platform->Run(-1, 1.2f);
    ClickAt(PressAt());
    platform->Run(-1, 1.5f);
    ClickAt(PressAt());
    ASSERT_EQ(tut->stepCount, 1);
    ClickAt(PressAt());
    EXPECT_FALSE(Up());
    EXPECT_EQ(GameManager::Instance()->currentMode, ModeOption::Mission);
    bool raced = false;
    for (int i = 0; i < 100 && !raced; ++i) {
        platform->Run(-1, 0.1f);
        raced = GameManager::Instance()->_isOnRace;
    }
    EXPECT_TRUE(raced) << "the race loads";
}

TEST_F(GarageWalkthrough, ClaimSpoilerSelectsTheKitInTheShopThenGivesTwoSecondsForRace) {
    // At player level 5 the garage checks give the first spoiler the car lacks, shown in
    // the gift popup over the walkthrough's dimmer.
    ASSERT_NO_FATAL_FAILURE(BootToGarage(5));
    DataManager* dm = DataManager::Instance();
    CarModel* car = dm->CurrentCar();
    ASSERT_TRUE(car->canUseSpoiler);
    platform->Run(-1, 1.5f);
    ASSERT_TRUE(Up());
    EXPECT_TRUE(dm->GetTutorialStatus(TutorialID::ClaimSpoiler));
    const int kit = tut->tempSpoilerID;
    const BodyKitSaveData* granted = nullptr;
    for (const auto& k : car->bodyKit)
        if (k.id == kit) granted = &k;
    ASSERT_NE(granted, nullptr);
    EXPECT_TRUE(granted->isOwner);
    PopupGift* gift = UIManager::Instance()->popupGift.get();
    ASSERT_TRUE(gift && gift->gameObject()->activeInHierarchy()) << "the gift shows over the walkthrough";
    gift->OnCloseClick();
    platform->Run(-1, 1.0f);
    ASSERT_NO_FATAL_FAILURE(ExpectPointingAt(garage->GetSpoilerBtnTransform(), "step 1: the body-kit shop button"));

    ClickAt(PressAt());
    EXPECT_EQ(garage->currentUi(), UIGarageList::BodyShop);
    platform->Run(-1, 1.5f);
    BodyKitShop* shop = FindObjectOfType<BodyKitShop>(true);
    ASSERT_NE(shop, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectPointingAt(shop->GetSpoilerItem(kit), "step 2: the kit's cell"));

    ClickAt(PressAt());
    EXPECT_EQ(car->currentBodykitIndex, kit) << "the claimed kit is fitted";
    EXPECT_FALSE(tut->backGround->gameObject()->activeSelf());
    platform->Run(-1, 1.5f);
    EXPECT_TRUE(Up());
    platform->Run(-1, 1.0f);
    EXPECT_FALSE(Up()) << "2 s to tap Race";
}

TEST_F(GarageWalkthrough, ASpoilerWithNoCellInTheShopEndsTheWalkthrough) {
    ASSERT_NO_FATAL_FAILURE(BootToGarage(1));
    UIManager::Instance()->ShowClaimSpoilerTut(9999);
    platform->Run(-1, 1.2f);
    ClickAt(PressAt());
    EXPECT_EQ(garage->currentUi(), UIGarageList::BodyShop);
    platform->Run(-1, 1.5f);
    EXPECT_FALSE(Up()) << "no cell to point at: the overlay goes rather than leave the garage dimmed";
    // The shop itself still answers.
    EXPECT_EQ(garage->currentUi(), UIGarageList::BodyShop);
}

} // namespace

// Under a display (Xvfb in CI): the upgrade walkthrough's second step in the real window,
// the press button over the speed row of the upgrade view with the screen dimmed around
// it. TURBOLANE_TUTORIAL_SCREENSHOTS=DIR writes the frame there for a person to look at.
TEST(GarageWalkthroughScreenshot, ThePressButtonLiesOverTheUpgradeRow) {
    gamerun::DataDir dir("walkthrough-shot");
    GameData saved;
    saved.playerLevel = 2;
    saved.goldCollected = 20000;
    gamerun::SaveReturningPlayer(dir.path, saved);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, true);
    if (platform->headless()) {
        if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
        GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 0.1f));
    TutorialManager* tut = UIManager::Instance()->tutorialManager.get();
    ASSERT_NE(tut, nullptr);
    auto pressUp = [&] { return tut->pressBtn->gameObject()->activeInHierarchy(); };
    for (int i = 0; i < 200 && !pressUp(); ++i) platform->Run(-1, 0.1f);  // real time: slow under load
    ASSERT_TRUE(pressUp()) << "the walkthrough points at the upgrade button";
    tut->pressBtn->Press();
    gamerun::Step(*platform, 0.3f);
    for (int i = 0; i < 200 && !pressUp(); ++i) platform->Run(-1, 0.1f);  // real time: slow under load
    ASSERT_TRUE(pressUp()) << "and then at the speed row";
    gamerun::Step(*platform, 0.5f);

    auto frame = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    if (const char* out = std::getenv("TURBOLANE_TUTORIAL_SCREENSHOTS"))
        Screenshot::WriteLastFrame((std::filesystem::path(out) / "walkthrough_upgrade_row.png").string());
    Upgrade* upgrade = pupGarage::instance()->upgrade.get();
    ASSERT_NE(upgrade, nullptr);
    Rect row = upgrade->GetSpeedBtn()->WorldRect();
    Rect press = RectTransform::Of(tut->pressBtn->transform())->WorldRect();
    platform->Shutdown();
    platform.reset();

    // The press button covers the row (window pixels, y up).
    Vector2 rowMid = RectCenter(row);
    EXPECT_TRUE(RectContains(press, rowMid));
    EXPECT_GE(press.width, row.width);
    EXPECT_GE(press.height, row.height);
    // Lit inside, dimmed around: the row shows through undimmed, with the press tint.
    const float w = static_cast<float>(frame->width), h = static_cast<float>(frame->height);
    auto mean = [&](const Rect& r) {
        return gamerun::Mean(*frame, r.x / w, 1 - (r.y + r.height) / h, (r.x + r.width) / w, 1 - r.y / h);
    };
    auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    Rect inside{row.x + row.width * 0.1f, row.y + row.height * 0.2f, row.width * 0.8f, row.height * 0.6f};
    Rect above{row.x, row.y + row.height * 2.5f, row.width, row.height * 0.6f};
    EXPECT_GT(luma(mean(inside)), luma(mean(above)) + 0.1f);
}
